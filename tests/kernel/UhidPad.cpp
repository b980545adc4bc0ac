// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// A pad made through /dev/uhid from its real report descriptor, for the
// kernel's own driver to take: it answers the driver's feature requests as
// the pad does (the Switch Pro pad's handshake and subcommands too) and
// reports at the pad's own rate (every 4 ms, the Switch Pro pad every 8),
// only its motion sensors' bytes and timestamp changing while untouched. Its own
// process, so that its wakeups are not the tested program's.
//
//   uhid-pad KIND [VERSION]    KIND: dualsense-usb, dualsense-bluetooth,
//                              dualshock4-usb, switchpro-usb; VERSION as
//                              the pad reports it

//
// Prints "started" once the driver has started the device. Reads lines:
//   press NAME, release NAME   the pad's own names (cross, triangle,
//                              create; b, x, minus...), or by position:
//                              south east west north back
//   dpad up|right|down|left|none
//   count                      prints "reports N": sent since the start
//   quit
#include <linux/uhid.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The DualSense's (054c:0ce6) report descriptor over USB, as the pad sends
// it: report 1 (sticks, triggers, hat, 15 buttons, 52 vendor bytes), output
// report 2, and its feature reports.
const Bytes kDualSenseUsbDescriptor{
    0x05, 0x01, 0x09, 0x05, 0xa1, 0x01, 0x85, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x32, 0x09, 0x35, 0x09,
    0x33, 0x09, 0x34, 0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x06, 0x81, 0x02, 0x06, 0x00, 0xff,
    0x09, 0x20, 0x95, 0x01, 0x81, 0x02, 0x05, 0x01, 0x09, 0x39, 0x15, 0x00, 0x25, 0x07, 0x35, 0x00, 0x46,
    0x3b, 0x01, 0x65, 0x14, 0x75, 0x04, 0x95, 0x01, 0x81, 0x42, 0x65, 0x00, 0x05, 0x09, 0x19, 0x01, 0x29,
    0x0f, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x0f, 0x81, 0x02, 0x06, 0x00, 0xff, 0x09, 0x21, 0x95,
    0x0d, 0x81, 0x02, 0x06, 0x00, 0xff, 0x09, 0x22, 0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x34,
    0x81, 0x02, 0x85, 0x02, 0x09, 0x23, 0x95, 0x2f, 0x91, 0x02, 0x85, 0x05, 0x09, 0x23, 0x95, 0x28, 0xb1,
    0x02, 0x85, 0x08, 0x09, 0x24, 0x95, 0x2f, 0xb1, 0x02, 0x85, 0x09, 0x09, 0x24, 0x95, 0x13, 0xb1, 0x02,
    0x85, 0x0a, 0x09, 0x25, 0x95, 0x1a, 0xb1, 0x02, 0x85, 0x20, 0x09, 0x26, 0x95, 0x3f, 0xb1, 0x02, 0x85,
    0x21, 0x09, 0x27, 0x95, 0x04, 0xb1, 0x02, 0x85, 0x22, 0x09, 0x40, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x80,
    0x09, 0x28, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x81, 0x09, 0x29, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x82, 0x09,
    0x2a, 0x95, 0x09, 0xb1, 0x02, 0x85, 0x83, 0x09, 0x2b, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x84, 0x09, 0x2c,
    0x95, 0x3f, 0xb1, 0x02, 0x85, 0x85, 0x09, 0x2d, 0x95, 0x02, 0xb1, 0x02, 0x85, 0xa0, 0x09, 0x2e, 0x95,
    0x01, 0xb1, 0x02, 0x85, 0xe0, 0x09, 0x2f, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xf0, 0x09, 0x30, 0x95, 0x3f,
    0xb1, 0x02, 0x85, 0xf1, 0x09, 0x31, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xf2, 0x09, 0x32, 0x95, 0x0f, 0xb1,
    0x02, 0xc0,
};

