// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The mapping made from a pad's evdev codes, for the kernel's pad drivers:
// for each, the codes its driver gives a pad, and SDL's own database line
// for that pad at the bus and version the driver reports (where SDL's line
// was made for that driver), so that the numbering of buttons, hats and
// axes is SDL's. And the driver found behind a node, in a sysfs of the
// test's own.
#include "framework/gamepad/KernelPadMapping.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <linux/input.h>

#include <initializer_list>

using namespace Qt::StringLiterals;
using framework::KernelPadMapping;
using Layout = KernelPadMapping::Layout;

Q_DECLARE_METATYPE(KernelPadMapping::Codes)
Q_DECLARE_METATYPE(KernelPadMapping::Layout)

namespace {

KernelPadMapping::Codes codes(std::initializer_list<int> keys, std::initializer_list<int> axes,
                              std::initializer_list<int> digitalHats = {0})
{
    KernelPadMapping::Codes made;
    for (const int key : keys)
        made.keys.set(std::size_t(key));
    for (const int axis : axes)
        made.axes.set(std::size_t(axis));
    for (const int hat : digitalHats)
        made.digitalHats.set(std::size_t(hat));
    return made;
}

// A mapping's fields in SDL's text, sorted: the order means nothing to SDL.
QByteArrayList fields(const QByteArray &mapping)
{
    QByteArrayList all = mapping.split(',');
    all.removeAll(QByteArray());
    std::sort(all.begin(), all.end());
    return all;
}

} // namespace

class KernelPadMappingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mappingIsSdlsForTheDriversCodes_data();
    void mappingIsSdlsForTheDriversCodes();
    void driverIsFoundBehindTheNode_data();
    void driverIsFoundBehindTheNode();
    void everyDriverHasALayout();
};

void KernelPadMappingTest::mappingIsSdlsForTheDriversCodes_data()
{
    QTest::addColumn<KernelPadMapping::Codes>("codes");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QByteArray>("expected");

    // hid-playstation and hid-sony: Cross BTN_SOUTH, Circle BTN_EAST,
    // Triangle BTN_NORTH, Square BTN_WEST; L2 and R2 on Z and RZ. SDL's
    // lines 030000004c050000e60c000011810000 (DualSense, USB) and
    // 030000004c050000cc09000011810000 (DualShock 4, USB), less misc1.
    const QByteArray sony = "a:b0,b:b1,back:b8,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b10,"
                            "leftshoulder:b4,leftstick:b11,lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,"
                            "rightstick:b12,righttrigger:a5,rightx:a3,righty:a4,start:b9,x:b3,y:b2";
    const auto sonyCodes = codes({BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2,
                                  BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR},
                                 {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y});
    QTest::newRow("DualSense, hid-playstation") << sonyCodes << Layout::ByPosition << sony;
    QTest::newRow("DualShock 4, hid-sony") << sonyCodes << Layout::ByPosition << sony;
    // hid-nintendo: B BTN_SOUTH, A BTN_EAST, X BTN_NORTH, Y BTN_WEST,
    // Capture BTN_Z, ZL and ZR buttons. SDL's line
    // 030000007e0500000920000011810000 by position, less misc1.
    QTest::newRow("Switch Pro, hid-nintendo")
        << codes({BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_Z, BTN_TL, BTN_TR, BTN_TL2, BTN_TR2,
                  BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR},
                 {ABS_X, ABS_Y, ABS_RX, ABS_RY, ABS_HAT0X, ABS_HAT0Y})
        << Layout::ByPosition
        << QByteArray("a:b0,b:b1,back:b9,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b11,"
                      "leftshoulder:b5,leftstick:b12,lefttrigger:b7,leftx:a0,lefty:a1,rightshoulder:b6,"
                      "rightstick:b13,righttrigger:b8,rightx:a2,righty:a3,start:b10,x:b3,y:b2");
    // xpad: BTN_X (0x133) is the left button. SDL's line
    // 030000005e0400008e02000014010000.
    QTest::newRow("Xbox 360 pad, xpad")
        << codes({BTN_A, BTN_B, BTN_X, BTN_Y, BTN_TL, BTN_TR, BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL,
                  BTN_THUMBR},
                 {ABS_X, ABS_Y, ABS_Z, ABS_RX, ABS_RY, ABS_RZ, ABS_HAT0X, ABS_HAT0Y})
        << Layout::ByLetter
        << QByteArray("a:b0,b:b1,back:b6,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,guide:b8,"
                      "leftshoulder:b4,leftstick:b9,lefttrigger:a2,leftx:a0,lefty:a1,rightshoulder:b5,"
                      "rightstick:b10,righttrigger:a5,rightx:a3,righty:a4,start:b7,x:b2,y:b3");
    // The d-pad as buttons (a Joy-Con's), numbered after the face buttons
    // as SDL counts from BTN_JOYSTICK up.
    QTest::newRow("d-pad buttons") << codes(
        {BTN_SOUTH, BTN_EAST, BTN_DPAD_UP, BTN_DPAD_DOWN, BTN_DPAD_LEFT, BTN_DPAD_RIGHT}, {},
        {}) << Layout::ByPosition << QByteArray("a:b0,b:b1,dpdown:b3,dpleft:b4,dpright:b5,dpup:b2");
    // Hat axes SDL takes as analog are axes, in code order among the rest.
    QTest::newRow("analog hat axes")
        << codes({BTN_SOUTH}, {ABS_X, ABS_Y, ABS_HAT0X, ABS_HAT0Y, ABS_THROTTLE}, {}) << Layout::ByPosition
        << QByteArray("a:b0,dpdown:+a4,dpleft:-a3,dpright:+a3,dpup:-a4,leftx:a0,lefty:a1");
    // Buttons below BTN_JOYSTICK come after every button above it.
    QTest::newRow("keys below the joystick range last")
        << codes({KEY_BACK, BTN_SOUTH, BTN_EAST}, {}, {}) << Layout::ByPosition << QByteArray("a:b0,b:b1");
    // SDL 2.26 reads its table of hats past its ends for axes not of a
    // hat: with hats 0 and 1 digital it skips the pedals (tst_evdevpad sees
    // it on the stage), beside a digital hat it may skip axes from
    // ABS_PRESSURE up. Such codes get no mapping, and SDL's own stands.
    QTest::newRow("the pedals beside two digital hats: none")
        << codes({BTN_SOUTH, BTN_EAST},
                 {ABS_X, ABS_Y, ABS_GAS, ABS_BRAKE, ABS_HAT0X, ABS_HAT0Y, ABS_HAT1X, ABS_HAT1Y}, {0, 1})
        << Layout::ByPosition << QByteArray();
    QTest::newRow("the pedals beside one digital hat")
        << codes({BTN_SOUTH}, {ABS_X, ABS_GAS, ABS_HAT0X, ABS_HAT0Y}) << Layout::ByPosition
        << QByteArray("a:b0,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,dpup:h0.1,leftx:a0");
    QTest::newRow("ABS_MISC beside a digital hat: none")
        << codes({BTN_SOUTH}, {ABS_X, ABS_MISC, ABS_HAT0X, ABS_HAT0Y}) << Layout::ByPosition << QByteArray();
    QTest::newRow("ABS_MISC without a digital hat")
        << codes({BTN_SOUTH}, {ABS_X, ABS_MISC}, {}) << Layout::ByPosition << QByteArray("a:b0,leftx:a0");
    QTest::newRow("no bottom button: not a pad")
        << codes({BTN_TRIGGER, BTN_THUMB}, {ABS_X, ABS_Y}, {}) << Layout::ByPosition << QByteArray();
}

