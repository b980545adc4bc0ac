// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QFile>
#include <QSocketNotifier>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

// How often this process wakes while its event loop idles: its voluntary
// context switches over every thread, less the pages read in from disk,
// with what the loop handled meanwhile for a failure's message.
namespace idle {

// Sleeps ended, over every thread of this process.
inline long processSwitches()
{
    long total = 0;
    for (const QString &task :
         QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(QStringLiteral("/proc/self/task/%1/status").arg(task));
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
inline long processMajorFaults()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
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
        return QStringLiteral("%1 sleeps ended, %2 of them pages read in; handled: %3")
            .arg(switches)
            .arg(pagesRead)
            .arg(woken.isEmpty() ? QStringLiteral("nothing") : woken.join(QStringLiteral(", ")));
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
            *m_seen << QStringLiteral("%1 ms: event %2 to %3")
                           .arg(m_clock.elapsed())
                           .arg(int(type))
                           .arg(QString::fromLatin1(receiver->metaObject()->className()));
        return false;
    }

private:
    QStringList *m_seen;
    QElapsedTimer m_clock;
};

// Where the alarm's handler says the time is up.
inline int alarmWriteEnd = -1;
inline void alarmed(int)
{
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(alarmWriteEnd, &byte, 1);
}

// The wakeups while the event loop idles for the given time, less the one
// that ends it. A kernel timer ends it, not a Qt timer: a Qt timer may end
// a sleep a little early and sleep again for the rest. Its signal goes to
// this thread: sent to the process, it could wake another thread first.
inline Wakeups wakeupsOver(int seconds)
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
        QCoreApplication::instance()->installEventFilter(&spy);
        const long switches = processSwitches();
        const long faults = processMajorFaults();
        ::timer_settime(timer, 0, &after, nullptr);
        loop.exec();
        wakeups.switches = processSwitches() - switches - 1;
        wakeups.pagesRead = processMajorFaults() - faults;
        QCoreApplication::instance()->removeEventFilter(&spy);
        if (!wakeups.woken.isEmpty())
            wakeups.woken.removeLast(); // the timer's own
    }
    ::timer_delete(timer);
    ::sigaction(SIGALRM, &before, nullptr);
    ::close(ends[0]);
    ::close(ends[1]);
    return wakeups;
}

} // namespace idle