// The same pad over Bluetooth: report 1 as the pad sends it before it is
// asked for its calibration, report 0x31 (what it sends after, with a
// checksum), the output reports 0x31 to 0x39 and its feature reports.
const Bytes kDualSenseBluetoothDescriptor{
    0x05, 0x01, 0x09, 0x05, 0xa1, 0x01, 0x85, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x32, 0x09, 0x35, 0x15,
    0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x09, 0x39, 0x15, 0x00, 0x25, 0x07, 0x35,
    0x00, 0x46, 0x3b, 0x01, 0x65, 0x14, 0x75, 0x04, 0x95, 0x01, 0x81, 0x42, 0x65, 0x00, 0x05, 0x09, 0x19,
    0x01, 0x29, 0x0e, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x0e, 0x81, 0x02, 0x75, 0x06, 0x95, 0x01,
    0x81, 0x01, 0x05, 0x01, 0x09, 0x33, 0x09, 0x34, 0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x02,
    0x81, 0x02, 0x06, 0x00, 0xff, 0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x4d, 0x85, 0x31, 0x09,
    0x31, 0x91, 0x02, 0x09, 0x3b, 0x81, 0x02, 0x85, 0x32, 0x09, 0x32, 0x95, 0x8d, 0x91, 0x02, 0x85, 0x33,
    0x09, 0x33, 0x95, 0xcd, 0x91, 0x02, 0x85, 0x34, 0x09, 0x34, 0x96, 0x0d, 0x01, 0x91, 0x02, 0x85, 0x35,
    0x09, 0x35, 0x96, 0x4d, 0x01, 0x91, 0x02, 0x85, 0x36, 0x09, 0x36, 0x96, 0x8d, 0x01, 0x91, 0x02, 0x85,
    0x37, 0x09, 0x37, 0x96, 0xcd, 0x01, 0x91, 0x02, 0x85, 0x38, 0x09, 0x38, 0x96, 0x0d, 0x02, 0x91, 0x02,
    0x85, 0x39, 0x09, 0x39, 0x96, 0x22, 0x02, 0x91, 0x02, 0x06, 0x80, 0xff, 0x85, 0x05, 0x09, 0x33, 0x95,
    0x28, 0xb1, 0x02, 0x85, 0x08, 0x09, 0x34, 0x95, 0x2f, 0xb1, 0x02, 0x85, 0x09, 0x09, 0x24, 0x95, 0x13,
    0xb1, 0x02, 0x85, 0x20, 0x09, 0x26, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x22, 0x09, 0x40, 0x95, 0x3f, 0xb1,
    0x02, 0x85, 0x80, 0x09, 0x28, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x81, 0x09, 0x29, 0x95, 0x3f, 0xb1, 0x02,
    0x85, 0x82, 0x09, 0x2a, 0x95, 0x09, 0xb1, 0x02, 0x85, 0x83, 0x09, 0x2b, 0x95, 0x3f, 0xb1, 0x02, 0x85,
    0xf1, 0x09, 0x31, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xf2, 0x09, 0x32, 0x95, 0x0f, 0xb1, 0x02, 0x85, 0xf0,
    0x09, 0x30, 0x95, 0x3f, 0xb1, 0x02, 0xc0,
};

