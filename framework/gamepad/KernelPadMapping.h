// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include <array>
#include <bitset>
#include <optional>
#include <string_view>

namespace framework {

// SDL's mapping for a pad whose kernel driver lays it out by the kernel's
// own gamepad codes, whatever bus and version the pad reports. SDL's
// database knows a pad by its bus, ids and version; where none matches
// exactly it takes a line for another version, made for another driver
// (Cross as X, the triggers on the right stick). These drivers all name the
// bottom face button BTN_SOUTH; they differ only in which of BTN_NORTH and
// BTN_WEST (0x133, 0x134) is the top button.
//
// The buttons, axes and hats are numbered as SDL numbers a pad's evdev
// codes: buttons from BTN_JOYSTICK up, then those below it; hats from the
// pairs of ABS_HAT axes SDL takes as digital; the other axes in code order.
// SDL before 2.30 numbers some axes otherwise beside digital hats (it reads
// its table of hats past its ends for axes that are not of a hat): for
// such a pad no mapping is made, and SDL's own stands.
class KernelPadMapping
{
public:
    enum class Layout {
        ByPosition, // BTN_NORTH (0x133) the top button, BTN_WEST the left one
        ByLetter,   // BTN_X (0x133) the left button, BTN_Y the top one, as on an Xbox pad
    };

    struct Driver
    {
        std::string_view name; // as sysfs names it
        Layout layout;
        // SDL's hint for reading the same pad through hidraw itself; off
        // here, as hidraw reports all the time, however still the pad.
        std::string_view sdlHidapiHint;
    };
    static const std::array<Driver, 5> kDrivers;

    // What the pad's evdev node offers.
    struct Codes
    {
        std::bitset<0x300> keys;
        std::bitset<0x40> axes;
        // Of the four ABS_HAT pairs, those SDL takes as a digital hat.
        std::bitset<4> digitalHats;
    };
    // What the evdev node (/dev/input/eventN) offers; none when it cannot
    // be opened.
    static std::optional<Codes> codesOf(const QByteArray &node);

    // The kernel driver of the pad behind an evdev node (/dev/input/eventN),
    // as sysfs (under sysRoot) names it; empty for a pad no driver of the
    // kernel's makes (uinput's).
    static QByteArray driverOf(const QByteArray &node, const QByteArray &sysRoot = QByteArrayLiteral("/sys"));
    static std::optional<Layout> layoutOf(const QByteArray &driver);

    // SDL's numbers for the pad's inputs, by evdev code; -1 for none.
    struct Numbering
    {
        std::array<int, 0x300> button{};
        std::array<int, 0x40> axis{};
        std::array<int, 4> hat{};
        int buttons = 0;
        int axes = 0;
        int hats = 0;
    };
    static Numbering numberingOf(const Codes &codes);

    // Whether SDL 2.26 may number the pad's axes otherwise than
    // numberingOf(): with hats 0 and 1 digital it skips ABS_GAS and
    // ABS_BRAKE (it reads hat 1's number for them), and beside a digital hat
    // it may skip axes from ABS_PRESSURE up (it reads the hats' ranges).
    static bool numberedOtherwiseByOlderSdl(const Codes &codes);

    // The mapping's fields after GUID and name ("a:b0,b:b1,..."); empty for
    // codes not laid out as a pad, or numbered otherwise by an older SDL.
    static QByteArray mapping(const Codes &codes, Layout layout);
};

} // namespace framework
