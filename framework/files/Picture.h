// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPixmap>

#include <memory>

namespace framework {

// A decoded picture, shared by reference: everyone who holds it holds the
// same pixels.
class Picture
{
public:
    explicit Picture(QPixmap pixmap);

    // Decodes a file; none when it cannot be read as a picture.
    static std::shared_ptr<const Picture> open(const QString &path);

    const QPixmap &pixmap() const { return m_pixmap; }

private:
    QPixmap m_pixmap;
};

} // namespace framework
