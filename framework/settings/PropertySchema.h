// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace framework {

enum class PropertyType : std::uint8_t { String, Integer, Boolean, Colour };

// The properties one kind of object (window, label, drop-down list, push
// button) has, with their types, in the order the kind's blocks hold them.
class PropertySchema
{
public:
    struct Field
    {
        std::string_view key;
        PropertyType type;
    };

    static const PropertySchema &window();
    static const PropertySchema &label();
    static const PropertySchema &popupMenu();
    static const PropertySchema &bevelButton();

    std::string_view kindName() const { return m_kindName; }
    std::span<const Field> fields() const { return m_fields; }
    std::optional<PropertyType> typeOf(QByteArrayView key) const;

    constexpr PropertySchema(std::string_view kindName, std::span<const Field> fields)
        : m_kindName(kindName)
        , m_fields(fields)
    { }

private:
    std::string_view m_kindName;
    std::span<const Field> m_fields;
};

} // namespace framework
