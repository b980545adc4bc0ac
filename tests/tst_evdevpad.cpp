// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The program's pad support against a real evdev pad (uinput, as the xpad
// driver presents a wired Xbox 360 pad) on a real kernel, with the
// system's own wakers: the pad's node and the inotify watch on /dev/input.
// What the virtual pads of tst_gamepad cannot show: that nothing is polled
// (the process does not wake while nothing happens), that a pad plugged in
// or given access later is found through the watch, and that a pad pulled
// and plugged in again still drives the window. And what the installed SDL
// makes of a pad whose axes SDL 2.26 numbers otherwise than the kernel
// mapping would, which the program therefore gives no mapping of its own.
// Needs /dev/uinput: the
// real-kernel stage runs it as root (tests/kernel/pads.sh); elsewhere it
// skips.
#include "framework/controls/PopupMenu.h"
#include "framework/gamepad/KernelPadMapping.h"
#include "framework/gamepad/SdlGamepads.h"

#include "IdleWakeups.h"
#include "PlayerWindow.h"
#include "SdlJoystick.h"
#include "UinputPad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPixmapCache>
#include <QScopeGuard>
#include <QTest>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQuietSeconds = 10;

// Root reads every file whatever its mode; without these two capabilities
// (of this thread, which opens the pads) it reads by the mode as any user
// does, so that a node can be made unreadable for a while.
bool readByModeOnly()
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &header, data) == 0;
}

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

} // namespace

class EvdevPadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void noWakeupsWhileNothingHappens_data();
    void noWakeupsWhileNothingHappens();
    void padPluggedInIsFoundThroughTheWatch();
    void padGivenAccessLaterIsOpened();
    void backAndYFindsY();
    void pulledWhileAListIsOpenAndPluggedInAgain();
    void axesBesideTwoDigitalHatsAsTheInstalledSdlNumbersThem();

private:
    framework::SdlGamepads &pads() const { return m_player.pads(); }
    void plugAndWait();
    void tap(UinputPad::Button button);

    PlayerWindow m_player;
    UinputPad m_pad;
};

void EvdevPadTest::initTestCase()
{
    if (!UinputPad::available())
        QSKIP("no /dev/uinput: run on the real-kernel stage, as root");
    QVERIFY(readByModeOnly());
    // Qt's pixmap cache trims itself on a timer some seconds after anything
    // was painted into it: a wakeup of the painting's, not the pads'. With no
    // room it keeps nothing and sets no timer.
    QPixmapCache::setCacheLimit(0);
    const QString failed = m_player.open();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void EvdevPadTest::cleanupTestCase()
{
    m_pad.unplug();
    m_player.close();
}

void EvdevPadTest::init()
{
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    pads().setApplicationState(Qt::ApplicationActive);
    m_player.window().findChild<framework::PopupMenu *>(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
}

void EvdevPadTest::plugAndWait()
{
    QVERIFY(m_pad.plug());
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 1, 1000);
    // The hot-plug watch's short burst of pumps ends by itself.
    QTRY_COMPARE(pads().pumpInterval(), 0);
}

void EvdevPadTest::tap(UinputPad::Button button)
{
    m_pad.button(button, true);
    m_pad.button(button, false);
}

void EvdevPadTest::noWakeupsWhileNothingHappens_data()
{
    QTest::addColumn<bool>("padPlugged");
    QTest::addColumn<Qt::ApplicationState>("state");
    QTest::newRow("no pad, active") << false << Qt::ApplicationActive;
    QTest::newRow("no pad, inactive") << false << Qt::ApplicationInactive;
    QTest::newRow("pad untouched, active") << true << Qt::ApplicationActive;
    QTest::newRow("pad untouched, inactive") << true << Qt::ApplicationInactive;
}

void EvdevPadTest::noWakeupsWhileNothingHappens()
{
    QFETCH(bool, padPlugged);
    QFETCH(Qt::ApplicationState, state);
    m_pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 1000);
    if (padPlugged)
        plugAndWait();
    pads().setApplicationState(state);
    QTRY_COMPARE(pads().pumpInterval(), 0);
    QCoreApplication::processEvents();
    const idle::Wakeups wakeups = idle::wakeupsOver(kQuietSeconds);
    QVERIFY2(wakeups.count() == 0,
             qPrintable(u"%1 wakeups in %2 s (%3 sleeps, %4 of them pages read in)"_s.arg(wakeups.count())
                            .arg(kQuietSeconds)
                            .arg(wakeups.switches)
                            .arg(wakeups.pagesRead)));
}

