// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/settings/PropertyBlock.h"

#include <QByteArrayView>

#include <span>
#include <string_view>
#include <vector>

namespace framework {

// How one settings key reaches an object of kind Target: the key as the
// kind's schema spells it, and what applying its value does. Each kind
// keeps one table of these, kTable, beside its own code and shows it as
// kAppliers (the keys every control shares are Control's kSharedTable);
// tst_appliers holds every table to its schema (each applied key has
// exactly one applier, and no applier has a key the schema lacks or
// ignores).
template<class Target> struct Applier
{
    std::string_view key;
    void (*apply)(Target &target, const Property &property);
};

// Applies property through table; false when the table has no applier
// for its key.
template<class Target>
bool applyFrom(std::span<const Applier<Target>> table, Target &target, const Property &property)
{
    for (const auto &applier : table) {
        if (QByteArrayView(applier.key.data(), qsizetype(applier.key.size())) == property.key) {
            applier.apply(target, property);
            return true;
        }
    }
    return false;
}

// The keys a table applies, in its order.
template<class Target> std::vector<std::string_view> keysOf(std::span<const Applier<Target>> table)
{
    std::vector<std::string_view> keys;
    for (const auto &applier : table)
        keys.push_back(applier.key);
    return keys;
}

} // namespace framework
