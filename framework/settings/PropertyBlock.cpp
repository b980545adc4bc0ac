// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PropertyBlock.h"

#include "PropertySchema.h"

#include <QtEndian>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Converts settings between a list of keyed values and a flat block of bytes. Entries carry no
// type tag, so Reader needs the schema to know how many bytes belong to each value. Encoding with
// a schema writes the fields in the schema's order and refuses a list that does not match it;
// encoding without one writes the list as given. Failed checks throw PropertyBlockException, so
// the caller gets no partial result.
void appendBigEndian(QByteArray &out, std::uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// One entry: the key, a blank, the value with no type tag.
void appendEntry(QByteArray &out, QByteArrayView key, const PropertyValue &value)
{
    // The reader ends a key at the first blank, so a key must not contain one. Blanks inside a
    // value do no harm, since its length comes from its type or its prefix.
    out.append(key);
    out.append(' ');
    if (const auto *text = std::get_if<QString>(&value)) {
        const QByteArray utf8 = text->toUtf8();
        // The prefix counts UTF-8 bytes, not characters: "é" is written with a length of 2.
        appendBigEndian(out, static_cast<std::uint32_t>(utf8.size()));
        out.append(utf8);
    } else if (const auto *integer = std::get_if<std::int32_t>(&value)) {
        // Negative numbers go out in two's complement, -1 as FF FF FF FF, and readValue casts them
        // back.
        appendBigEndian(out, static_cast<std::uint32_t>(*integer));
    } else if (const auto *flag = std::get_if<bool>(&value)) {
        out.append(*flag ? '\1' : '\0');
    } else {
        const Rgb colour = std::get<Rgb>(value);
        out.append(static_cast<char>(colour.red));
        out.append(static_cast<char>(colour.green));
        out.append(static_cast<char>(colour.blue));
    }
}

// Reads one block front to back; every failure names the key and the offset
// of the entry it was reading.
class Reader
{
public:
    // The block is only viewed and the schema only referenced, so both must outlive the reader.
    Reader(QByteArrayView block, const PropertySchema &schema)
        : m_block(block)
        , m_schema(schema)
    { }

    std::vector<Property> readAll()
    {
        std::vector<Property> properties;
        properties.reserve(m_schema.fields().size());
        // Each entry moves the offset forward or throws, so the loop ends; an empty block gives an
        // empty list. Entries are returned in block order, and absent or repeated keys are left to
        // the caller.
        while (m_offset < m_block.size())
            properties.push_back(readEntry());
        return properties;
    }

private:
    Property readEntry()
    {
        // Kept apart from m_offset, which moves on while the value is read, so that fail can
        // report where the entry began.
        m_entryOffset = m_offset;
        const qsizetype blank = m_block.indexOf(' ', m_offset);
        if (blank < 0) {
            m_key = m_block.sliced(m_offset).toByteArray();
            fail(u"a key without a value"_s);
        }
        m_key = m_block.sliced(m_offset, blank - m_offset).toByteArray();
        m_offset = blank + 1;
        const std::optional<PropertyType> type = m_schema.typeOf(m_key);
        // An unknown key cannot be skipped: without its type, the start of the next entry is
        // unknown.
        if (!type)
            fail(u"a key that a %1 does not have"_s.arg(QLatin1StringView(m_schema.kindName())));
        return {m_key, readValue(*type)};
    }

    PropertyValue readValue(PropertyType type)
    {
        switch (type) {
        case PropertyType::String: {
            const std::uint32_t length = readUInt32();
            // Compared as unsigned 64-bit before the cast to qsizetype, so a huge length cannot
            // turn negative. A length of 10 with 6 bytes left fails here.
            if (length > static_cast<std::uint64_t>(m_block.size() - m_offset))
                fail(u"a string of %1 bytes that runs past the end of the block"_s.arg(length));
            const QByteArrayView utf8 = take(static_cast<qsizetype>(length));
            return QString::fromUtf8(utf8);
        }
        case PropertyType::Integer:
            return static_cast<std::int32_t>(readUInt32());
        case PropertyType::Boolean: {
            const auto byte = static_cast<unsigned char>(take(1).front());
            if (byte > 1)
                fail(u"a boolean byte of %1 (only 0 and 1 are valid)"_s.arg(byte));
            return byte == 1;
        }
        case PropertyType::Colour: {
            const QByteArrayView bytes = take(3);
            return Rgb{static_cast<std::uint8_t>(bytes[0]), static_cast<std::uint8_t>(bytes[1]),
                       static_cast<std::uint8_t>(bytes[2])};
        }
        }
        // Reached only for a type outside the cases above; as fail does not return, no value is
        // needed.
        fail(u"a value of unknown type"_s);
    }

    std::uint32_t readUInt32() { return qFromBigEndian<std::uint32_t>(take(4).data()); }

    // The one place where value bytes are consumed. The count is compared with what remains, not
    // added to the offset, so the check cannot overflow. The view returned points into the block.
    QByteArrayView take(qsizetype count)
    {
        if (count > m_block.size() - m_offset)
            fail(u"a value cut off by the end of the block"_s);
        const QByteArrayView bytes = m_block.sliced(m_offset, count);
        m_offset += count;
        return bytes;
    }

    [[noreturn]] void fail(const QString &what) const
    {
        throw PropertyBlockException(u"Invalid %1 settings: %2 at key \"%3\", offset %4"_s.arg(
            QLatin1StringView(m_schema.kindName()), what, QString::fromLatin1(m_key),
            QString::number(m_entryOffset)));
    }

    QByteArrayView m_block;
    const PropertySchema &m_schema;
    qsizetype m_offset = 0;
    qsizetype m_entryOffset = 0;
    QByteArray m_key;
};

} // namespace

