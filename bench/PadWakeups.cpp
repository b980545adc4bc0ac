// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// What an idle pad costs and how fast a press arrives, with the gamepad
// support running on the real window (offscreen).
//
// Wakeups: how often the program wakes while the window is open
// and untouched for SECONDS (10 by default), active or not, with no pad and
// with one of SDL's virtual pads: once polled (a pad with no device node,
// as SDL's virtual pads and pads read through hidraw are), once woken by a
// pipe standing in for the pad's evdev node and for the inotify watch on
// /dev/input. Counts the process's voluntary context switches, each one a
// sleep ended, as tst_evdevpad does (IdleWakeups.h).
//
// Latency: from a press of the d-pad to the focus on the next drop-down,
// 50 times, polled and woken; the median and the slowest.
//
// This machine has no /dev/input: the pipes stand in for the kernel's
// nodes. Where /dev/uinput is there (as root on the real-kernel stage:
// tests/kernel/stage.sh BUILD kernel/pad_latency.sh), a third part plugs in
// a real evdev pad and times its d-pad against the keyboard's Tab on the
// same X display (sent through XTest), each to the focus on the next
// drop-down. Where /dev/uhid is there too, a DualSense made through it
// (tests/kernel/UhidPad.cpp, reporting every 4 ms) is timed the same way,
// read through its kernel driver's evdev node.
// Usage: build/bench/pad-wakeups [SECONDS]
#include "app/GamepadSupport.h"
#include "app/SingleInstances.h"
#include "framework/controls/PopupMenu.h"
#include "framework/controls/Window.h"
#include "framework/gamepad/DescriptorWaker.h"
#include "framework/gamepad/SdlGamepads.h"
#include "window/Window1.h"

#include "IdleWakeups.h"
#include "UhidPadProcess.h"
#include "UinputPad.h"
#include "VirtualPad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLibrary>
#include <QPointer>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A pipe standing in for a device node: its read end goes to the pads,
// which close it; a byte written to the other end is "the kernel has input".
struct StandInNode
{
    int readEnd = -1;
    int writeEnd = -1;
    StandInNode()
    {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0)
            readEnd = ends[0], writeEnd = ends[1];
    }
    ~StandInNode()
    {
        if (writeEnd >= 0)
            ::close(writeEnd);
    }
    StandInNode(const StandInNode &) = delete;
    StandInNode &operator=(const StandInNode &) = delete;
    void signal() const { [[maybe_unused]] const auto written = ::write(writeEnd, "e", 1); }
};

// Presses and lets go 50 times from A's drop-down, each time timing the
// press until the focus is on B's, the next one both ways.
std::vector<qint64> latencies(padbinder::Window1 &window, const std::function<void(bool down)> &press)
{
    std::vector<qint64> microseconds;
    auto *from = window.findChild<framework::PopupMenu *>(QStringLiteral("PopupMenu5"));
    auto *to = window.findChild<framework::PopupMenu *>(QStringLiteral("PopupMenu6"));
    for (int run = 0; run < 50; ++run) {
        from->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        press(true);
        while (!to->hasFocus() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        microseconds.push_back(clock.nsecsElapsed() / 1000);
        press(false);
        QTest::qWait(30);
    }
    std::sort(microseconds.begin(), microseconds.end());
    return microseconds;
}

std::vector<qint64> latencies(padbinder::Window1 &window, VirtualPad &pad, const StandInNode *node)
{
    return latencies(window, [&](bool down) {
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, down);
        if (node)
            node->signal();
    });
}

