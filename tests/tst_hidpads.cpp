// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The program's pad support against pads as the kernel's own drivers
// present them: a pad made through uhid from its real report descriptor
// (tests/kernel/UhidPad.cpp, its own process), reporting at its real rate,
// taken by hid-playstation, hid-sony or hid-nintendo, each of which makes
// an evdev node for the pad beside its hidraw node. For each: the pad is
// read through the evdev node (not hidraw, where it reports all the time),
// Back+Y reaches the Y control and the d-pad moves the focus whatever
// version the pad reports, and the process does not wake in 10 s, active
// or not, while the pad reports at 60% of its rate at least. And the
// mapping the program gives SDL for the driver's pad numbers its buttons,
// axes and hats as the installed SDL reads the same node: each button
// pressed is the one the mapping names. Runs on the real-kernel stage
// (tests/kernel/hid_pads.sh); elsewhere it skips.
#include "framework/controls/PopupMenu.h"
#include "framework/gamepad/KernelPadMapping.h"
#include "framework/gamepad/SdlGamepads.h"

#include "IdleWakeups.h"
#include "PlayerWindow.h"
#include "SdlJoystick.h"
#include "UhidPadProcess.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmapCache>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQuietSeconds = 10;

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// The device nodes this process holds open.
QStringList nodesOpen()
{
    QStringList nodes;
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QString &fd : descriptors.entryList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(descriptors.filePath(fd)).symLinkTarget();
        if (target.startsWith(u"/dev/input/"_s) || target.startsWith(u"/dev/hidraw"_s))
            nodes << target;
    }
    nodes.sort();
    return nodes;
}

} // namespace

class HidPadsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void eachPadDrivesTheWindowAndNeverWakesIdle_data();
    void eachPadDrivesTheWindowAndNeverWakesIdle();
    // Last: the presses reach SDL alone from here on.
    void mappingNumbersAsTheInstalledSdlReads_data();
    void mappingNumbersAsTheInstalledSdlReads();

private:
    framework::SdlGamepads &pads() const { return m_player.pads(); }
    void quiet(Qt::ApplicationState state, UhidPadProcess &pad, double leastRate);

    PlayerWindow m_player;
};

