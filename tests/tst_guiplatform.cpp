// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Which platform the GUI starts on, and the line a user sees when none can
// start. The real failures are run from outside (e2e/no_display.sh).
#include "framework/runtime/GuiPlatform.h"

#include <QTest>

using namespace Qt::StringLiterals;
using framework::GuiPlatform;

// Registers the struct with Qt's meta-type system, through which QTest stores a row's cells and
// QFETCH reads them back by type.
Q_DECLARE_METATYPE(GuiPlatform::Environment)

class GuiPlatformTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its _data twin by name and runs it once per row, so rename both
    // together.
    void preferred_data();
    void preferred();
    void unavailableMessage_data();
    void unavailableMessage();
};

void GuiPlatformTest::preferred_data()
{
    QTest::addColumn<GuiPlatform::Environment>("environment");
    QTest::addColumn<QByteArray>("expected");

    // Fields are positional: QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY. An empty result means that
    // no platform is preferred.
    QTest::newRow("X11 session") << GuiPlatform::Environment{{}, ":0", {}} << QByteArray();
    QTest::newRow("Wayland session with XWayland")
        << GuiPlatform::Environment{{}, ":0", "wayland-0"} << QByteArray();
    QTest::newRow("Wayland only") << GuiPlatform::Environment{{}, {}, "wayland-0"} << "wayland"_ba;
    // Differs from the row above only in "xcb", which turns the expected "wayland" into an empty
    // result.
    QTest::newRow("platform named by the user wins")
        << GuiPlatform::Environment{"xcb", {}, "wayland-0"} << QByteArray();
    QTest::newRow("no session") << GuiPlatform::Environment{} << QByteArray();
}

void GuiPlatformTest::preferred()
{
    QFETCH(GuiPlatform::Environment, environment);
    QFETCH(QByteArray, expected);
    QCOMPARE(GuiPlatform::preferred(environment), expected);
}

void GuiPlatformTest::unavailableMessage_data()
{
    QTest::addColumn<GuiPlatform::Environment>("environment");
    QTest::addColumn<QString>("cause");

    QTest::newRow("no session")
        << GuiPlatform::Environment{}
        << u"no X11 or Wayland session found (DISPLAY and WAYLAND_DISPLAY are unset)"_s;
    QTest::newRow("X11 display gone") << GuiPlatform::Environment{{}, ":99", {}}
                                      << u"the X11 display \":99\" does not answer (DISPLAY=:99)"_s;
    QTest::newRow("Wayland socket missing")
        << GuiPlatform::Environment{{}, {}, "gone"} << u"the Wayland display \"gone\" cannot be reached"_s;
    // DISPLAY is set as well, so this row pins the order of blame: the named plugin comes before
    // the X11 display.
    QTest::newRow("plugin that cannot load")
        << GuiPlatform::Environment{"nosuch", ":0", {}}
        << u"the Qt platform plugin \"nosuch\" could not be started (QT_QPA_PLATFORM=nosuch)"_s;
}

void GuiPlatformTest::unavailableMessage()
{
    QFETCH(GuiPlatform::Environment, environment);
    QFETCH(QString, cause);
    const QString line = GuiPlatform::unavailableMessage(u"someapp"_s, environment);
    // Only the start is compared, so text may follow the cause.
    QVERIFY2(line.startsWith(u"someapp: cannot open a display: "_s + cause), qPrintable(line));
    QVERIFY2(!line.contains(u'\n'), qPrintable(line));
    // Leaving out the first letter catches both "Reinstall" and "reinstall", since contains() is
    // case-sensitive by default.
    QVERIFY2(!line.contains(u"einstall"_s), qPrintable(line));
}

// Creates a QCoreApplication, so these tests need no display themselves.
QTEST_GUILESS_MAIN(GuiPlatformTest)
#include "tst_guiplatform.moc"