// The DualShock 4 (054c:05c4) over USB: report 1 (sticks, hat, 14
// buttons, a counter, the triggers, 54 vendor bytes), output report 5 and
// its feature reports.
const Bytes kDualShock4UsbDescriptor{
    0x05, 0x01, 0x09, 0x05, 0xa1, 0x01, 0x85, 0x01, 0x09, 0x30, 0x09, 0x31, 0x09, 0x32, 0x09, 0x35, 0x15,
    0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x04, 0x81, 0x02, 0x09, 0x39, 0x15, 0x00, 0x25, 0x07, 0x35,
    0x00, 0x46, 0x3b, 0x01, 0x65, 0x14, 0x75, 0x04, 0x95, 0x01, 0x81, 0x42, 0x65, 0x00, 0x05, 0x09, 0x19,
    0x01, 0x29, 0x0e, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x0e, 0x81, 0x02, 0x06, 0x00, 0xff, 0x09,
    0x20, 0x75, 0x06, 0x95, 0x01, 0x15, 0x00, 0x25, 0x7f, 0x81, 0x02, 0x05, 0x01, 0x09, 0x33, 0x09, 0x34,
    0x15, 0x00, 0x26, 0xff, 0x00, 0x75, 0x08, 0x95, 0x02, 0x81, 0x02, 0x06, 0x00, 0xff, 0x09, 0x21, 0x95,
    0x36, 0x81, 0x02, 0x85, 0x05, 0x09, 0x22, 0x95, 0x1f, 0x91, 0x02, 0x85, 0x04, 0x09, 0x23, 0x95, 0x24,
    0xb1, 0x02, 0x85, 0x02, 0x09, 0x24, 0x95, 0x24, 0xb1, 0x02, 0x85, 0x08, 0x09, 0x25, 0x95, 0x03, 0xb1,
    0x02, 0x85, 0x10, 0x09, 0x26, 0x95, 0x04, 0xb1, 0x02, 0x85, 0x11, 0x09, 0x27, 0x95, 0x02, 0xb1, 0x02,
    0x85, 0x12, 0x06, 0x02, 0xff, 0x09, 0x21, 0x95, 0x0f, 0xb1, 0x02, 0x85, 0x13, 0x09, 0x22, 0x95, 0x16,
    0xb1, 0x02, 0x85, 0x14, 0x06, 0x05, 0xff, 0x09, 0x20, 0x95, 0x10, 0xb1, 0x02, 0x85, 0x15, 0x09, 0x21,
    0x95, 0x2c, 0xb1, 0x02, 0x06, 0x80, 0xff, 0x85, 0x80, 0x09, 0x20, 0x95, 0x06, 0xb1, 0x02, 0x85, 0x81,
    0x09, 0x21, 0x95, 0x06, 0xb1, 0x02, 0x85, 0x82, 0x09, 0x22, 0x95, 0x05, 0xb1, 0x02, 0x85, 0x83, 0x09,
    0x23, 0x95, 0x01, 0xb1, 0x02, 0x85, 0x84, 0x09, 0x24, 0x95, 0x04, 0xb1, 0x02, 0x85, 0x85, 0x09, 0x25,
    0x95, 0x06, 0xb1, 0x02, 0x85, 0x86, 0x09, 0x26, 0x95, 0x06, 0xb1, 0x02, 0x85, 0x87, 0x09, 0x27, 0x95,
    0x23, 0xb1, 0x02, 0x85, 0x88, 0x09, 0x28, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0x89, 0x09, 0x29, 0x95, 0x02,
    0xb1, 0x02, 0x85, 0x90, 0x09, 0x30, 0x95, 0x05, 0xb1, 0x02, 0x85, 0x91, 0x09, 0x31, 0x95, 0x03, 0xb1,
    0x02, 0x85, 0x92, 0x09, 0x32, 0x95, 0x03, 0xb1, 0x02, 0x85, 0x93, 0x09, 0x33, 0x95, 0x0c, 0xb1, 0x02,
    0x85, 0x94, 0x09, 0x34, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xa0, 0x09, 0x40, 0x95, 0x06, 0xb1, 0x02, 0x85,
    0xa1, 0x09, 0x41, 0x95, 0x01, 0xb1, 0x02, 0x85, 0xa2, 0x09, 0x42, 0x95, 0x01, 0xb1, 0x02, 0x85, 0xa3,
    0x09, 0x43, 0x95, 0x30, 0xb1, 0x02, 0x85, 0xa4, 0x09, 0x44, 0x95, 0x0d, 0xb1, 0x02, 0x85, 0xf0, 0x09,
    0x47, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xf1, 0x09, 0x48, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xf2, 0x09, 0x49,
    0x95, 0x0f, 0xb1, 0x02, 0x85, 0xa7, 0x09, 0x4a, 0x95, 0x01, 0xb1, 0x02, 0x85, 0xa8, 0x09, 0x4b, 0x95,
    0x01, 0xb1, 0x02, 0x85, 0xa9, 0x09, 0x4c, 0x95, 0x08, 0xb1, 0x02, 0x85, 0xaa, 0x09, 0x4e, 0x95, 0x01,
    0xb1, 0x02, 0x85, 0xab, 0x09, 0x4f, 0x95, 0x39, 0xb1, 0x02, 0x85, 0xac, 0x09, 0x50, 0x95, 0x39, 0xb1,
    0x02, 0x85, 0xad, 0x09, 0x51, 0x95, 0x0b, 0xb1, 0x02, 0x85, 0xae, 0x09, 0x52, 0x95, 0x01, 0xb1, 0x02,
    0x85, 0xaf, 0x09, 0x53, 0x95, 0x02, 0xb1, 0x02, 0x85, 0xb0, 0x09, 0x54, 0x95, 0x3f, 0xb1, 0x02, 0x85,
    0xe0, 0x09, 0x57, 0x95, 0x02, 0xb1, 0x02, 0x85, 0xb3, 0x09, 0x55, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xb4,
    0x09, 0x55, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xb5, 0x09, 0x56, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xd0, 0x09,
    0x58, 0x95, 0x3f, 0xb1, 0x02, 0x85, 0xd4, 0x09, 0x59, 0x95, 0x3f, 0xb1, 0x02, 0xc0,
};

