// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// libFuzzer target for the settings-block decoder. The first byte picks the
// kind (window, label, drop-down list, push button), the rest is the block.
// A block is either refused with PropertyBlockException or decoded into
// properties that encode and decode back to themselves; anything else (a
// crash, another exception, a sanitizer report, a leak) is a finding.
#include "framework/settings/PropertyBlock.h"
#include "framework/settings/PropertySchema.h"

#include <array>
#include <cstdint>
#include <cstdlib>

using framework::PropertyBlock;
using framework::PropertySchema;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const std::array<const PropertySchema *, 4> schemas{
        &PropertySchema::window(), &PropertySchema::label(), &PropertySchema::popupMenu(),
        &PropertySchema::bevelButton()};
    const PropertySchema &schema = *schemas[data[0] % schemas.size()];
    const QByteArrayView block(reinterpret_cast<const char *>(data + 1), static_cast<qsizetype>(size - 1));

    std::vector<framework::Property> decoded;
    try {
        decoded = PropertyBlock::decode(block, schema);
    } catch (const framework::PropertyBlockException &) {
        return 0;
    }
    const QByteArray encoded = PropertyBlock::encode(decoded);
    if (PropertyBlock::decode(encoded, schema) != decoded)
        std::abort(); // what was read must write back the same
    if (encoded.size() > block.size() * 3 + 1)
        std::abort(); // re-encoding can only grow by invalid UTF-8 turned into U+FFFD
    return 0;
}
