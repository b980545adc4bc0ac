// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/gamepad/PadInput.h"

#include <array>
#include <string_view>

namespace padbinder {

// One gamepad control: its caption label and the drop-down below it, and
// the control of a real pad it stands for. The number is in both controls'
// names (Label4 and PopupMenu4).
struct ControlPair
{
    int number;
    std::string_view caption;
    int labelLeft, labelTop, labelWidth, labelTabIndex;
    int popupLeft, popupTop, popupTabIndex;
    framework::PadInput pad;
};

inline constexpr int kControlHeight = 23;
inline constexpr int kPopupWidth = 80;

// In creation order. The positions are hand-placed, not on a grid.
inline constexpr std::array<ControlPair, 14> kControlPairs{{
    {4, "Right Trigger", 265, 44, 86, 7, 265, 67, 6, framework::PadInput::RightTrigger},
    {5, "A", 40, 0, 20, 9, 10, 21, 8, framework::PadInput::A},
    {6, "B", 127, 0, 20, 11, 95, 21, 10, framework::PadInput::B},
    {7, "X", 40, 44, 20, 13, 10, 67, 12, framework::PadInput::X},
    {8, "Y", 127, 44, 20, 15, 95, 67, 14, framework::PadInput::Y},
    {9, "Left Bumper", 180, 0, 80, 17, 180, 21, 16, framework::PadInput::LeftBumper},
    {10, "Right Bumper", 265, 0, 86, 19, 265, 21, 18, framework::PadInput::RightBumper},
    {11, "Left Trigger", 180, 44, 80, 21, 180, 67, 20, framework::PadInput::LeftTrigger},
    {12, "Dpad Up", 272, 338, 58, 23, 265, 361, 22, framework::PadInput::DpadUp},
    {13, "Dpad Down", 355, 338, 74, 25, 349, 361, 24, framework::PadInput::DpadDown},
    {14, "Dpad Left", 272, 384, 65, 27, 265, 407, 26, framework::PadInput::DpadLeft},
    {15, "Dpad Right", 355, 384, 74, 29, 350, 407, 28, framework::PadInput::DpadRight},
    {16, "Left Stick", 358, 0, 65, 31, 350, 21, 30, framework::PadInput::LeftStick},
    {17, "Right Stick", 356, 44, 74, 33, 350, 67, 32, framework::PadInput::RightStick},
}};

} // namespace padbinder
