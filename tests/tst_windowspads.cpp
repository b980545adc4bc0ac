// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The pads on Windows, with SDL2.dll as the program loads it and SDL's
// virtual pads: SDL starts with Windows' news of devices to wake it, so
// nothing runs while no pad is connected; a pad that comes is opened and
// polled, its presses arrive, and once it goes nothing runs again.
// The test has its own main: SDL is not to rename it (SDL_main).
#define SDL_MAIN_HANDLED
#include "VirtualPad.h"

#include "framework/gamepad/SdlGamepads.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using framework::PadInput;
using framework::SdlGamepads;

class WindowsPadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPadComesIsReadAndGoes();
};

void WindowsPadsTest::aPadComesIsReadAndGoes()
{
    SdlGamepads pads;
    QVERIFY2(pads.start(), "SDL2.dll did not load or start");
    pads.setApplicationState(Qt::ApplicationActive);
    QCOMPARE(pads.padCount(), 0);
    QCOMPARE(pads.pumpInterval(), 0); // asleep: woken by Windows' news of devices

    QSignalSpy pressed(&pads, &SdlGamepads::pressed);
    {
        VirtualPad pad;
        QVERIFY(pad.plugged());
        QTRY_COMPARE(pads.padCount(), 1);
        QVERIFY(pads.pumpInterval() > 0); // a pad is polled while it is there
        pad.button(SDL_CONTROLLER_BUTTON_A, true);
        QVERIFY(pressed.wait(2000));
        QCOMPARE(pressed.constFirst().constFirst().value<PadInput>(), PadInput::A);
        pad.button(SDL_CONTROLLER_BUTTON_A, false);
    }
    QTRY_COMPARE(pads.padCount(), 0);
    QTRY_COMPARE(pads.pumpInterval(), 0);
}

QTEST_MAIN(WindowsPadsTest)
#include "tst_windowspads.moc"
