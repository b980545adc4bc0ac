// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// When the pads' pump runs: one mode from everything that drives it, walked
// through the transitions in the order the pads meet them.
#include "framework/gamepad/PumpState.h"

#include <QTest>

using namespace Qt::StringLiterals;
using framework::PumpState;
using Mode = PumpState::Mode;

Q_DECLARE_METATYPE(PumpState::Mode)

class PumpStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modeFollowsTheTransitions_data();
    void modeFollowsTheTransitions();
    void aPassIsSeenUntilItEnds();
};

namespace {

// Applies "start active", "start inactive", "stop", "activate",
// "deactivate", "devices" (came or went), "wakers N watched|unwatched" (N
// pads without one; the hot-plug watch), "pumps N".
void apply(PumpState &state, const QString &step)
{
    const QStringList words = step.split(u' ');
    const QString &verb = words.first();
    if (verb == u"start")
        state.started(words.value(1) == u"active");
    else if (verb == u"stop")
        state.stopped();
    else if (verb == u"activate")
        state.activated();
    else if (verb == u"deactivate")
        state.deactivated();
    else if (verb == u"devices")
        state.devicesChanged();
    else if (verb == u"wakers")
        state.wakersAre(words.value(1).toInt(), words.value(2) == u"watched");
    else if (verb == u"pumps")
        for (int i = 0; i < words.value(1).toInt(); ++i) {
            state.passBegins(PumpState::Pass::Delivering);
            state.passEnds();
        }
    else
        QFAIL(qPrintable(u"no such step: "_s + step));
}

} // namespace

void PumpStateTest::modeFollowsTheTransitions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("interval");
    const QString burst = u"pumps %1"_s.arg(PumpState::kBurstPumps);
    const QString burstButOne = u"pumps %1"_s.arg(PumpState::kBurstPumps - 1);

    QTest::newRow("before SDL") << QStringList{} << Mode::Off << 0;
    QTest::newRow("started inactive")
        << QStringList{u"start inactive"_s, u"wakers 0 watched"_s} << Mode::Asleep << 0;
    QTest::newRow("every source watched")
        << QStringList{u"start active"_s, u"wakers 0 watched"_s} << Mode::Waiting << 0;
    QTest::newRow("a device came") << QStringList{u"start active"_s, u"wakers 0 watched"_s, u"devices"_s}
                                   << Mode::Bursting << PumpState::kBurstIntervalMs;
    QTest::newRow("one pump before the burst's end")
        << QStringList{u"start active"_s, u"wakers 0 watched"_s, u"devices"_s, burstButOne} << Mode::Bursting
        << PumpState::kBurstIntervalMs;
    QTest::newRow("the burst ended") << QStringList{u"start active"_s, u"wakers 0 watched"_s, u"devices"_s,
                                                    burst}
                                     << Mode::Waiting << 0;
    QTest::newRow("a second device restarts the burst")
        << QStringList{u"start active"_s, u"wakers 0 watched"_s, u"devices"_s,
                       u"pumps 10"_s,     u"devices"_s,          burstButOne}
        << Mode::Bursting << PumpState::kBurstIntervalMs;
    QTest::newRow("a pad without a waker, in a burst")
        << QStringList{u"start active"_s, u"wakers 1 watched"_s, u"devices"_s} << Mode::Polling
        << PumpState::kFrameIntervalMs;
    QTest::newRow("a pad without a waker, nothing watched")
        << QStringList{u"start active"_s, u"wakers 1 unwatched"_s} << Mode::Polling
        << PumpState::kFrameIntervalMs;
    QTest::newRow("nothing watches for devices") << QStringList{u"start active"_s, u"wakers 0 unwatched"_s}
                                                 << Mode::Looking << PumpState::kLookIntervalMs;
    QTest::newRow("inactive, a pad without a waker")
        << QStringList{u"start active"_s, u"wakers 1 unwatched"_s, u"devices"_s, u"deactivate"_s}
        << Mode::Asleep << 0;
    QTest::newRow("active again") << QStringList{u"start active"_s, u"wakers 1 watched"_s, u"deactivate"_s,
                                                 u"activate"_s}
                                  << Mode::Polling << PumpState::kFrameIntervalMs;
    QTest::newRow("SDL stopped") << QStringList{u"start active"_s, u"wakers 1 unwatched"_s, u"devices"_s,
                                                u"stop"_s}
                                 << Mode::Off << 0;
    QTest::newRow("started again after a stop: no burst left")
        << QStringList{u"start active"_s, u"devices"_s, u"stop"_s, u"start active"_s, u"wakers 0 watched"_s}
        << Mode::Waiting << 0;
}

void PumpStateTest::modeFollowsTheTransitions()
{
    QFETCH(QStringList, steps);
    QFETCH(Mode, mode);
    QFETCH(int, interval);
    PumpState state;
    for (const QString &step : steps)
        apply(state, step);
    QCOMPARE(state.mode(), mode);
    QCOMPARE(state.interval(), interval);
}

// SDL's event watch, on whichever thread made the event, asks whether a
// pump is under way: it is from its beginning to its end, whatever it does
// with the events.
void PumpStateTest::aPassIsSeenUntilItEnds()
{
    PumpState state;
    state.started(true);
    QCOMPARE(state.pass(), PumpState::Pass::None);
    state.passBegins(PumpState::Pass::Discarding);
    QCOMPARE(state.pass(), PumpState::Pass::Discarding);
    state.passEnds();
    QCOMPARE(state.pass(), PumpState::Pass::None);
}

QTEST_GUILESS_MAIN(PumpStateTest)
#include "tst_pumpstate.moc"
