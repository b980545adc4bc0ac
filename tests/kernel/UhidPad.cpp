// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// A pad made through /dev/uhid from its real report descriptor, for the
// kernel's own driver to take: it answers the driver's feature requests as
// the pad does and reports at the pad's own rate, a DualSense every 4 ms,
// only its motion sensors' bytes and timestamp changing while untouched.
// Its own process, so that its wakeups are not the tested program's.
//
//   uhid-pad dualsense-usb [VERSION]    (VERSION as the pad reports it: 0x8111)
//
// Prints "started" once the driver has started the device. Reads lines:
//   press NAME, release NAME   cross circle square triangle l1 r1 l2 r2
//                              create options l3 r3 ps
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
#include <iostream>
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

void putLe16(Bytes &bytes, std::size_t at, int value)
{
    const auto bits = std::uint16_t(value); // two's complement, as the pad sends it
    bytes[at] = std::uint8_t(bits & 0xff);
    bytes[at + 1] = std::uint8_t(bits >> 8);
}

// The feature reports hid-playstation asks for at probe, at the sizes it
// checks: the motion sensors' calibration (every range non-zero, as the
// driver divides by them), the pad's address, its firmware.
std::map<int, Bytes> dualSenseFeatures()
{
    Bytes calibration(41, 0);
    calibration[0] = 0x05;
    for (std::size_t at = 7; at < 19; at += 4) { // gyro: pitch, yaw, roll, plus then minus
        putLe16(calibration, at, 8192);
        putLe16(calibration, at + 2, -8192);
    }
    putLe16(calibration, 19, 540); // gyro speed, plus and minus
    putLe16(calibration, 21, 540);
    for (std::size_t at = 23; at < 35; at += 4) { // accelerometer: x, y, z, plus then minus
        putLe16(calibration, at, 8192);
        putLe16(calibration, at + 2, -8192);
    }
    Bytes pairing(20, 0);
    pairing[0] = 0x09;
    const std::array<std::uint8_t, 6> address{0x5a, 0x44, 0x33, 0x22, 0x11, 0xa8};
    std::copy(address.begin(), address.end(), pairing.begin() + 1);
    Bytes firmware(64, 0);
    firmware[0] = 0x20;
    const char built[] = "Jan  3 202709:00:00";
    std::memcpy(firmware.data() + 1, built, sizeof built - 1);
    putLe16(firmware, 24, 0x0413); // hardware version
    putLe16(firmware, 28, 0x0110); // firmware version
    return {{0x05, calibration}, {0x09, pairing}, {0x20, firmware}};
}

// Report 1's buttons: byte and bit.
const std::map<std::string, std::pair<std::size_t, std::uint8_t>> kButtons{
    {"square", {8, 0x10}}, {"cross", {8, 0x20}},   {"circle", {8, 0x40}}, {"triangle", {8, 0x80}},
    {"l1", {9, 0x01}},     {"r1", {9, 0x02}},      {"l2", {9, 0x04}},     {"r2", {9, 0x08}},
    {"create", {9, 0x10}}, {"options", {9, 0x20}}, {"l3", {9, 0x40}},     {"r3", {9, 0x80}},
    {"ps", {10, 0x01}},
};
const std::map<std::string, std::uint8_t> kHat{
    {"up", 0}, {"right", 2}, {"down", 4}, {"left", 6}, {"none", 8}};

bool send(int uhid, const uhid_event &event)
{
    return ::write(uhid, &event, sizeof event) == ssize_t(sizeof event);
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
    if (argc < 2 || std::string(argv[1]) != "dualsense-usb") {
        std::fprintf(stderr, "usage: uhid-pad dualsense-usb [VERSION]\n");
        return 2;
    }
    const unsigned version = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 0)) : 0x8111;
    const int uhid = ::open("/dev/uhid", O_RDWR | O_CLOEXEC);
    if (uhid < 0) {
        std::fprintf(stderr, "uhid-pad: /dev/uhid: %s\n", std::strerror(errno));
        return 1;
    }
    uhid_event create{};
    create.type = UHID_CREATE2;
    std::snprintf(reinterpret_cast<char *>(create.u.create2.name), sizeof create.u.create2.name, "%s",
                  "Sony Interactive Entertainment Wireless Controller");
    std::snprintf(reinterpret_cast<char *>(create.u.create2.phys), sizeof create.u.create2.phys, "%s",
                  "usb-uhid-pad/input3");
    create.u.create2.rd_size = std::uint16_t(kDualSenseUsbDescriptor.size());
    create.u.create2.bus = BUS_USB;
    create.u.create2.vendor = 0x054c;
    create.u.create2.product = 0x0ce6;
    create.u.create2.version = version;
    std::memcpy(create.u.create2.rd_data, kDualSenseUsbDescriptor.data(), kDualSenseUsbDescriptor.size());
    if (!send(uhid, create)) {
        std::fprintf(stderr, "uhid-pad: creating the device: %s\n", std::strerror(errno));
        return 1;
    }
    const std::map<int, Bytes> features = dualSenseFeatures();

    // Untouched: sticks and triggers at rest, no hat, touch points inactive.
    Bytes report(64, 0);
    report[0] = 0x01;
    report[1] = report[2] = report[3] = report[4] = 0x80;
    report[8] = 8;
    report[33] = report[37] = 0x80;
    report[53] = 0x1a; // charging, half full
    constexpr long long kPeriodNs = 4000000;
    long long next = nowNs();
    unsigned long long sent = 0;
    std::uint32_t timestamp = 0;
    bool started = false;
    std::string pending;
    // The motion sensors never rest: a little noise on each axis, and the
    // timestamp. A change of a button is reported at once too, so that a
    // press and its release told together are two reports.
    const auto sendReport = [&] {
        ++timestamp;
        for (std::size_t at = 16; at < 28; at += 2)
            putLe16(report, at, int((std::size_t(timestamp) * 7 + at) % 5) - 2);
        for (std::size_t i = 0; i < 4; ++i)
            report[28 + i] = std::uint8_t((timestamp >> (8 * i)) & 0xff);
        report[7] = std::uint8_t(timestamp & 0xff); // sequence
        uhid_event input{};
        input.type = UHID_INPUT2;
        input.u.input2.size = std::uint16_t(report.size());
        std::memcpy(input.u.input2.data, report.data(), report.size());
        if (send(uhid, input))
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
                const auto found = features.find(event.u.get_report.rnum);
                if (found == features.end()) {
                    reply.u.get_report_reply.err = EIO;
                } else {
                    reply.u.get_report_reply.size = std::uint16_t(found->second.size());
                    std::memcpy(reply.u.get_report_reply.data, found->second.data(), found->second.size());
                }
                send(uhid, reply);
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
                } else if ((verb == "press" || verb == "release") && kButtons.count(name)) {
                    const auto [at, bit] = kButtons.at(name);
                    report[at] =
                        verb == "press" ? std::uint8_t(report[at] | bit) : std::uint8_t(report[at] & ~bit);
                    sendReport();
                } else if (verb == "dpad" && kHat.count(name)) {
                    report[8] = std::uint8_t((report[8] & 0xf0) | kHat.at(name));
                    sendReport();
                }
            }
        }
        if (started && nowNs() >= next) {
            sendReport();
            next += kPeriodNs;
            // Fallen far behind (the machine was busy): on from now, not a burst.
            if (nowNs() - next > 10 * kPeriodNs)
                next = nowNs() + kPeriodNs;
        }
    }
    uhid_event destroy{};
    destroy.type = UHID_DESTROY;
    send(uhid, destroy);
    return 0;
}
