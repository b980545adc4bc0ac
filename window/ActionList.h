// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <array>
#include <string_view>

namespace padbinder {

// The in-game actions every drop-down offers, after a blank first entry.
inline constexpr std::array<std::string_view, 47> kActions{
    "Jump",
    "Reload",
    "Use",
    "Switch Guns",
    "Duck",
    "Spin",
    "Shove",
    "Shoot",
    "Flashlight Toggle",
    "Pull out pills/adrenaline",
    "Pull out moltov/pipe bomb",
    "Pull out Health Pack",
    "Vocalize",
    "Zoom In Scope",
    "Unlock All Achievements",
    "Spawn a tank",
    "Spawn a witch",
    "Spawn a hunter",
    "Spawn a spitter",
    "Spawn a smoker",
    "Spawn a charger",
    "Spawn a jockey",
    "Spawn a boomer",
    "Drop active pipebomb",
    "Drop active moltov",
    "Give pipebomb",
    "Give Moltov",
    "Give pills",
    "Give adrenaline",
    "Give Health pack",
    "Give pistol",
    "God Mode",
    "Infinite Ammo",
    "Noclip",
    "Delete Prop",
    "Change color-black",
    "Change color-red",
    "Change color-green",
    "Change color-blue",
    "Slow-Mo",
    "Fast-Mo",
    "Normal Speed",
    "Teleport Survivors Here",
    "Buddha",
    "Force panic event",
    "Force tank spawn",
    "Force witch spawn",
};

// The drop-downs' InitialValue: a carriage return (the blank entry), each
// action followed by a carriage return, then one more carriage return.
QString actionListText();

} // namespace padbinder
