// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// What an idle pad costs and how fast a press arrives, with the gamepad
// support running on the real window (offscreen).
//
// Wakeups: how often the program's thread wakes while the window is open
// and untouched for SECONDS (10 by default), active or not, with no pad and
// with one of SDL's virtual pads: once polled (a pad with no device node,
// as SDL's virtual pads and pads read through hidraw are), once woken by a
// pipe standing in for the pad's evdev node and for the inotify watch on
// /dev/input. Counts the main thread's voluntary context switches, each one
// a sleep ended; the measuring timer's own wakeup is taken off.
//
// Latency: from a press of the d-pad to the focus on the next drop-down,
// 50 times, polled and woken; the median and the slowest.
//
// This machine has no /dev/input: the pipes stand in for the kernel's
// nodes. What that leaves untested: that a real evdev node turns readable
// for a second reader on each event, and that inotify sees a pad plugged
// in (both kernel behaviours, measured by hand on a machine with a pad).
// Usage: build/bench/pad-wakeups [SECONDS]
#include "app/GamepadSupport.h"
#include "app/SingleInstances.h"
#include "framework/controls/PopupMenu.h"
#include "framework/controls/Window.h"
#include "framework/gamepad/SdlGamepads.h"
#include "window/Window1.h"

#include "VirtualPad.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

long voluntarySwitches()
{
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(::syscall(SYS_gettid)));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return -1;
}

// Wakeups of this thread while the event loop idles for the given time.
long wakeupsOver(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const long before = voluntarySwitches();
    loop.exec();
    return voluntarySwitches() - before - 1; // the measuring timer's own
}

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

// Presses and lets go of the d-pad's right 50 times from A's drop-down,
// each time timing the press until the focus has moved.
std::vector<qint64> latencies(padbinder::Window1 &window, VirtualPad &pad, const StandInNode *node)
{
    std::vector<qint64> microseconds;
    auto *from = window.findChild<framework::PopupMenu *>(QStringLiteral("PopupMenu5"));
    auto *to = window.findChild<framework::PopupMenu *>(QStringLiteral("PopupMenu6"));
    for (int run = 0; run < 50; ++run) {
        from->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        clock.start();
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
        if (node)
            node->signal();
        while (!to->hasFocus() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        microseconds.push_back(clock.nsecsElapsed() / 1000);
        pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
        if (node)
            node->signal();
        QTest::qWait(30);
    }
    std::sort(microseconds.begin(), microseconds.end());
    return microseconds;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    QApplication app(argc, argv);
    const QPointer<padbinder::Window1> window = padbinder::instance::Window1();
    window->show();
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }

    bool met = true;
    const auto measure = [&](const char *state, long goal) {
        QCoreApplication::processEvents();
        const long wakeups = wakeupsOver(seconds);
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
        pipes.forHotPlug = [&] { return hotPlug.readEnd; };
        pipes.forPad = [&](const QByteArray &) { return padNode.readEnd; };
        auto *support = new padbinder::GamepadSupport(*window, pipes);
        framework::SdlGamepads &pads = *support->pads();
        measure("woken: active, no pad", 0);
        VirtualPad pad;
        hotPlug.signal(); // "a device came": a short burst of pumps opens it
        QTest::qWait(2 * framework::SdlGamepads::kBurstIntervalMs * framework::SdlGamepads::kBurstPumps);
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

    framework::Window::closeAll();
    std::printf("%s\n", met ? "every goal met" : "a goal was missed");
    return met ? 0 : 1;
}
