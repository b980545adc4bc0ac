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

// Whether a key, once decoded, changes anything. Ignored keys are read (a
// block must hold them) and dropped; the table says why beside each.
enum class PropertyUse : std::uint8_t { Applied, Ignored };

// The one table of a kind of object's settings (window, label, drop-down
// list, push button): every key with its type and use, in the order the
// kind's blocks hold them. Decoding, the blocks' key order and which keys
// are applied all follow from it.
class PropertySchema
{
public:
    struct Field
    {
        std::string_view key;
        PropertyType type;
        PropertyUse use = PropertyUse::Applied;
    };

    static const PropertySchema &window();
    static const PropertySchema &label();
    static const PropertySchema &popupMenu();
    static const PropertySchema &bevelButton();

    std::string_view kindName() const { return m_kindName; }
    std::span<const Field> fields() const { return m_fields; }
    std::optional<PropertyType> typeOf(QByteArrayView key) const;
    // Whether the kind has the key and ignores it on purpose.
    bool ignores(QByteArrayView key) const;

    constexpr PropertySchema(std::string_view kindName, std::span<const Field> fields)
        : m_kindName(kindName)
        , m_fields(fields)
    { }

private:
    const Field *field(QByteArrayView key) const;

    std::string_view m_kindName;
    std::span<const Field> m_fields;
};

} // namespace framework
