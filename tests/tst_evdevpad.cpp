// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The program's pad support against a real evdev pad (uinput, as the xpad
// driver presents a wired Xbox 360 pad) on a real kernel, with the
// system's own wakers: the pad's node and the inotify watch on /dev/input.
// What the virtual pads of tst_gamepad cannot show: that nothing is polled
// (the process does not wake while nothing happens), that a pad plugged in
// or given access later is found through the watch, and that a pad pulled
// and plugged in again still drives the window. Needs /dev/uinput: the
// real-kernel stage runs it as root (tests/kernel/pads.sh); elsewhere it
// skips.
#include "app/GamepadSupport.h"
#include "framework/controls/PopupMenu.h"
#include "framework/gamepad/SdlGamepads.h"
#include "framework/runtime/Runtime.h"

#include "OpenWindow.h"
#include "UinputPad.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QPixmapCache>
#include <QSocketNotifier>
#include <QTest>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kQuietSeconds = 10;

// Sleeps ended, over every thread of this process.
long processSwitches()
{
    long total = 0;
    for (const QString &task : QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(u"/proc/self/task/%1/status"_s.arg(task));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:"))
                total += line.mid(24).trimmed().toLong();
    }
    return total;
}

// Pages of code or data read in from disk: each is a sleep too, the
// system's and not a wakeup of the program (the stage's disk is a slow
// virtual one, read as the code is first run).
long processMajorFaults()
{
    QFile stat(u"/proc/self/stat"_s);
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // After the name in parentheses: state is the 3rd field, majflt the 12th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 9 ? fields.at(9).toLong() : 0;
}

struct Wakeups
{
    long switches = 0;
    long pagesRead = 0;
    QStringList woken; // what the event loop handled meanwhile
    long count() const { return switches - pagesRead; }
    QString seen() const
    {
        return u"%1 sleeps ended, %2 of them pages read in; handled: %3"_s.arg(switches).arg(pagesRead).arg(
            woken.isEmpty() ? u"nothing"_s : woken.join(u", "_s));
    }
};

// Notes the timers, descriptors and queued calls the event loop hands out:
// what woke it, for a failure's message.
class WakeSpy : public QObject
{
public:
    explicit WakeSpy(QStringList *seen)
        : m_seen(seen)
    {
        m_clock.start();
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const auto type = event->type();
        if (type == QEvent::Timer || type == QEvent::SockAct || type == QEvent::MetaCall)
            *m_seen << u"%1 ms: event %2 to %3"_s.arg(m_clock.elapsed())
                           .arg(int(type))
                           .arg(QString::fromLatin1(receiver->metaObject()->className()));
        return false;
    }

private:
    QStringList *m_seen;
    QElapsedTimer m_clock;
};

// Where the alarm's handler says the time is up.
int alarmWriteEnd = -1;
void alarmed(int)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(alarmWriteEnd, &byte, 1);
}

// The wakeups while the event loop idles for the given time, less the one
// that ends it. A kernel timer ends it, not a Qt timer: a Qt timer may end
// a sleep a little early and sleep again for the rest. Its signal goes to
// this thread: sent to the process, it could wake another thread first.
Wakeups wakeupsOver(int seconds)
{
    sigevent toThisThread = {};
    toThisThread.sigev_notify = SIGEV_THREAD_ID;
    toThisThread.sigev_signo = SIGALRM;
    toThisThread._sigev_un._tid = ::gettid(); // sigev_notify_thread_id, which glibc 2.36 does not name
    timer_t timer = nullptr;
    int ends[2];
    if (::timer_create(CLOCK_MONOTONIC, &toThisThread, &timer) != 0)
        return {-1, 0, {}};
    if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) {
        ::timer_delete(timer);
        return {-1, 0, {}};
    }
    alarmWriteEnd = ends[1];
    struct sigaction action = {};
    struct sigaction before = {};
    action.sa_handler = alarmed;
    ::sigaction(SIGALRM, &action, &before);
    itimerspec after = {};
    after.it_value.tv_sec = seconds;
    Wakeups wakeups;
    {
        QEventLoop loop;
        QSocketNotifier timeIsUp(ends[0], QSocketNotifier::Read);
        QObject::connect(&timeIsUp, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        WakeSpy spy(&wakeups.woken);
        qApp->installEventFilter(&spy);
        const long switches = processSwitches();
        const long faults = processMajorFaults();
        ::timer_settime(timer, 0, &after, nullptr);
        loop.exec();
        wakeups.switches = processSwitches() - switches - 1;
        wakeups.pagesRead = processMajorFaults() - faults;
        qApp->removeEventFilter(&spy);
        if (!wakeups.woken.isEmpty())
            wakeups.woken.removeLast(); // the timer's own
    }
    ::timer_delete(timer);
    ::sigaction(SIGALRM, &before, nullptr);
    ::close(ends[0]);
    ::close(ends[1]);
    return wakeups;
}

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

private:
    framework::SdlGamepads &pads() const { return *m_support->pads(); }
    void plugAndWait();
    void tap(UinputPad::Button button);

    std::unique_ptr<framework::Runtime> m_runtime;
    std::unique_ptr<OpenWindow> m_window;
    padbinder::GamepadSupport *m_support = nullptr;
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
    m_runtime = std::make_unique<framework::Runtime>(nullptr);
    m_window = std::make_unique<OpenWindow>();
    (*m_window)->show();
    (*m_window)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
    m_support = new padbinder::GamepadSupport(*m_window->get());
    QVERIFY2(m_support->pads(), "SDL2 did not start");
}

void EvdevPadTest::cleanupTestCase()
{
    m_pad.unplug();
    m_window.reset();
    m_runtime.reset();
}

void EvdevPadTest::init()
{
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    pads().setApplicationState(Qt::ApplicationActive);
    (*m_window)->findChild<framework::PopupMenu *>(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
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
    const Wakeups wakeups = wakeupsOver(kQuietSeconds);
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
    QTest::qWait(3000);
    QCOMPARE(pads().padCount(), 0);
    QCOMPARE(pads().pumpInterval(), 0);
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
    auto *menu = (*m_window)->findChild<framework::PopupMenu *>(u"PopupMenu5"_s);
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

QTEST_MAIN(EvdevPadTest)
#include "tst_evdevpad.moc"
