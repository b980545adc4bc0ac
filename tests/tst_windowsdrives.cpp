// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The removable drives the save dialog lists on Windows: those the system
// names, as folders, and Windows' news of a device that came heard.
#include "framework/core/Platform.h"
#include "framework/savedialog/RemovableVolumes.h"

#include <QSignalSpy>
#include <QTest>

#include <windows.h>

#include <dbt.h>

using namespace Qt::StringLiterals;
using framework::Platform;
using framework::RemovableVolumes;

class WindowsDrivesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void volumesAreTheRemovableDrives();
    void aDeviceThatCameIsHeard_data();
    void aDeviceThatCameIsHeard();
};

void WindowsDrivesTest::volumesAreTheRemovableDrives()
{
    const Platform::StandIn drives([](Platform &services) {
        services.removableDrives = [] { return QStringList{u"E:/"_s, u"G:/"_s}; };
    });
    const RemovableVolumes volumes;
    QCOMPARE(volumes.urls(), (QList<QUrl>{QUrl::fromLocalFile(u"E:/"_s), QUrl::fromLocalFile(u"G:/"_s)}));
    QVERIFY(volumes.roots().isEmpty());
}

void WindowsDrivesTest::aDeviceThatCameIsHeard_data()
{
    QTest::addColumn<unsigned>("what");
    QTest::addColumn<int>("heard");
    QTest::newRow("a device came") << unsigned(DBT_DEVICEARRIVAL) << 1;
    QTest::newRow("a device went") << unsigned(DBT_DEVICEREMOVECOMPLETE) << 1;
    QTest::newRow("a device asked whether it may go") << unsigned(DBT_DEVICEQUERYREMOVE) << 0;
}

void WindowsDrivesTest::aDeviceThatCameIsHeard()
{
    QFETCH(unsigned, what);
    QFETCH(int, heard);
    const RemovableVolumes volumes;
    QSignalSpy changed(&volumes, &RemovableVolumes::changed);
    // The watch's window, as Windows finds it to tell it.
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, L"DeviceChangeWatch", nullptr);
    QVERIFY(window);
    SendMessageW(window, WM_DEVICECHANGE, what, 0);
    QCOMPARE(changed.size(), heard); // told while the message is handled
}

QTEST_GUILESS_MAIN(WindowsDrivesTest)
#include "tst_windowsdrives.moc"