// The Switch Pro Controller (057e:2009) over USB: report 0x30 (its full
// report), 0x21 (a reply to a subcommand), 0x81 (a reply over USB) and
// its output reports 0x01 (a subcommand), 0x10 (rumble), 0x80 and 0x82.
const Bytes kSwitchProUsbDescriptor{
    0x05, 0x01, 0x15, 0x00, 0x09, 0x04, 0xa1, 0x01, 0x85, 0x30, 0x05, 0x01, 0x05, 0x09, 0x19, 0x01, 0x29,
    0x0a, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x0a, 0x55, 0x00, 0x65, 0x00, 0x81, 0x02, 0x05, 0x09,
    0x19, 0x0b, 0x29, 0x0e, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x04, 0x81, 0x02, 0x75, 0x01, 0x95,
    0x02, 0x81, 0x03, 0x0b, 0x01, 0x00, 0x01, 0x00, 0xa1, 0x00, 0x0b, 0x30, 0x00, 0x01, 0x00, 0x0b, 0x31,
    0x00, 0x01, 0x00, 0x0b, 0x32, 0x00, 0x01, 0x00, 0x0b, 0x35, 0x00, 0x01, 0x00, 0x15, 0x00, 0x27, 0xff,
    0xff, 0x00, 0x00, 0x75, 0x10, 0x95, 0x04, 0x81, 0x02, 0xc0, 0x0b, 0x39, 0x00, 0x01, 0x00, 0x15, 0x00,
    0x25, 0x07, 0x35, 0x00, 0x46, 0x3b, 0x01, 0x65, 0x14, 0x75, 0x04, 0x95, 0x01, 0x81, 0x02, 0x05, 0x09,
    0x19, 0x0f, 0x29, 0x12, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x04, 0x81, 0x02, 0x75, 0x08, 0x95,
    0x34, 0x81, 0x03, 0x06, 0x00, 0xff, 0x85, 0x21, 0x09, 0x01, 0x75, 0x08, 0x95, 0x3f, 0x81, 0x03, 0x85,
    0x81, 0x09, 0x02, 0x75, 0x08, 0x95, 0x3f, 0x81, 0x03, 0x85, 0x01, 0x09, 0x03, 0x75, 0x08, 0x95, 0x3f,
    0x91, 0x83, 0x85, 0x10, 0x09, 0x04, 0x75, 0x08, 0x95, 0x3f, 0x91, 0x83, 0x85, 0x80, 0x09, 0x05, 0x75,
    0x08, 0x95, 0x3f, 0x91, 0x83, 0x85, 0x82, 0x09, 0x06, 0x75, 0x08, 0x95, 0x3f, 0x91, 0x83, 0xc0,
};

void putLe16(Bytes &bytes, std::size_t at, int value)
{
    const auto bits = std::uint16_t(value); // two's complement, as the pad sends it
    bytes[at] = std::uint8_t(bits & 0xff);
    bytes[at + 1] = std::uint8_t(bits >> 8);
}

// CRC-32 as the PlayStation pads sign what they send over Bluetooth: over
// a seed byte (0xa1 input, 0xa3 feature), then the report.
std::uint32_t crc32(std::uint8_t seed, const std::uint8_t *data, std::size_t size)
{
    std::uint32_t crc = 0xffffffffu;
    const auto add = [&crc](std::uint8_t byte) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    };
    add(seed);
    for (std::size_t i = 0; i < size; ++i)
        add(data[i]);
    return ~crc;
}

void sign(Bytes &report, std::uint8_t seed)
{
    const std::size_t at = report.size() - 4;
    const std::uint32_t crc = crc32(seed, report.data(), at);
    for (std::size_t i = 0; i < 4; ++i)
        report[at + i] = std::uint8_t((crc >> (8 * i)) & 0xff);
}

// The motion sensors' calibration, as both pads lay it out: biases, then
// each range's plus and minus end (every range non-zero: the drivers
// divide by them).
Bytes calibration(std::uint8_t id, std::size_t size)
{
    Bytes data(size, 0);
    data[0] = id;
    for (std::size_t at = 7; at < 19; at += 4) { // gyro: pitch, yaw, roll
        putLe16(data, at, 8192);
        putLe16(data, at + 2, -8192);
    }
    putLe16(data, 19, 540); // gyro speed, plus and minus
    putLe16(data, 21, 540);
    for (std::size_t at = 23; at < 35; at += 4) { // accelerometer: x, y, z
        putLe16(data, at, 8192);
        putLe16(data, at + 2, -8192);
    }
    return data;
}

Bytes withId(std::uint8_t id, std::size_t size)
{
    Bytes data(size, 0);
    data[0] = id;
    return data;
}

