// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include <array>
#include <string_view>

namespace padbinder {

// One "bind" command of the bind file: an optional leading blank, "bind",
// a blank, the control key, then a run of blanks. The runs differ from
// segment to segment; the game's console reads them as they are.
struct BindSegment
{
    std::string_view key;
    bool leadingBlank;
    int trailingBlanks;

    QByteArray text() const;
};

// In file order. There is no command for the A button.
inline constexpr std::array<BindSegment, 13> kBindSegments{{
    {"B_BUTTON", false, 82},
    {"X_BUTTON", true, 81},
    {"Y_BUTTON", true, 81},
    {"L_SHOULDER", true, 78},
    {"R_SHOULDER", true, 78},
    {"L_TRIGGER", true, 81},
    {"R_TRIGGER", true, 81},
    {"UP", true, 94},
    {"DOWN", true, 88},
    {"LEFT", true, 91},
    {"RIGHT", true, 89},
    {"STICK1", true, 88},
    {"STICK2", true, 88},
}};

// The whole file: the segments back to back, 1266 bytes.
QByteArray bindFileContent();

} // namespace padbinder
