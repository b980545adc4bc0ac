// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ObjectCreation.h"

#include <utility>

namespace framework {
namespace {
// Keeps one process-wide gate, built on first use, which allowed() consults for each type and the
// test setter swaps out.
ObjectCreation::Gate &gate()
{
    static ObjectCreation::Gate current;
    return current;
}
} // namespace

bool ObjectCreation::allowed(const std::type_info &type)
{
    // Emptiness is tested first because calling an empty std::function throws.
    return !gate() || gate()(type);
}

ObjectCreation::Gate ObjectCreation::setGateForTesting(Gate replacement)
{
    return std::exchange(gate(), std::move(replacement));
}

} // namespace framework
