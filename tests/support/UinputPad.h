// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>

#include <linux/uinput.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <initializer_list>

// A wired Xbox 360 pad as the kernel's xpad driver presents it (its ids,
// name, buttons and axes), made through uinput: a real evdev node that the
// whole system sees, as when the pad is plugged in. Needs /dev/uinput
// (root, the uinput module).
class UinputPad
{
public:
    // The xpad driver's buttons; SDL numbers them in this order.
    enum Button : unsigned short {
        A = BTN_A,
        B = BTN_B,
        X = BTN_X,
        Y = BTN_Y,
        LeftBumper = BTN_TL,
        RightBumper = BTN_TR,
        Back = BTN_SELECT,
        Start = BTN_START,
    };
    // The d-pad is the hat's two axes, as on xpad.
    enum Direction { Up, Down, Left, Right };

    UinputPad() = default;
    ~UinputPad() { unplug(); }
    UinputPad(const UinputPad &) = delete;
    UinputPad &operator=(const UinputPad &) = delete;

    static bool available() { return ::access("/dev/uinput", R_OK | W_OK) == 0; }

    // Plugs the pad in; its event node is then node(). False, with nothing
    // plugged, when uinput refuses. Axes besides the pad's own may be
    // given: a hat's from -1 to 1, any other from 0 to 255, neither with
    // fuzz or flat.
    bool plug(std::initializer_list<int> moreAxes = {})
    {
        unplug();
        m_fd = ::open("/dev/uinput", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        bool set = ::ioctl(m_fd, UI_SET_EVBIT, EV_KEY) == 0 && ::ioctl(m_fd, UI_SET_EVBIT, EV_ABS) == 0;
        for (const int key : {BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE,
                              BTN_THUMBL, BTN_THUMBR})
            set = set && ::ioctl(m_fd, UI_SET_KEYBIT, key) == 0;
        const auto axis = [&](int code, int minimum, int maximum, int fuzz, int flat) {
            uinput_abs_setup setup{};
            setup.code = static_cast<__u16>(code);
            setup.absinfo.minimum = minimum;
            setup.absinfo.maximum = maximum;
            setup.absinfo.fuzz = fuzz;
            setup.absinfo.flat = flat;
            set = set && ::ioctl(m_fd, UI_SET_ABSBIT, code) == 0 && ::ioctl(m_fd, UI_ABS_SETUP, &setup) == 0;
        };
        for (const int stick : {ABS_X, ABS_Y, ABS_RX, ABS_RY})
            axis(stick, -32768, 32767, 16, 128);
        axis(ABS_Z, 0, 255, 0, 0);
        axis(ABS_RZ, 0, 255, 0, 0);
        axis(ABS_HAT0X, -1, 1, 0, 0);
        axis(ABS_HAT0Y, -1, 1, 0, 0);
        for (const int code : moreAxes) {
            const bool ofAHat = code >= ABS_HAT0X && code <= ABS_HAT3Y;
            axis(code, ofAHat ? -1 : 0, ofAHat ? 1 : 255, 0, 0);
        }
        uinput_setup setup{};
        setup.id.bustype = BUS_USB;
        setup.id.vendor = 0x045e;
        setup.id.product = 0x028e;
        setup.id.version = 0x0114;
        std::strncpy(setup.name, "Microsoft X-Box 360 pad", sizeof setup.name - 1);
        set = set && ::ioctl(m_fd, UI_DEV_SETUP, &setup) == 0 && ::ioctl(m_fd, UI_DEV_CREATE) == 0;
        if (!set) {
            ::close(m_fd);
            m_fd = -1;
            return false;
        }
        // The node is made before UI_DEV_CREATE returns: find its name.
        char name[64] = {};
        if (::ioctl(m_fd, UI_GET_SYSNAME(sizeof name - 1), name) >= 0) {
            const QDir device(QStringLiteral("/sys/class/input/%1").arg(QString::fromLatin1(name)));
            for (const QString &entry : device.entryList({QStringLiteral("event*")}))
                m_node = "/dev/input/" + entry.toLatin1();
        }
        return true;
    }

    void unplug()
    {
        if (m_fd < 0)
            return;
        ::ioctl(m_fd, UI_DEV_DESTROY);
        ::close(m_fd);
        m_fd = -1;
        m_node.clear();
    }

    QByteArray node() const { return m_node; }

    void button(Button button, bool down) { send(EV_KEY, button, down ? 1 : 0); }
    void dpad(Direction direction, bool down)
    {
        const bool vertical = direction == Up || direction == Down;
        const int value = !down ? 0 : (direction == Up || direction == Left) ? -1 : 1;
        send(EV_ABS, vertical ? ABS_HAT0Y : ABS_HAT0X, value);
    }

private:
    void send(unsigned short type, unsigned short code, int value)
    {
        const std::array<input_event, 2> events{{{{}, type, code, value}, {{}, EV_SYN, SYN_REPORT, 0}}};
        [[maybe_unused]] const auto written = ::write(m_fd, events.data(), sizeof events);
    }

    int m_fd = -1;
    QByteArray m_node;
};
