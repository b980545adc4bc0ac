// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BindSegment.h"

namespace padbinder {

// Spells out each segment as bytes and joins the segments in table order, adding no separator or
// line end.
QByteArray BindSegment::text() const
{
    QByteArray out;
    // Six covers the optional leading blank and "bind ": B_BUTTON reserves 8 + 6 + 82 = 96 and
    // fills 95.
    out.reserve(static_cast<qsizetype>(key.size()) + 6 + trailingBlanks);
    if (leadingBlank)
        out.append(' ');
    out.append("bind ");
    out.append(key.data(), static_cast<qsizetype>(key.size()));
    out.append(trailingBlanks, ' ');
    return out;
}

QByteArray bindFileContent()
{
    QByteArray out;
    for (const BindSegment &segment : kBindSegments)
        out.append(segment.text());
    return out;
}

} // namespace padbinder