void HidPadsTest::initTestCase()
{
    if (!UhidPadProcess::available())
        QSKIP("no /dev/uhid: run on the real-kernel stage, as root");
    // Qt's pixmap cache trims itself on a timer after anything was painted
    // into it: a wakeup of the painting's, not the pads'.
    QPixmapCache::setCacheLimit(0);
    const QString failed = m_player.open();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void HidPadsTest::cleanupTestCase()
{
    m_player.close();
}

void HidPadsTest::eachPadDrivesTheWindowAndNeverWakesIdle_data()
{
    QTest::addColumn<QStringList>("pad");
    // Reports a second below which the stage proves nothing: 60% of the
    // pad's own rate (a PlayStation pad's 250, the Switch Pro pad's 125).
    QTest::addColumn<double>("leastRate");
    // The version the pad reports picks SDL's database line: at 0x8111 a
    // line for hid-playstation, at 0x0100 one made for hid-generic, where
    // Cross would act as B and Triangle as B.
    QTest::newRow("DualSense over USB") << QStringList{u"dualsense-usb"_s} << 150.0;
    QTest::newRow("DualSense over USB, HID version 0x0100")
        << QStringList{u"dualsense-usb"_s, u"0x0100"_s} << 150.0;
    // Over Bluetooth SDL could read the pad through hidraw itself (over
    // USB it looks for a USB device behind the node, which uhid has not).
    QTest::newRow("DualSense over Bluetooth") << QStringList{u"dualsense-bluetooth"_s} << 150.0;
    QTest::newRow("DualShock 4 over USB (hid-sony)") << QStringList{u"dualshock4-usb"_s} << 150.0;
    // hid-nintendo's handshake, calibration read from the pad's flash and
    // subcommands, each answered; at its USB version 0x0210 (0x8210 once
    // the driver marks it), which SDL's database does not know.
    QTest::newRow("Switch Pro over USB (hid-nintendo)") << QStringList{u"switchpro-usb"_s} << 75.0;
}

void HidPadsTest::quiet(Qt::ApplicationState state, UhidPadProcess &pad, double leastRate)
{
    pads().setApplicationState(state);
    QTRY_COMPARE(pads().pumpInterval(), 0);
    QCoreApplication::processEvents();
    const long long before = pad.reports();
    QElapsedTimer measured;
    measured.start();
    const idle::Wakeups wakeups = idle::wakeupsOver(kQuietSeconds);
    const double rate = double(pad.reports() - before) * 1000.0 / double(measured.elapsed());
    qInfo("%s: %ld wakeups in %d s while the pad reported %.0f times a second",
          state == Qt::ApplicationActive ? "active" : "inactive", wakeups.count(), kQuietSeconds, rate);
    QVERIFY2(rate >= leastRate, qPrintable(u"the pad reported only %1 times a second"_s.arg(rate)));
    QVERIFY2(
        wakeups.count() == 0,
        qPrintable(u"%1 wakeups in %2 s: %3"_s.arg(wakeups.count()).arg(kQuietSeconds).arg(wakeups.seen())));
}

void HidPadsTest::eachPadDrivesTheWindowAndNeverWakesIdle()
{
    QFETCH(QStringList, pad);
    QFETCH(double, leastRate);
    pads().setApplicationState(Qt::ApplicationActive);
    UhidPadProcess device;
    QVERIFY2(device.start(pad), "the uhid pad did not start");
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 1, 10000);
    const QStringList nodes = nodesOpen();
    qInfo("the nodes open: %s", qPrintable(nodes.join(u", "_s)));
    QVERIFY2(!nodes.join(u' ').contains(u"hidraw"_s), "the pad is read through hidraw");

    m_player.window().findChild<framework::PopupMenu *>(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    // Back, and the top face button: Create and Triangle, Minus and X.
    device.tell("press back");
    device.tell("press north");
    device.tell("release north");
    device.tell("release back");
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"PopupMenu8"_s, 2000);
    m_player.window().findChild<framework::PopupMenu *>(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    device.tell("dpad right");
    device.tell("dpad none");
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"PopupMenu6"_s, 2000);

    quiet(Qt::ApplicationActive, device, leastRate);
    quiet(Qt::ApplicationInactive, device, leastRate);
    // The driver's motion-sensor and touchpad nodes were never taken for
    // pads of their own.
    QCOMPARE(pads().padCount(), 1);
    pads().setApplicationState(Qt::ApplicationActive);
    device.stop();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 10000);
}

void HidPadsTest::mappingNumbersAsTheInstalledSdlReads_data()
{
    QTest::addColumn<QStringList>("pad");
    // "field=name": a field of the mapping, and the pad's name for the
    // button it should be.
    QTest::addColumn<QStringList>("presses");
    const QStringList playStation{u"a=south"_s,      u"b=east"_s,          u"x=west"_s,
                                  u"y=north"_s,      u"back=back"_s,       u"start=options"_s,
                                  u"guide=ps"_s,     u"leftshoulder=l1"_s, u"rightshoulder=r1"_s,
                                  u"leftstick=l3"_s, u"rightstick=r3"_s};
    QTest::newRow("DualSense over USB") << QStringList{u"dualsense-usb"_s} << playStation;
    QTest::newRow("DualSense over Bluetooth") << QStringList{u"dualsense-bluetooth"_s} << playStation;
    QTest::newRow("DualShock 4 over USB (hid-sony)") << QStringList{u"dualshock4-usb"_s} << playStation;
    QTest::newRow("Switch Pro over USB (hid-nintendo)")
        << QStringList{u"switchpro-usb"_s}
        << QStringList{u"a=south"_s,          u"b=east"_s,          u"x=west"_s,
                       u"y=north"_s,          u"back=minus"_s,      u"start=plus"_s,
                       u"guide=home"_s,       u"leftshoulder=l"_s,  u"rightshoulder=r"_s,
                       u"lefttrigger=zl"_s,   u"righttrigger=zr"_s, u"leftstick=lstick"_s,
                       u"rightstick=rstick"_s};
}