struct Pad
{
    std::string kind;
    const char *name = "";
    std::uint16_t bus = 0;
    std::uint16_t product = 0;
    std::uint32_t version = 0;
    const Bytes *descriptor = nullptr;
    std::map<int, Bytes> features; // what the driver asks for at probe
    Bytes untouched;               // the input report at rest
    std::size_t buttons = 0;       // the byte with the hat (low nibble) and the face buttons
    std::size_t sensors = 0;       // gyro, then accelerometer: six 16-bit values
    std::size_t timestamp = 0;     // the sensors' clock
    std::size_t timestampBytes = 0;
    bool signedReports = false; // over Bluetooth: a CRC-32 in the last four bytes
    // The buttons by name (as printed, and back and north, south, east,
    // west by position): where from the byte above, and which bit.
    std::map<std::string, std::pair<std::size_t, std::uint8_t>> named;
    // The d-pad: a hat in that byte's low nibble, or four buttons.
    bool dpadAsHat = true;
    long long periodNs = 4000000;
    // The Switch Pro pad talks first: a handshake over USB, then
    // subcommands, each answered, before it sends its full reports.
    bool switchPro = false;
};

// The PlayStation pads' buttons, from the byte with the hat.
const std::map<std::string, std::pair<std::size_t, std::uint8_t>> kPlayStationButtons{
    {"square", {0, 0x10}}, {"cross", {0, 0x20}}, {"circle", {0, 0x40}}, {"triangle", {0, 0x80}},
    {"west", {0, 0x10}},   {"south", {0, 0x20}}, {"east", {0, 0x40}},   {"north", {0, 0x80}},
    {"l1", {1, 0x01}},     {"r1", {1, 0x02}},    {"l2", {1, 0x04}},     {"r2", {1, 0x08}},
    {"create", {1, 0x10}}, {"share", {1, 0x10}}, {"back", {1, 0x10}},   {"options", {1, 0x20}},
    {"l3", {1, 0x40}},     {"r3", {1, 0x80}},    {"ps", {2, 0x01}},
};

// The Switch Pro pad's, from its first button byte: B is the bottom one,
// X the top one; its d-pad is four buttons of the third byte.
const std::map<std::string, std::pair<std::size_t, std::uint8_t>> kSwitchProButtons{
    {"y", {0, 0x01}},       {"x", {0, 0x02}},      {"b", {0, 0x04}},      {"a", {0, 0x08}},
    {"west", {0, 0x01}},    {"north", {0, 0x02}},  {"south", {0, 0x04}},  {"east", {0, 0x08}},
    {"r", {0, 0x40}},       {"zr", {0, 0x80}},     {"minus", {1, 0x01}},  {"back", {1, 0x01}},
    {"plus", {1, 0x02}},    {"rstick", {1, 0x04}}, {"lstick", {1, 0x08}}, {"home", {1, 0x10}},
    {"capture", {1, 0x20}}, {"down", {2, 0x01}},   {"up", {2, 0x02}},     {"right", {2, 0x04}},
    {"left", {2, 0x08}},    {"l", {2, 0x40}},      {"zl", {2, 0x80}},
};

// The DualSense: its report (64 bytes over USB; 78 over Bluetooth, one
// byte further on, signed) and hid-playstation's three feature reports.
Pad dualSense(bool bluetooth, std::uint32_t version)
{
    const std::size_t base = bluetooth ? 2 : 1;
    Pad pad;
    pad.kind = bluetooth ? "dualsense-bluetooth" : "dualsense-usb";
    pad.name = bluetooth ? "Wireless Controller" : "Sony Interactive Entertainment Wireless Controller";
    pad.bus = std::uint16_t(bluetooth ? BUS_BLUETOOTH : BUS_USB);
    pad.product = 0x0ce6;
    pad.version = version ? version : (bluetooth ? 0x8100 : 0x8111);
    pad.descriptor = bluetooth ? &kDualSenseBluetoothDescriptor : &kDualSenseUsbDescriptor;
    pad.untouched = Bytes(bluetooth ? 78 : 64, 0);
    pad.buttons = base + 7;
    pad.sensors = base + 15;
    pad.timestamp = base + 27;
    pad.timestampBytes = 4;
    pad.signedReports = bluetooth;
    Bytes pairing = withId(0x09, 20);
    const std::array<std::uint8_t, 6> address{0x5a, 0x44, 0x33, 0x22, 0x11, 0xa8};
    std::copy(address.begin(), address.end(), pairing.begin() + 1);
    Bytes firmware = withId(0x20, 64);
    putLe16(firmware, 24, 0x0413); // hardware
    putLe16(firmware, 28, 0x0110); // firmware
    pad.features = {{0x05, calibration(0x05, 41)}, {0x09, pairing}, {0x20, firmware}};
    if (bluetooth)
        for (auto &[id, data] : pad.features)
            sign(data, 0xa3);
    pad.named = kPlayStationButtons;
    Bytes &report = pad.untouched;
    report[0] = bluetooth ? 0x31 : 0x01;
    report[base] = report[base + 1] = report[base + 2] = report[base + 3] = 0x80; // sticks centred
    report[base + 7] = 8;                                                         // no hat
    report[base + 32] = report[base + 36] = 0x80;                                 // no touch
    report[base + 52] = 0x1a;                                                     // charging, half full
    return pad;
}

