// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/RuntimeException.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

namespace framework {

class PropertySchema;

struct Rgb
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// A value's alternatives stand in the order of PropertyType.
using PropertyValue = std::variant<QString, std::int32_t, bool, Rgb>;

struct Property
{
    QByteArray key;
    PropertyValue value;
    friend bool operator==(const Property &, const Property &) = default;
};

// A block that cannot be read; nothing of it has been applied.
class PropertyBlockException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    const char *className() const noexcept override { return "PropertyBlockException"; }
};

// The settings of a window or control as one byte string. Each entry is the
// key in ASCII, one blank, then the value with no type tag: a string as a
// 4-byte big-endian length and that many UTF-8 bytes, an integer as 4 bytes
// big-endian two's complement, a boolean as 1 byte (0 or 1), a colour as 3
// bytes (red, green, blue). No count, separator or terminator between entries.
class PropertyBlock
{
public:
    static QByteArray encode(std::span<const Property> properties);
    static QByteArray encode(std::initializer_list<Property> properties);
    // A whole block of one kind, its entries in the kind's order whatever
    // order the values come in. Throws PropertyBlockException when a key of
    // the kind has no value, or a value has no key of the kind, the wrong
    // type or a second value.
    static QByteArray encode(const PropertySchema &schema, std::span<const Property> values);

    // Reads a whole block with the property types of one kind. Throws
    // PropertyBlockException naming the key and byte offset for a truncated
    // block, an unknown key, a string running past the end or a boolean
    // other than 0 or 1.
    static std::vector<Property> decode(QByteArrayView block, const PropertySchema &schema);
};

} // namespace framework
