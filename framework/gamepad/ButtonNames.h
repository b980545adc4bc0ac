// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <array>
#include <string_view>

namespace framework {

// The kinds of pad whose buttons are printed differently.
enum class PadFamily { Other, Xbox360, Xbox, PlayStation3, PlayStation4, PlayStation5, Switch };

// What a kind of pad prints on the buttons the program uses, each by the
// position the program gives it (PadInput): the bottom face button is A to
// the program, and prints "Cross" on a PlayStation pad and "B" on a Switch
// pad.
struct ButtonNames
{
    PadFamily family;
    std::string_view pads;        // what the kind is called
    std::string_view south, east; // PadInput::A, PadInput::B
    std::string_view back, start;
    std::string_view leftBumper, rightBumper;

    static const ButtonNames &of(PadFamily family);
};

inline constexpr std::array<ButtonNames, 7> kButtonNames{{
    {PadFamily::Other, "another", "A", "B", "Back", "Start", "LB", "RB"},
    {PadFamily::Xbox360, "Xbox 360", "A", "B", "Back", "Start", "LB", "RB"},
    {PadFamily::Xbox, "Xbox", "A", "B", "View", "Menu", "LB", "RB"},
    {PadFamily::PlayStation3, "PlayStation 3", "Cross", "Circle", "Select", "Start", "L1", "R1"},
    {PadFamily::PlayStation4, "PlayStation 4", "Cross", "Circle", "Share", "Options", "L1", "R1"},
    {PadFamily::PlayStation5, "PlayStation 5", "Cross", "Circle", "Create", "Options", "L1", "R1"},
    {PadFamily::Switch, "Switch", "B", "A", "\u2212", "+", "L", "R"},
}};

inline const ButtonNames &ButtonNames::of(PadFamily family)
{
    for (const ButtonNames &names : kButtonNames)
        if (names.family == family)
            return names;
    return kButtonNames.front();
}

} // namespace framework
