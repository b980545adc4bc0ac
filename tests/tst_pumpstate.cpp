// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// When the pads' pump runs: one mode from the facts that drive it and the
// burst under way, as the table it is; and the burst and the pass, the
// pump's own state, through their transitions.
#include "framework/gamepad/PumpState.h"

#include <QTest>

using framework::PumpState;
using Mode = PumpState::Mode;

Q_DECLARE_METATYPE(PumpState::Mode)

class PumpStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modeFollowsTheFacts_data();
    void modeFollowsTheFacts();
    void aBurstCountsDownAndStartsAgain();
    void aPassIsSeenUntilItEnds();
};

void PumpStateTest::modeFollowsTheFacts_data()
{
    QTest::addColumn<bool>("sdl");
    QTest::addColumn<bool>("active");
    QTest::addColumn<int>("padsWithoutWaker");
    QTest::addColumn<bool>("watched"); // the hot-plug watch
    QTest::addColumn<int>("burstLeft");
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("interval");
    const int burst = PumpState::kBurstPumps;

    QTest::newRow("before SDL") << false << true << 0 << true << 0 << Mode::Off << 0;
    QTest::newRow("SDL stopped in a burst, a pad without a waker")
        << false << true << 1 << false << burst << Mode::Off << 0;
    QTest::newRow("started inactive") << true << false << 0 << true << 0 << Mode::Asleep << 0;
    QTest::newRow("inactive, a pad without a waker, in a burst")
        << true << false << 1 << false << burst << Mode::Asleep << 0;
    QTest::newRow("every source watched") << true << true << 0 << true << 0 << Mode::Waiting << 0;
    QTest::newRow("a device came") << true << true << 0 << true << burst << Mode::Bursting
                                   << PumpState::kBurstIntervalMs;
    QTest::newRow("one pump before the burst's end")
        << true << true << 0 << true << 1 << Mode::Bursting << PumpState::kBurstIntervalMs;
    QTest::newRow("a pad without a waker, in a burst")
        << true << true << 1 << true << burst << Mode::Polling << PumpState::kFrameIntervalMs;
    QTest::newRow("a pad without a waker, nothing watched")
        << true << true << 1 << false << 0 << Mode::Polling << PumpState::kFrameIntervalMs;
    QTest::newRow("active again, a pad without a waker")
        << true << true << 1 << true << 0 << Mode::Polling << PumpState::kFrameIntervalMs;
    QTest::newRow("nothing watches for devices")
        << true << true << 0 << false << 0 << Mode::Looking << PumpState::kLookIntervalMs;
    QTest::newRow("nothing watches, in a burst")
        << true << true << 0 << false << burst << Mode::Bursting << PumpState::kBurstIntervalMs;
}

void PumpStateTest::modeFollowsTheFacts()
{
    QFETCH(bool, sdl);
    QFETCH(bool, active);
    QFETCH(int, padsWithoutWaker);
    QFETCH(bool, watched);
    QFETCH(int, burstLeft);
    QFETCH(Mode, mode);
    QFETCH(int, interval);
    const Mode made = PumpState::modeOf({sdl, active, padsWithoutWaker, watched}, burstLeft);
    QCOMPARE(made, mode);
    QCOMPARE(PumpState::intervalOf(made), interval);
}

// A device's coming starts a burst of pumps, each pump counts it down, a
// second device starts it again, and it ends with SDL.
void PumpStateTest::aBurstCountsDownAndStartsAgain()
{
    PumpState state;
    const auto pumps = [&state](int count) {
        for (int i = 0; i < count; ++i) {
            state.passBegins(PumpState::Pass::Delivering);
            state.passEnds();
        }
    };
    QCOMPARE(state.burstLeft(), 0);
    pumps(3);
    QCOMPARE(state.burstLeft(), 0); // never below nothing
    state.devicesChanged();
    QCOMPARE(state.burstLeft(), PumpState::kBurstPumps);
    pumps(10);
    state.devicesChanged();
    pumps(PumpState::kBurstPumps - 1);
    QCOMPARE(state.burstLeft(), 1);
    pumps(1);
    QCOMPARE(state.burstLeft(), 0);
    state.devicesChanged();
    state.stopped(); // SDL stopped: started again, it has no burst left
    QCOMPARE(state.burstLeft(), 0);
}

// SDL's event watch, on whichever thread made the event, asks whether a
// pump is under way: it is from its beginning to its end, whatever it does
// with the events.
void PumpStateTest::aPassIsSeenUntilItEnds()
{
    PumpState state;
    QCOMPARE(state.pass(), PumpState::Pass::None);
    state.passBegins(PumpState::Pass::Discarding);
    QCOMPARE(state.pass(), PumpState::Pass::Discarding);
    state.passEnds();
    QCOMPARE(state.pass(), PumpState::Pass::None);
}

QTEST_GUILESS_MAIN(PumpStateTest)
#include "tst_pumpstate.moc"