QByteArray PropertyBlock::encode(const PropertySchema &schema, std::span<const Property> values)
{
    const auto refuse = [&schema](const QString &what, QByteArrayView key) {
        throw PropertyBlockException(u"Invalid %1 settings: %2 \"%3\""_s.arg(
            QLatin1StringView(schema.kindName()), what, QString::fromLatin1(key)));
    };
    // Values mostly come in the kind's order, so each search starts where the
    // last one ended and usually finds its key at once.
    QByteArray out;
    std::size_t next = 0;
    for (const PropertySchema::Field &field : schema.fields()) {
        const QByteArrayView key(field.key.data(), static_cast<qsizetype>(field.key.size()));
        const auto matches = [key](const Property &p) { return p.key == key; };
        // For fields A, B, C and values A, C, B: A is found at 0 and B at 2, so the search for C
        // starts at 3, finds nothing, and the second search from the front finds it at 1.
        auto value = std::find_if(values.begin() + std::ptrdiff_t(std::min(next, values.size())),
                                  values.end(), matches);
        if (value == values.end())
            value = std::find_if(values.begin(), values.end(), matches);
        // refuse throws, so value can be dereferenced from here on.
        if (value == values.end())
            refuse(u"no value for"_s, key);
        // Compares the enumerator with the variant's index: PropertyType must list its types in
        // the same order as the alternatives of PropertyValue.
        if (static_cast<std::size_t>(field.type) != value->value.index())
            refuse(u"a value of the wrong type for"_s, key);
        next = std::size_t(value - values.begin()) + 1;
        appendEntry(out, key, value->value);
    }
    // Every key found its value: any value left over is for a key the kind
    // does not have, or a second one.
    if (values.size() != schema.fields().size()) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Looks only at earlier values, so the later of two is reported: with A, B, A the
            // third one is refused.
            const bool second = std::any_of(values.begin(), values.begin() + std::ptrdiff_t(i),
                                            [&](const Property &p) { return p.key == values[i].key; });
            if (second)
                refuse(u"a second value for"_s, values[i].key);
            if (!schema.typeOf(values[i].key))
                refuse(u"a value for a key it does not have,"_s, values[i].key);
        }
    }
    return out;
}

// Checks nothing: order and repeats are kept. The result decodes only with a schema that has every
// key with the type written here.
QByteArray PropertyBlock::encode(std::span<const Property> properties)
{
    QByteArray out;
    for (const Property &property : properties)
        appendEntry(out, property.key, property.value);
    return out;
}

QByteArray PropertyBlock::encode(std::initializer_list<Property> properties)
{
    return encode(std::span<const Property>(properties.begin(), properties.size()));
}

std::vector<Property> PropertyBlock::decode(QByteArrayView block, const PropertySchema &schema)
{
    return Reader(block, schema).readAll();
}

} // namespace framework
