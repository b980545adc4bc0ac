// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Picture.h"

#include "framework/core/Platform.h"

namespace framework {
// Wraps a pixmap in a shared, read-only object: open() has the platform decode the path and turns
// a null pixmap into a null pointer.
Picture::Picture(QPixmap pixmap)
    : m_pixmap(std::move(pixmap))
{ }

std::shared_ptr<const Picture> Picture::open(const QString &path)
{
    QPixmap pixmap = Platform::current().decodePicture(path);
    if (pixmap.isNull())
        return nullptr;
    return std::make_shared<const Picture>(std::move(pixmap));
}

} // namespace framework