void EvdevPadTest::padPluggedInIsFoundThroughTheWatch()
{
    m_pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 1000);
    QTRY_COMPARE(pads().pumpInterval(), 0); // nothing polls for pads
    plugAndWait();
    m_pad.dpad(UinputPad::Right, true); // and it is read
    m_pad.dpad(UinputPad::Right, false);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"PopupMenu6"_s, 1000);
}

void EvdevPadTest::padGivenAccessLaterIsOpened()
{
    // Made with no access, as a node is before udev has set its rights, or
    // while another user holds the seat.
    m_pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 1000);
    QVERIFY(m_pad.plug());
    QVERIFY(!m_pad.node().isEmpty());
    QCOMPARE(::chmod(m_pad.node().constData(), 0), 0);
    // The node's coming and its change each start a burst of pumps, in
    // which SDL looks at it again and again; once the burst is over it has
    // looked, and could not open it.
    QTRY_COMPARE_WITH_TIMEOUT(pads().pumpInterval(), framework::PumpState::kBurstIntervalMs, 1000);
    QTRY_COMPARE_WITH_TIMEOUT(pads().pumpInterval(), 0, 5000);
    QCOMPARE(pads().padCount(), 0);
    QCOMPARE(::chmod(m_pad.node().constData(), 0600), 0);
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 1, 1000);
}

void EvdevPadTest::backAndYFindsY()
{
    if (pads().padCount() == 0)
        plugAndWait();
    m_pad.button(UinputPad::Back, true);
    tap(UinputPad::Y);
    m_pad.button(UinputPad::Back, false);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"PopupMenu8"_s, 1000);
}

void EvdevPadTest::pulledWhileAListIsOpenAndPluggedInAgain()
{
    if (pads().padCount() == 0)
        plugAndWait();
    auto *menu = m_player.window().findChild<framework::PopupMenu *>(u"PopupMenu5"_s);
    tap(UinputPad::A);
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::activePopupWidget(), 1000);
    const int row = menu->view()->currentIndex().row();
    m_pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 1000);
    plugAndWait();
    QVERIFY(QApplication::activePopupWidget()); // the list waited
    m_pad.dpad(UinputPad::Down, true);
    m_pad.dpad(UinputPad::Down, false);
    QTRY_COMPARE_WITH_TIMEOUT(menu->view()->currentIndex().row(), row + 1, 1000);
    tap(UinputPad::A);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 1000);
    QCOMPARE(menu->currentIndex(), row + 1);
}

// Two digital hats and the gas and brake pedals' axes: SDL before 2.30
// skips those two axes (it reads hat 1's number for them), so a mapping
// numbered from the codes would give the axes after them the wrong
// numbers. The program makes none for such codes; the installed SDL's
// count says whether it is one of those.
void EvdevPadTest::axesBesideTwoDigitalHatsAsTheInstalledSdlNumbersThem()
{
    m_pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 1000);
    QVERIFY(m_pad.plug({ABS_GAS, ABS_BRAKE, ABS_HAT1X, ABS_HAT1Y}));
    const auto unplug = qScopeGuard([this] { m_pad.unplug(); });
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 1, 1000);

    const auto codes = framework::KernelPadMapping::codesOf(m_pad.node());
    QVERIFY(codes);
    QCOMPARE(int(codes->digitalHats.count()), 2);
    QVERIFY(framework::KernelPadMapping::numberedOtherwiseByOlderSdl(*codes));
    QCOMPARE(framework::KernelPadMapping::mapping(*codes, framework::KernelPadMapping::Layout::ByLetter),
             QByteArray());
    const int fromCodes = framework::KernelPadMapping::numberingOf(*codes).axes; // X Y Z RX RY RZ, gas, brake

    const SdlJoystick opened(m_pad.node());
    SDL_Joystick *joystick = opened.get();
    QVERIFY2(joystick, SDL_GetError());
    SDL_version version{};
    SDL_GetVersion(&version);
    qInfo("SDL %d.%d.%d: %d axes, %d from the codes", version.major, version.minor, version.patch,
          SDL_JoystickNumAxes(joystick), fromCodes);
    QCOMPARE(SDL_JoystickNumHats(joystick), 2);
    const bool older = SDL_VERSIONNUM(version.major, version.minor, version.patch) < SDL_VERSIONNUM(2, 30, 0);
    QCOMPARE(SDL_JoystickNumAxes(joystick), older ? fromCodes - 2 : fromCodes);
}

QTEST_MAIN(EvdevPadTest)
#include "tst_evdevpad.moc"
