// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Picture.h"

namespace framework {
namespace {
// Loads pictures from disk and counts the attempts for the whole process.
int g_openCount = 0;
}

Picture::Picture(QPixmap pixmap)
    : m_pixmap(std::move(pixmap))
{ }

std::shared_ptr<const Picture> Picture::open(const QString &path)
{
    // Counted before loading, so a path that fails to load and returns null still adds one.
    ++g_openCount;
    QPixmap pixmap;
    if (!pixmap.load(path))
        return nullptr;
    return std::make_shared<const Picture>(std::move(pixmap));
}

int Picture::openCount()
{
    return g_openCount;
}

} // namespace framework
