// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

namespace framework {

// What a player does with a gamepad, by position as a game sees it (A is
// the bottom face button, B the right, X the left, Y the top). The
// triggers count as pressed past half their travel; the left stick's four
// directions as tilted past half its reach.
enum class PadInput {
    A,
    B,
    X,
    Y,
    LeftBumper,
    RightBumper,
    LeftTrigger,
    RightTrigger,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    LeftStick,  // a click of the stick
    RightStick, // a click of the stick
    Back,
    Start,
    StickUp,
    StickDown,
    StickLeft,
    StickRight,
};

inline constexpr int kPadInputCount = int(PadInput::StickRight) + 1;

} // namespace framework