void KernelPadMappingTest::mappingIsSdlsForTheDriversCodes()
{
    QFETCH(KernelPadMapping::Codes, codes);
    QFETCH(Layout, layout);
    QFETCH(QByteArray, expected);
    QCOMPARE(fields(KernelPadMapping::mapping(codes, layout)), fields(expected));
}

void KernelPadMappingTest::driverIsFoundBehindTheNode_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<QByteArray>("driver");
    QTest::newRow("a HID pad") << QByteArray("/dev/input/event3") << QByteArray("playstation");
    QTest::newRow("a USB interface's") << QByteArray("/dev/input/event4") << QByteArray("xpad");
    QTest::newRow("uinput's: no parent") << QByteArray("/dev/input/event5") << QByteArray();
    QTest::newRow("not an event node") << QByteArray("/dev/hidraw0") << QByteArray();
    QTest::newRow("a path out of the folder") << QByteArray("/dev/input/../input/event3") << QByteArray();
}

void KernelPadMappingTest::driverIsFoundBehindTheNode()
{
    QFETCH(QByteArray, node);
    QFETCH(QByteArray, driver);
    // sysfs as the kernel lays it out: class/input/eventN/device is the
    // input device, whose device is what a driver is bound to.
    QTemporaryDir sys;
    QVERIFY(sys.isValid());
    const QDir root(sys.path());
    const auto bound = [&](const QString &event, const QString &parent, const QString &bus,
                           const QString &name) {
        const QString input = u"devices/%1/input/%2"_s.arg(parent, event);
        return root.mkpath(input) && root.mkpath(u"bus/%1/drivers/%2"_s.arg(bus, name))
               && root.mkpath(u"class/input/%1"_s.arg(event))
               && QFile::link(root.filePath(input), root.filePath(u"class/input/%1/device"_s.arg(event)))
               && QFile::link(root.filePath(u"devices/"_s + parent), root.filePath(input + u"/device"_s))
               && QFile::link(root.filePath(u"bus/%1/drivers/%2"_s.arg(bus, name)),
                              root.filePath(u"devices/%1/driver"_s.arg(parent)));
    };
    QVERIFY(bound(u"event3"_s, u"0003:054C:0CE6.0001"_s, u"hid"_s, u"playstation"_s));
    QVERIFY(bound(u"event4"_s, u"1-1:1.0"_s, u"usb"_s, u"xpad"_s));
    QVERIFY(root.mkpath(u"devices/virtual/input/input9/event5"_s) && root.mkpath(u"class/input/event5"_s));
    QVERIFY(QFile::link(root.filePath(u"devices/virtual/input/input9"_s),
                        root.filePath(u"class/input/event5/device"_s)));
    QCOMPARE(KernelPadMapping::driverOf(node, QFile::encodeName(sys.path())), driver);
}

// Every driver in the table lays its pads out one way or the other, and
// none is named twice.
void KernelPadMappingTest::everyDriverHasALayout()
{
    QSet<QByteArray> names;
    for (const KernelPadMapping::Driver &driver : KernelPadMapping::kDrivers) {
        const QByteArray name(driver.name.data(), qsizetype(driver.name.size()));
        QVERIFY(KernelPadMapping::layoutOf(name) == driver.layout);
        QVERIFY2(!names.contains(name), name.constData());
        names.insert(name);
    }
    QVERIFY(!KernelPadMapping::layoutOf("hid-generic"));
}

QTEST_GUILESS_MAIN(KernelPadMappingTest)
#include "tst_kernelpadmapping.moc"