// The DualShock 4 over USB: hid-sony asks for the calibration (0x02), the
// pad's address (0x81) and its versions (0xa3).
Pad dualShock4(std::uint32_t version)
{
    Pad pad;
    pad.kind = "dualshock4-usb";
    pad.name = "Sony Computer Entertainment Wireless Controller";
    pad.bus = BUS_USB;
    pad.product = 0x05c4;
    pad.version = version ? version : 0x8111;
    pad.descriptor = &kDualShock4UsbDescriptor;
    pad.untouched = Bytes(64, 0);
    pad.buttons = 5;
    pad.sensors = 13;
    pad.timestamp = 10;
    pad.timestampBytes = 2;
    Bytes address = withId(0x81, 7);
    const std::array<std::uint8_t, 6> bytes{0x5b, 0x44, 0x33, 0x22, 0x11, 0xa8};
    std::copy(bytes.begin(), bytes.end(), address.begin() + 1);
    Bytes versions = withId(0xa3, 49);
    putLe16(versions, 35, 0x0100); // hardware
    putLe16(versions, 41, 0x0100); // firmware
    pad.features = {{0x02, calibration(0x02, 37)}, {0x81, address}, {0xa3, versions}};
    pad.named = kPlayStationButtons;
    Bytes &report = pad.untouched;
    report[0] = 0x01;
    report[1] = report[2] = report[3] = report[4] = 0x80;
    report[5] = 8;
    report[30] = 0x1b;              // cable, charging
    report[35] = report[39] = 0x80; // no touch
    return pad;
}

const std::map<std::string, std::uint8_t> kHat{
    {"up", 0}, {"right", 2}, {"down", 4}, {"left", 6}, {"none", 8}};

// Two 12-bit values as the Switch pads pack them in three bytes.
void putPair12(Bytes &bytes, std::size_t at, int first, int second)
{
    bytes[at] = std::uint8_t(first & 0xff);
    bytes[at + 1] = std::uint8_t(((first >> 8) & 0x0f) | ((second & 0x0f) << 4));
    bytes[at + 2] = std::uint8_t((second >> 4) & 0xff);
}

// What hid-nintendo reads of the pad's SPI flash: no user calibration
// (erased, 0xff), the factory's for each stick (centre 2048, 1600 each way;
// the left stick's is stored above, centre, below, the right's centre,
// below, above) and for the motion sensors (no range zero: the driver
// divides by them).
Bytes switchProFlash(std::uint32_t address, std::size_t size)
{
    Bytes data(size, 0xff);
    if (address == 0x603d && size >= 9) { // left stick
        putPair12(data, 0, 1600, 1600);
        putPair12(data, 3, 2048, 2048);
        putPair12(data, 6, 1600, 1600);
    } else if (address == 0x6046 && size >= 9) { // right stick
        putPair12(data, 0, 2048, 2048);
        putPair12(data, 3, 1600, 1600);
        putPair12(data, 6, 1600, 1600);
    } else if (address == 0x6020 && size >= 24) { // accelerometer, then gyro: offsets and scales
        std::fill(data.begin(), data.begin() + 24, 0);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            putLe16(data, 6 + 2 * axis, 16384);
            putLe16(data, 18 + 2 * axis, 13371);
        }
    }
    return data;
}

Pad switchPro(std::uint32_t version)
{
    Pad pad;
    pad.kind = "switchpro-usb";
    pad.name = "Nintendo Co., Ltd. Pro Controller";
    pad.bus = BUS_USB;
    pad.product = 0x2009;
    pad.version = version ? version : 0x0210;
    pad.descriptor = &kSwitchProUsbDescriptor;
    pad.untouched = Bytes(64, 0);
    pad.untouched[0] = 0x30;
    pad.untouched[2] = 0x91; // battery full, charging over USB
    putPair12(pad.untouched, 6, 2048, 2048);
    putPair12(pad.untouched, 9, 2048, 2048);
    pad.buttons = 3;
    pad.sensors = 13; // the first of three motion samples
    pad.timestamp = 1;
    pad.timestampBytes = 1;
    pad.named = kSwitchProButtons;
    pad.dpadAsHat = false;
    pad.periodNs = 8000000; // over USB, every 8 ms
    pad.switchPro = true;
    return pad;
}

