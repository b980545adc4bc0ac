// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "PropertyBlock.h"

#include <QColor>

namespace framework::values {

// Typed reads of a decoded property; the decoder has already checked the
// type against the kind's schema.
inline const QString &text(const Property &p)
{
    return std::get<QString>(p.value);
}
inline int integer(const Property &p)
{
    return std::get<std::int32_t>(p.value);
}
inline bool flag(const Property &p)
{
    return std::get<bool>(p.value);
}
inline QColor colour(const Property &p)
{
    const Rgb rgb = std::get<Rgb>(p.value);
    return QColor(rgb.red, rgb.green, rgb.blue);
}

} // namespace framework::values