// Whether the pads have found one pad within ms; then the short burst of
// pumps its arrival set off is let run out.
bool onePadSettled(framework::SdlGamepads &pads, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (pads.padCount() != 1 && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (pads.padCount() != 1)
        return false;
    QTest::qWait(2 * framework::PumpState::kBurstIntervalMs * framework::PumpState::kBurstPumps);
    return true;
}

// The keyboard as X has it: a key sent through the XTest extension goes
// the way a real key does, through the X server to the focused window.
// Empty where the display is not X, or without libXtst.
std::function<void(bool down)> xTestKey(unsigned long keysym)
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return {};
    static QLibrary xtst(QStringLiteral("Xtst"), 6);
    static QLibrary xlib(QStringLiteral("X11"), 6);
    using FakeKey = int (*)(void *, unsigned, int, unsigned long);
    using KeysymToKeycode = unsigned char (*)(void *, unsigned long);
    using Flush = int (*)(void *);
    const auto fakeKey = reinterpret_cast<FakeKey>(xtst.resolve("XTestFakeKeyEvent"));
    const auto keycodeOf = reinterpret_cast<KeysymToKeycode>(xlib.resolve("XKeysymToKeycode"));
    const auto flush = reinterpret_cast<Flush>(xlib.resolve("XFlush"));
    if (!fakeKey || !keycodeOf || !flush)
        return {};
    void *display = x11->display();
    if (!display) // offscreen answers for X, without a display
        return {};
    const unsigned keycode = keycodeOf(display, keysym);
    return [=](bool down) {
        fakeKey(display, keycode, down ? 1 : 0, 0);
        flush(display);
    };
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QApplication app(argc, argv);
    const QPointer<padbinder::Window1> window = padbinder::instance::Window1();
    window->show();
    window->activateWindow(); // a display without a window manager
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }

    bool met = true;
    const auto measure = [&](const char *state, long goal) {
        QCoreApplication::processEvents();
        const long wakeups = idle::wakeupsOver(seconds).count();
        std::printf("%-34s %5ld wakeups in %d s (%.1f/s; goal at most %ld/s)\n", state, wakeups, seconds,
                    double(wakeups) / seconds, goal);
        met &= double(wakeups) / seconds <= double(goal);
    };
    const auto report = [](const char *state, const std::vector<qint64> &times) {
        std::printf("%-34s press to focus: median %.1f ms, slowest %.1f ms (50 presses)\n", state,
                    double(times[times.size() / 2]) / 1000, double(times.back()) / 1000);
    };

    // Polled: nothing to wait on (no /dev/input here, a virtual pad).
    std::vector<qint64> polled;
    {
        framework::SdlGamepads::Wakers none;
        auto *support = new padbinder::GamepadSupport(*window, none);
        if (!support->pads()) {
            std::fprintf(stderr, "SDL2 did not start\n");
            return 1;
        }
        framework::SdlGamepads &pads = *support->pads();
        measure("polled: active, no pad", 1);
        pads.setApplicationState(Qt::ApplicationInactive);
        measure("polled: inactive, no pad", 0);
        pads.setApplicationState(Qt::ApplicationActive);
        VirtualPad pad;
        pads.pump();
        if (!pad.plugged() || pads.padCount() != 1) {
            std::fprintf(stderr, "the virtual pad was not seen: %s\n", SDL_GetError());
            return 1;
        }
        measure("polled: active, one pad", 60);
        polled = latencies(*window, pad, nullptr);
        pads.setApplicationState(Qt::ApplicationInactive);
        measure("polled: inactive, one pad", 0);
        pads.setApplicationState(Qt::ApplicationActive);
        pad.unplug();
        delete support; // the pads close and SDL shuts down
    }

    // Woken: pipes stand in for the pad's evdev node and for /dev/input.
    {
        StandInNode hotPlug;
        StandInNode padNode;
        framework::SdlGamepads::Wakers pipes;
        pipes.forHotPlug = [&] { return std::make_unique<framework::DescriptorWaker>(hotPlug.readEnd); };
        pipes.forPad = [&](const QByteArray &) {
            return std::make_unique<framework::DescriptorWaker>(padNode.readEnd);
        };
        auto *support = new padbinder::GamepadSupport(*window, pipes);
        framework::SdlGamepads &pads = *support->pads();
        measure("woken: active, no pad", 0);
        VirtualPad pad;
        hotPlug.signal(); // "a device came": a short burst of pumps opens it
        QTest::qWait(2 * framework::PumpState::kBurstIntervalMs * framework::PumpState::kBurstPumps);
        if (pads.padCount() != 1) {
            std::fprintf(stderr, "the virtual pad was not seen after the hot-plug waker\n");
            return 1;
        }
        measure("woken: active, one pad untouched", 0);
        const std::vector<qint64> woken = latencies(*window, pad, &padNode);
        report("polled (every 17 ms):", polled);
        report("woken:", woken);
        met &= woken[woken.size() / 2] <= polled[polled.size() / 2];
        pad.unplug();
        delete support;
    }

    // A real evdev pad, woken by its node and found by the /dev/input
    // watch; against the keyboard on the same display.
    {
        // The system's own wakers, as the program has them: where /dev/input
        // is not there yet (a container, this machine), /dev is watched.
        auto *support = new padbinder::GamepadSupport(*window);
        if (!support->pads())
            return std::fprintf(stderr, "SDL2 did not start again\n"), 1;
        measure(::access("/dev/input", F_OK) == 0 ? "system's wakers: active, no pad"
                                                  : "system's wakers, no /dev/input: active",
                0);
        delete support;
    }

    if (UinputPad::available()) {
        auto *support = new padbinder::GamepadSupport(*window);
        if (!support->pads())
            return std::fprintf(stderr, "SDL2 did not start again\n"), 1;
        framework::SdlGamepads &pads = *support->pads();
        UinputPad pad;
        if (!pad.plug())
            return std::fprintf(stderr, "uinput did not make the pad\n"), 1;
        if (!onePadSettled(pads, 5000))
            return std::fprintf(stderr, "the evdev pad was not found\n"), 1;
        measure("evdev pad: active, untouched", 0);
        report("evdev pad, d-pad right:",
               latencies(*window, [&](bool down) { pad.dpad(UinputPad::Right, down); }));
        constexpr unsigned long kTabKeysym = 0xff09;
        if (const auto tab = xTestKey(kTabKeysym))
            report("keyboard (XTest), Tab:", latencies(*window, tab));
        else
            std::printf("keyboard: not measured (the display is not X, or no libXtst)\n");
        pad.unplug();
        delete support;
    }

    if (UhidPadProcess::available()) {
        auto *support = new padbinder::GamepadSupport(*window);
        if (!support->pads())
            return std::fprintf(stderr, "SDL2 did not start again\n"), 1;
        framework::SdlGamepads &pads = *support->pads();
        UhidPadProcess pad;
        if (!pad.start({QStringLiteral("dualsense-bluetooth")}))
            return std::fprintf(stderr, "the uhid DualSense did not start\n"), 1;
        if (!onePadSettled(pads, 10000))
            return std::fprintf(stderr, "the DualSense was not found\n"), 1;
        measure("DualSense (uhid, 250 Hz): untouched", 0);
        report("DualSense, d-pad right:",
               latencies(*window, [&](bool down) { pad.tell(down ? "dpad right" : "dpad none"); }));
        pad.stop();
        delete support;
    }

    framework::Window::closeAll();
    std::printf("%s\n", met ? "every goal met" : "a goal was missed");
    return met ? 0 : 1;
}