void HidPadsTest::mappingNumbersAsTheInstalledSdlReads()
{
    QFETCH(QStringList, pad);
    QFETCH(QStringList, presses);
    // Nothing in the window acts on them: a press of A or Start there
    // would open a list or the save dialog.
    QObject::disconnect(&pads(), &framework::SdlGamepads::pressed, nullptr, nullptr);
    QObject::disconnect(&pads(), &framework::SdlGamepads::released, nullptr, nullptr);
    pads().setApplicationState(Qt::ApplicationActive);
    UhidPadProcess device;
    QVERIFY2(device.start(pad), "the uhid pad did not start");
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 1, 10000);
    QStringList nodes = nodesOpen();
    // SDL's descriptor of the node and the pump's waker's.
    nodes.removeIf([](const QString &node) { return !node.startsWith(u"/dev/input/event"_s); });
    nodes.removeDuplicates();
    QVERIFY2(nodes.size() == 1, qPrintable(u"the event nodes open: "_s + nodes.join(u", "_s)));
    const QByteArray node = QFile::encodeName(nodes.constFirst());

    const auto codes = framework::KernelPadMapping::codesOf(node);
    QVERIFY(codes);
    const auto layout = framework::KernelPadMapping::layoutOf(framework::KernelPadMapping::driverOf(node));
    QVERIFY(layout);
    const QByteArray mapping = framework::KernelPadMapping::mapping(*codes, *layout);
    QVERIFY(!mapping.isEmpty());
    const framework::KernelPadMapping::Numbering numbering = framework::KernelPadMapping::numberingOf(*codes);

    // The same node as the installed SDL reads it, through the joystick the
    // program opened.
    const SdlJoystick opened(node);
    SDL_Joystick *joystick = opened.get();
    QVERIFY2(joystick, SDL_GetError());
    qInfo("%s: the mapping %s", node.constData(), mapping.constData());
    QCOMPARE(SDL_JoystickNumButtons(joystick), numbering.buttons);
    QCOMPARE(SDL_JoystickNumAxes(joystick), numbering.axes);
    QCOMPARE(SDL_JoystickNumHats(joystick), numbering.hats);

    const auto downNow = [joystick] {
        QList<int> down;
        for (int button = 0; button < SDL_JoystickNumButtons(joystick); ++button)
            if (SDL_JoystickGetButton(joystick, button))
                down << button;
        return down;
    };
    for (const QString &press : std::as_const(presses)) {
        const QString field = press.section(u'=', 0, 0);
        const QByteArray name = press.section(u'=', 1).toLatin1();
        const QString input =
            (u',' + QString::fromLatin1(mapping)).section(u',' + field + u':', 1).section(u',', 0, 0);
        QVERIFY2(input.startsWith(u'b'),
                 qPrintable(field + u" is not a button in "_s + QString::fromLatin1(mapping)));
        const int expected = input.mid(1).toInt();
        device.tell("press " + name);
        QTRY_VERIFY2_WITH_TIMEOUT(!downNow().isEmpty(), qPrintable(u"SDL saw no button for "_s + press),
                                  2000);
        QCOMPARE(downNow(), QList<int>{expected});
        device.tell("release " + name);
        QTRY_VERIFY_WITH_TIMEOUT(downNow().isEmpty(), 2000);
    }
    device.stop();
    QTRY_COMPARE_WITH_TIMEOUT(pads().padCount(), 0, 10000);
}

QTEST_MAIN(HidPadsTest)
#include "tst_hidpads.moc"
