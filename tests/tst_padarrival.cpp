// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// A pad is opened whenever it arrives, with no timer running while nothing
// happens. The pads alone, with a pipe standing in for the inotify watch on
// /dev/input (one that never fires here, as when nothing changes there) and
// SDL's virtual pads, which have no node at all: their arrival is SDL's own
// event.
#include "framework/gamepad/DescriptorWaker.h"
#include "framework/gamepad/SdlGamepads.h"

#include "VirtualPad.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <QScopeGuard>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

using namespace Qt::StringLiterals;

class PadArrivalTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void latePadIsOpenedWithNoTimerRunning();
    void padArrivingWhileInactiveIsOpenedOnReturn();
    void inputFolderMadeLateIsWatchedWithNoTimerRunning();
    void systemWatchWakesForEveryChangeOfANode_data();
    void systemWatchWakesForEveryChangeOfANode();

private:
    int m_hotPlugWriteEnd = -1;
    std::unique_ptr<framework::SdlGamepads> m_pads;
};

void PadArrivalTest::initTestCase()
{
    int ends[2];
    QCOMPARE(::pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
    m_hotPlugWriteEnd = ends[1];
    framework::SdlGamepads::Wakers wakers;
    wakers.forHotPlug = [readEnd = ends[0]] { return std::make_unique<framework::DescriptorWaker>(readEnd); };
    m_pads = std::make_unique<framework::SdlGamepads>(nullptr, wakers);
    QVERIFY2(m_pads->start(), "SDL2 did not start");
    m_pads->setApplicationState(Qt::ApplicationActive);
}

void PadArrivalTest::cleanupTestCase()
{
    m_pads.reset();
    ::close(m_hotPlugWriteEnd);
}

void PadArrivalTest::latePadIsOpenedWithNoTimerRunning()
{
    // No pad, the hot-plug watch set and quiet: nothing polls, so however
    // late a pad comes, only its arrival can wake the pads.
    QCOMPARE(m_pads->padCount(), 0);
    QCOMPARE(m_pads->pumpInterval(), 0);
    VirtualPad pad;
    QVERIFY(pad.plugged());
    QTRY_COMPARE_WITH_TIMEOUT(m_pads->padCount(), 1, 1000);
    pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(m_pads->padCount(), 0, 1000);
    QCOMPARE(m_pads->pumpInterval(), 0);
}

void PadArrivalTest::padArrivingWhileInactiveIsOpenedOnReturn()
{
    // Another program is active: its pad's arrival waits, and is not lost.
    m_pads->setApplicationState(Qt::ApplicationInactive);
    VirtualPad pad;
    QVERIFY(pad.plugged());
    QCoreApplication::processEvents();
    QCOMPARE(m_pads->padCount(), 0);
    m_pads->setApplicationState(Qt::ApplicationActive);
    QCOMPARE(m_pads->padCount(), 1);
    pad.unplug();
    QTRY_COMPARE_WITH_TIMEOUT(m_pads->padCount(), 0, 1000);
}

// A system with no /dev/input yet (a container, a bare system): nothing
// polls while it waits, the folder's making is seen, and the devices made
// in it afterwards wake the pads too. A folder of the test's own stands in
// for /dev.
void PadArrivalTest::inputFolderMadeLateIsWatchedWithNoTimerRunning()
{
    m_pads.reset(); // SDL is the process's: one owner at a time
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    framework::SdlGamepads pads(nullptr,
                                framework::SdlGamepads::Wakers::system(QFile::encodeName(devices.path())));
    QVERIFY2(pads.start(), "SDL2 did not start");
    pads.setApplicationState(Qt::ApplicationActive);
    QCOMPARE(pads.pumpInterval(), 0);

    QVERIFY(QDir(devices.path()).mkdir(u"input"_s));
    QTRY_COMPARE_WITH_TIMEOUT(pads.pumpInterval(), framework::PumpState::kBurstIntervalMs, 1000);
    // The burst after the folder came ends, and nothing polls again.
    QTRY_COMPARE_WITH_TIMEOUT(pads.pumpInterval(), 0, 5000);
    QFile node(devices.filePath(u"input/event0"_s));
    QVERIFY(node.open(QIODevice::WriteOnly));
    QTRY_COMPARE_WITH_TIMEOUT(pads.pumpInterval(), framework::PumpState::kBurstIntervalMs, 1000);
    // SDL, started again, still finds a pad made after it.
    QTRY_COMPARE_WITH_TIMEOUT(pads.pumpInterval(), 0, 5000);
    VirtualPad pad;
    QVERIFY(pad.plugged());
    QTRY_COMPARE_WITH_TIMEOUT(pads.padCount(), 1, 1000);
}

QTEST_MAIN(PadArrivalTest)
void PadArrivalTest::systemWatchWakesForEveryChangeOfANode_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a node made") << u"make"_s;
    QTest::newRow("its access given") << u"chmod"_s;
    QTest::newRow("a node renamed into place") << u"rename"_s;
    QTest::newRow("a node gone") << u"remove"_s;
}

void PadArrivalTest::systemWatchWakesForEveryChangeOfANode()
{
    // The system's own watch, on a devices folder of the test's: whatever
    // happens to a pad's node wakes it, access given after it appeared
    // (as udev and a seat's change of hands do) included.
    QFETCH(QString, change);
    QTemporaryDir devices;
    QVERIFY(devices.isValid() && QDir(devices.path()).mkdir(u"input"_s));
    const QString node = devices.filePath(u"input/event7"_s);
    if (change != u"make"_s && change != u"rename"_s)
        QVERIFY(QFile(node).open(QIODevice::WriteOnly));
    const auto wakers = framework::SdlGamepads::Wakers::system(QFile::encodeName(devices.path()));
    const std::unique_ptr<framework::Waker> watch = wakers.forHotPlug();
    QVERIFY(watch);
    QSignalSpy woken(watch.get(), &framework::Waker::woken);
    QVERIFY(watch->drain()); // nothing yet, and still watching

    if (change == u"make"_s)
        QVERIFY(QFile(node).open(QIODevice::WriteOnly));
    else if (change == u"chmod"_s)
        QCOMPARE(::chmod(QFile::encodeName(node).constData(), 0600), 0);
    else if (change == u"rename"_s) {
        QVERIFY(QFile(devices.filePath(u"made"_s)).open(QIODevice::WriteOnly));
        QVERIFY(QFile::rename(devices.filePath(u"made"_s), node));
    } else
        QVERIFY(QFile::remove(node));
    QVERIFY(woken.wait(5000));
    QVERIFY(watch->drain());
}

#include "tst_padarrival.moc"
