// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// How often the program's thread wakes while idle with the gamepad support
// running: the window open and untouched for SECONDS (10 by default) in each
// of four states, active or not, with no pad or one of SDL's virtual pads.
// Counts the main thread's voluntary context switches, each one a sleep
// ended; the measuring timer's own wakeup is taken off. Offscreen.
// Usage: build/bench/pad-wakeups [SECONDS]
#include "app/GamepadSupport.h"
#include "app/SingleInstances.h"
#include "framework/controls/Window.h"
#include "framework/gamepad/SdlGamepads.h"
#include "window/Window1.h"

#include "VirtualPad.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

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
    auto *support = new padbinder::GamepadSupport(*window);
    if (!support->pads()) {
        std::fprintf(stderr, "SDL2 did not start\n");
        return 1;
    }
    framework::SdlGamepads &pads = *support->pads();

    const auto measure = [&](const char *state, long goal) {
        QCoreApplication::processEvents();
        const long wakeups = wakeupsOver(seconds);
        std::printf("%-26s %5ld wakeups in %d s (%.1f/s; goal at most %ld/s)\n", state, wakeups, seconds,
                    double(wakeups) / seconds, goal);
        return double(wakeups) / seconds <= double(goal);
    };
    bool met = true;
    met &= measure("active, no pad", 1);
    pads.setApplicationState(Qt::ApplicationInactive);
    met &= measure("inactive, no pad", 0);
    pads.setApplicationState(Qt::ApplicationActive);

    VirtualPad pad;
    pads.pump();
    if (!pad.plugged() || pads.padCount() != 1) {
        std::fprintf(stderr, "the virtual pad was not seen: %s\n", SDL_GetError());
        return 1;
    }
    met &= measure("active, one pad", 60);
    pads.setApplicationState(Qt::ApplicationInactive);
    met &= measure("inactive, one pad", 0);

    pad.unplug();
    framework::Window::closeAll(); // the pads close and SDL shuts down
    std::printf("%s\n", met ? "every goal met" : "a goal was missed");
    return met ? 0 : 1;
}