// The Switch Pro pad's answer to what the driver sent: a reply over USB
// (0x81) to a command (0x80), a subcommand's reply (0x21) to a subcommand
// (0x01). Empty for what needs none (rumble).
Bytes switchProAnswer(const std::uint8_t *sent, std::size_t size, const Bytes &report, bool *fullReports)
{
    Bytes answer(64, 0);
    if (size >= 2 && sent[0] == 0x80) {
        answer[0] = 0x81;
        answer[1] = sent[1];
        return answer;
    }
    if (size < 11 || sent[0] != 0x01)
        return {};
    const std::uint8_t subcommand = sent[10];
    std::copy(report.begin() + 1, report.begin() + 13, answer.begin() + 1); // timer, buttons, sticks
    answer[0] = 0x21;
    answer[12] = 0x00; // no rumble
    answer[13] = 0x80; // acknowledged
    answer[14] = subcommand;
    if (subcommand == 0x02) { // device info: firmware, type (Pro), its address
        answer[13] = 0x82;
        const std::array<std::uint8_t, 12> info{0x04, 0x21, 0x03, 0x02, 0x98, 0xb6,
                                                0xe9, 0x11, 0x22, 0x33, 0x01, 0x01};
        std::copy(info.begin(), info.end(), answer.begin() + 15);
    } else if (subcommand == 0x10 && size >= 16) { // SPI flash read: address, size, bytes
        answer[13] = 0x90;
        const auto address =
            std::uint32_t(sent[11] | (sent[12] << 8) | (sent[13] << 16) | (std::uint32_t(sent[14]) << 24));
        const std::size_t length = std::min<std::size_t>(sent[15], 64 - 20);
        std::copy(sent + 11, sent + 16, answer.begin() + 15);
        const Bytes held = switchProFlash(address, length);
        std::copy(held.begin(), held.end(), answer.begin() + 20);
    } else if (subcommand == 0x03) { // report mode: 0x30, the full report
        *fullReports = size > 11 && sent[11] == 0x30;
    }
    return answer;
}

bool send(int uhid, const uhid_event &event)
{
    return ::write(uhid, &event, sizeof event) == ssize_t(sizeof event);
}

// An input report, as the pad sends one.
bool sendInput(int uhid, const Bytes &report)
{
    uhid_event input{};
    input.type = UHID_INPUT2;
    input.u.input2.size = std::uint16_t(report.size());
    std::memcpy(input.u.input2.data, report.data(), report.size());
    return send(uhid, input);
}

