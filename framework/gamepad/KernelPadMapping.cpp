// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "KernelPadMapping.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

namespace framework {

// The pad drivers Debian's kernel ships, and SDL's hint for each that SDL
// would otherwise read through hidraw itself.
const std::array<KernelPadMapping::Driver, 5> KernelPadMapping::kDrivers{{
    {"playstation", Layout::ByPosition, "SDL_JOYSTICK_HIDAPI_PS5"}, // DualSense
    {"sony", Layout::ByPosition, "SDL_JOYSTICK_HIDAPI_PS4"},        // DualShock 3 and 4
    {"nintendo", Layout::ByPosition, "SDL_JOYSTICK_HIDAPI_SWITCH"}, // Switch Pro, Joy-Cons
    {"steam", Layout::ByLetter, "SDL_JOYSTICK_HIDAPI_STEAM"},
    {"xpad", Layout::ByLetter, {}}, // Xbox pads are not HID: SDL reads them through evdev anyway
}};

namespace {

constexpr std::size_t kBitsPerLong = sizeof(unsigned long) * 8;

template<std::size_t N> std::bitset<N> bitsOf(int node, unsigned type)
{
    std::array<unsigned long, (N + kBitsPerLong - 1) / kBitsPerLong> words{};
    std::bitset<N> bits;
    if (::ioctl(node, EVIOCGBIT(type, sizeof words), words.data()) < 0)
        return bits;
    for (std::size_t i = 0; i < N; ++i)
        bits[i] = (words[i / kBitsPerLong] >> (i % kBitsPerLong)) & 1u;
    return bits;
}

// SDL's guess: a pair of hat axes is a digital hat when each present axis
// spans -1 to 1, or none has fuzz, flat or resolution.
bool digitalHat(int node, const std::bitset<0x40> &axes, int x)
{
    std::array<std::optional<input_absinfo>, 2> info;
    for (int i = 0; i < 2; ++i) {
        const int code = x + i;
        input_absinfo absinfo{};
        if (axes[std::size_t(code)] && ::ioctl(node, EVIOCGABS(unsigned(code)), &absinfo) >= 0)
            info[std::size_t(i)] = absinfo;
    }
    if (!info[0] && !info[1])
        return false;
    const auto all = [&info](auto &&holds) {
        return std::all_of(info.begin(), info.end(), [&](const auto &axis) { return !axis || holds(*axis); });
    };
    return all([](const input_absinfo &a) { return a.minimum == -1 && a.maximum == 1; })
           || all([](const input_absinfo &a) { return a.fuzz == 0 && a.flat == 0 && a.resolution == 0; });
}

} // namespace

std::optional<KernelPadMapping::Codes> KernelPadMapping::codesOf(const QByteArray &node)
{
    const int opened = ::open(node.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return std::nullopt;
    Codes codes;
    codes.keys = bitsOf<0x300>(opened, EV_KEY);
    codes.axes = bitsOf<0x40>(opened, EV_ABS);
    for (int hat = 0; hat < 4; ++hat)
        codes.digitalHats[std::size_t(hat)] = digitalHat(opened, codes.axes, ABS_HAT0X + 2 * hat);
    ::close(opened);
    return codes;
}

QByteArray KernelPadMapping::driverOf(const QByteArray &node, const QByteArray &sysRoot)
{
    static const QRegularExpression kEventNode(QStringLiteral("^/dev/input/(event[0-9]+)$"));
    const QRegularExpressionMatch match = kEventNode.match(QString::fromLatin1(node));
    if (!match.hasMatch())
        return {};
    // The input device's parent (the HID device, or the USB interface for
    // xpad) is what the driver is bound to; a uinput pad has no parent.
    const QString link = QString::fromLocal8Bit(sysRoot)
                         + QStringLiteral("/class/input/%1/device/device/driver").arg(match.captured(1));
    const QString driver = QFileInfo(link).canonicalFilePath();
    return driver.isEmpty() ? QByteArray() : QFileInfo(driver).fileName().toLocal8Bit();
}

std::optional<KernelPadMapping::Layout> KernelPadMapping::layoutOf(const QByteArray &driver)
{
    for (const Driver &known : kDrivers)
        if (driver == QByteArrayView(known.name.data(), qsizetype(known.name.size())))
            return known.layout;
    return std::nullopt;
}

KernelPadMapping::Numbering KernelPadMapping::numberingOf(const Codes &codes)
{
    Numbering n;
    n.button.fill(-1);
    for (int code = BTN_JOYSTICK; code < KEY_MAX; ++code)
        if (codes.keys[std::size_t(code)])
            n.button[std::size_t(code)] = n.buttons++;
    for (int code = 0; code < BTN_JOYSTICK; ++code)
        if (codes.keys[std::size_t(code)])
            n.button[std::size_t(code)] = n.buttons++;
    for (std::size_t i = 0; i < n.hat.size(); ++i)
        n.hat[i] = codes.digitalHats[i] ? n.hats++ : -1;
    n.axis.fill(-1);
    for (int code = 0; code < ABS_MAX; ++code) {
        const bool ofAHat =
            code >= ABS_HAT0X && code <= ABS_HAT3Y && n.hat[std::size_t(code - ABS_HAT0X) / 2] >= 0;
        if (codes.axes[std::size_t(code)] && !ofAHat)
            n.axis[std::size_t(code)] = n.axes++;
    }
    return n;
}

// SDL 2.26 skips an axis as part of a digital hat when has_hat[(code -
// ABS_HAT0X) / 2] is set, for every code: for ABS_GAS and ABS_BRAKE that
// reads the number it gave hat 1 (set when hats 0 and 1 are digital), for
// codes from ABS_PRESSURE up the ranges it keeps for each digital hat.
// Below ABS_GAS it reads fields that are still clear then.
bool KernelPadMapping::numberedOtherwiseByOlderSdl(const Codes &codes)
{
    if (codes.digitalHats[0] && codes.digitalHats[1] && (codes.axes[ABS_GAS] || codes.axes[ABS_BRAKE]))
        return true;
    for (int code = ABS_PRESSURE; code < ABS_MAX; ++code)
        if (codes.axes[std::size_t(code)] && codes.digitalHats.any())
            return true;
    return false;
}

QByteArray KernelPadMapping::mapping(const Codes &codes, Layout layout)
{
    if (numberedOtherwiseByOlderSdl(codes))
        return {};
    const Numbering numbering = numberingOf(codes);
    const auto &button = numbering.button;
    const auto &axis = numbering.axis;
    const auto &hat = numbering.hat;
    if (button[BTN_SOUTH] < 0)
        return {}; // not laid out as a pad

    QByteArray fields;
    const auto add = [&fields](const char *name, const QByteArray &input) {
        if (!input.isEmpty())
            fields += name + QByteArrayLiteral(":") + input + ',';
    };
    const auto buttonOf = [&button](int code) {
        return button[std::size_t(code)] < 0 ? QByteArray()
                                             : 'b' + QByteArray::number(button[std::size_t(code)]);
    };
    const auto axisOf = [&axis](int code, const char *half = "") {
        return axis[std::size_t(code)] < 0 ? QByteArray()
                                           : half + ('a' + QByteArray::number(axis[std::size_t(code)]));
    };
    const bool byPosition = layout == Layout::ByPosition;
    add("a", buttonOf(BTN_SOUTH));
    add("b", buttonOf(BTN_EAST));
    add("x", buttonOf(byPosition ? BTN_WEST : BTN_X));
    add("y", buttonOf(byPosition ? BTN_NORTH : BTN_Y));
    add("back", buttonOf(BTN_SELECT));
    add("start", buttonOf(BTN_START));
    add("guide", buttonOf(BTN_MODE));
    add("leftstick", buttonOf(BTN_THUMBL));
    add("rightstick", buttonOf(BTN_THUMBR));
    add("leftshoulder", buttonOf(BTN_TL));
    add("rightshoulder", buttonOf(BTN_TR));
    // Analog triggers where the pad has them (the gamepad convention's
    // third hat, or Z and RZ as most drivers have it), else the buttons.
    const auto trigger = [&](int hatAxis, int axisCode, int buttonCode) {
        return axis[std::size_t(hatAxis)] >= 0    ? axisOf(hatAxis)
               : axis[std::size_t(axisCode)] >= 0 ? axisOf(axisCode)
                                                  : buttonOf(buttonCode);
    };
    add("lefttrigger", trigger(ABS_HAT2Y, ABS_Z, BTN_TL2));
    add("righttrigger", trigger(ABS_HAT2X, ABS_RZ, BTN_TR2));
    add("leftx", axisOf(ABS_X));
    add("lefty", axisOf(ABS_Y));
    add("rightx", axisOf(ABS_RX));
    add("righty", axisOf(ABS_RY));
    // The d-pad: its buttons (Joy-Cons), the first hat, or its two axes.
    if (button[BTN_DPAD_UP] >= 0 && button[BTN_DPAD_DOWN] >= 0 && button[BTN_DPAD_LEFT] >= 0
        && button[BTN_DPAD_RIGHT] >= 0) {
        add("dpup", buttonOf(BTN_DPAD_UP));
        add("dpdown", buttonOf(BTN_DPAD_DOWN));
        add("dpleft", buttonOf(BTN_DPAD_LEFT));
        add("dpright", buttonOf(BTN_DPAD_RIGHT));
    } else if (hat[0] >= 0) {
        const QByteArray h = 'h' + QByteArray::number(hat[0]);
        add("dpup", h + ".1");
        add("dpright", h + ".2");
        add("dpdown", h + ".4");
        add("dpleft", h + ".8");
    } else {
        add("dpup", axisOf(ABS_HAT0Y, "-"));
        add("dpdown", axisOf(ABS_HAT0Y, "+"));
        add("dpleft", axisOf(ABS_HAT0X, "-"));
        add("dpright", axisOf(ABS_HAT0X, "+"));
    }
    return fields;
}

} // namespace framework
