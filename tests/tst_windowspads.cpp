// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The pads on Windows, with SDL2.dll as the program loads it and SDL's
// virtual pads: SDL starts with Windows' news of devices to wake it, so
// nothing runs while no pad is connected; a pad that comes is opened and
// polled, its presses arrive, and once it goes nothing runs again. Then
// the whole task by pad alone, Qt's own save dialog included.
// The test has its own main: SDL is not to rename it (SDL_main).
#define SDL_MAIN_HANDLED
#include "VirtualPad.h"

#include "DialogScript.h"
#include "OpenWindow.h"

#include "app/GamepadSupport.h"
#include "export/BindSegment.h"
#include "framework/controls/PopupMenu.h"
#include "framework/gamepad/SdlGamepads.h"
#include "framework/runtime/Runtime.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

using framework::PadInput;
using framework::SdlGamepads;

class WindowsPadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aPadComesIsReadAndGoes();
    void wholeTaskByPadAlone();

private:
    std::unique_ptr<framework::Runtime> m_runtime; // the program's, around this test's QApplication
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

void WindowsPadsTest::wholeTaskByPadAlone()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QDir::setCurrent(folder.path());
    m_runtime = std::make_unique<framework::Runtime>(nullptr);
    OpenWindow window;
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    auto *support = new padbinder::GamepadSupport(*window.get());
    QVERIFY2(support->pads(), "SDL2 did not start");
    VirtualPad pad;
    QTRY_COMPARE(support->pads()->padCount(), 1);
    // Each change pumped as the program's timer would: SDL reports what
    // changed between two pumps in the order of its buttons, not of the
    // presses.
    const auto set = [&](SDL_GameControllerButton button, bool down) {
        pad.button(button, down);
        support->pads()->pump();
    };
    const auto tap = [&](SDL_GameControllerButton button) {
        set(button, true);
        set(button, false);
    };

    // Back+X finds X's drop-down, A opens it, down, A picks.
    set(SDL_CONTROLLER_BUTTON_BACK, true);
    tap(SDL_CONTROLLER_BUTTON_X);
    set(SDL_CONTROLLER_BUTTON_BACK, false);
    tap(SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(window->findChild<framework::PopupMenu *>(u"PopupMenu7"_s)->currentIndex(), 1);

    // Start: Qt's own dialog, which the pad drives; A takes the name
    // offered, in the working folder.
    DialogScript script{
        [&] { return tap(SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            if (!DialogScript::dialogUp<QFileDialog>())
                return false;
            tap(SDL_CONTROLLER_BUTTON_A);
            return true;
        },
        [] { return !QApplication::activeModalWidget(); },
    };
    QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 10000);
    QFile saved(folder.filePath(u"UserSettingsCode"_s));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes, padbinder::bindFileContent());
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
             "bfb73a216eaa9b074b3eb212f13a8f56438a65be7723c7fe1724bedb7c3952e2"_ba);
    QDir::setCurrent(QDir::tempPath());
}

QTEST_MAIN(WindowsPadsTest)
#include "tst_windowspads.moc"