long long nowNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string kind = argc > 1 ? argv[1] : "";
    const auto version = std::uint32_t(argc > 2 ? std::strtoul(argv[2], nullptr, 0) : 0);
    Pad pad;
    if (kind == "dualsense-usb" || kind == "dualsense-bluetooth") {
        pad = dualSense(kind == "dualsense-bluetooth", version);
    } else if (kind == "dualshock4-usb") {
        pad = dualShock4(version);
    } else if (kind == "switchpro-usb") {
        pad = switchPro(version);
    } else {
        std::fprintf(
            stderr,
            "usage: uhid-pad dualsense-usb|dualsense-bluetooth|dualshock4-usb|switchpro-usb [VERSION]\n");
        return 2;
    }
    const int uhid = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (uhid < 0) {
        std::fprintf(stderr, "uhid-pad: /dev/uhid: %s\n", std::strerror(errno));
        return 1;
    }
    uhid_event create{};
    create.type = UHID_CREATE2;
    std::snprintf(reinterpret_cast<char *>(create.u.create2.name), sizeof create.u.create2.name, "%s",
                  pad.name);
    std::snprintf(reinterpret_cast<char *>(create.u.create2.phys), sizeof create.u.create2.phys,
                  "uhid-pad/%s", pad.kind.c_str());
    create.u.create2.rd_size = std::uint16_t(pad.descriptor->size());
    create.u.create2.bus = pad.bus;
    create.u.create2.vendor = pad.switchPro ? 0x057e : 0x054c;
    create.u.create2.product = pad.product;
    create.u.create2.version = pad.version;
    std::memcpy(create.u.create2.rd_data, pad.descriptor->data(), pad.descriptor->size());
    if (!send(uhid, create)) {
        std::fprintf(stderr, "uhid-pad: creating the device: %s\n", std::strerror(errno));
        return 1;
    }

    Bytes report = pad.untouched;
    long long next = nowNs();
    unsigned long long sent = 0;
    std::uint32_t clock = 0;
    bool started = false;
    // The PlayStation pads report from the start, the Switch Pro pad once
    // told to.
    bool fullReports = !pad.switchPro;
    std::string pending;
    // The motion sensors never rest: a little noise on each axis, and their
    // clock. A change of a button is reported at once too, so that a press
    // and its release told together are two reports.
    const auto sendReport = [&] {
        ++clock;
        for (std::size_t i = 0; i < 6; ++i)
            putLe16(report, pad.sensors + 2 * i, int((std::size_t(clock) * 7 + i) % 5) - 2);
        for (std::size_t i = 0; i < pad.timestampBytes; ++i)
            report[pad.timestamp + i] = std::uint8_t((clock >> (8 * i)) & 0xff);
        if (pad.signedReports)
            sign(report, 0xa1);
        if (!fullReports)
            return;
        if (sendInput(uhid, report))
            ++sent;
    };
    for (;;) {
        const long long wait = (next - nowNs()) / 1000000;
        std::array<pollfd, 2> watched{{{uhid, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), started ? int(wait > 0 ? wait : 0) : -1) < 0
            && errno != EINTR)
            return 1;
        if (watched[0].revents & POLLIN) {
            uhid_event event{};
            if (::read(uhid, &event, sizeof event) <= 0)
                return 1;
            if (event.type == UHID_START && !started) {
                started = true;
                next = nowNs();
                std::printf("started\n");
                std::fflush(stdout);
            } else if (event.type == UHID_GET_REPORT) {
                uhid_event reply{};
                reply.type = UHID_GET_REPORT_REPLY;
                reply.u.get_report_reply.id = event.u.get_report.id;
                const auto found = pad.features.find(event.u.get_report.rnum);
                if (found == pad.features.end()) {
                    reply.u.get_report_reply.err = EIO;
                } else {
                    reply.u.get_report_reply.size = std::uint16_t(found->second.size());
                    std::memcpy(reply.u.get_report_reply.data, found->second.data(), found->second.size());
                }
                send(uhid, reply);
            } else if (event.type == UHID_OUTPUT && pad.switchPro) {
                const Bytes answer =
                    switchProAnswer(event.u.output.data, event.u.output.size, report, &fullReports);
                if (!answer.empty())
                    sendInput(uhid, answer);
            } else if (event.type == UHID_SET_REPORT) {
                uhid_event reply{};
                reply.type = UHID_SET_REPORT_REPLY;
                reply.u.set_report_reply.id = event.u.set_report.id;
                send(uhid, reply);
            }
        }
        if (watched[1].revents & (POLLIN | POLLHUP)) {
            char chunk[256];
            const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (count <= 0)
                break;
            pending.append(chunk, std::size_t(count));
            std::size_t end = 0;
            while ((end = pending.find('\n')) != std::string::npos) {
                std::istringstream line(pending.substr(0, end));
                pending.erase(0, end + 1);
                std::string verb;
                std::string name;
                line >> verb >> name;
                if (verb == "quit")
                    return 0;
                if (verb == "count") {
                    std::printf("reports %llu\n", sent);
                    std::fflush(stdout);
                } else if ((verb == "press" || verb == "release") && pad.named.count(name)) {
                    const auto [offset, bit] = pad.named.at(name);
                    std::uint8_t &byte = report[pad.buttons + offset];
                    byte = verb == "press" ? std::uint8_t(byte | bit) : std::uint8_t(byte & ~bit);
                    sendReport();
                } else if (verb == "dpad" && kHat.count(name)) {
                    if (pad.dpadAsHat) {
                        std::uint8_t &byte = report[pad.buttons];
                        byte = std::uint8_t((byte & 0xf0) | kHat.at(name));
                    } else {
                        std::uint8_t &byte = report[pad.buttons + 2];
                        byte = std::uint8_t(byte & 0xf0);
                        if (name != "none")
                            byte = std::uint8_t(byte | pad.named.at(name).second);
                    }
                    sendReport();
                }
            }
        }
        if (started && nowNs() >= next) {
            sendReport();
            next += pad.periodNs;
            // Fallen far behind (the machine was busy): on from now, not a burst.
            if (nowNs() - next > 10 * pad.periodNs)
                next = nowNs() + pad.periodNs;
        }
    }
    uhid_event destroy{};
    destroy.type = UHID_DESTROY;
    send(uhid, destroy);
    return 0;
}
