// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>

namespace framework {

// What drives the pads' pump, read as one mode and changed only through the
// transitions below; the pump's timer follows interval().
//
//   Off       no SDL: nothing pumps.
//   Asleep    another program is active: nothing pumps, the wakers sleep.
//   Waiting   everything that can happen has a waker: pumped when one fires.
//   Bursting  a device came, went or was given access: pumped kBurstPumps
//             times, as SDL opens and closes pads over a few pumps.
//   Polling   a pad has no waker (SDL's virtual pads, a pad read through
//             hidraw): pumped once a frame.
//   Looking   nothing watches for devices (no inotify): pumped once a
//             second for pads plugged in.
//
// A waker added later is one more fact for mode(); nothing else reads the
// flags.
class PumpState
{
public:
    enum class Mode { Off, Asleep, Waiting, Bursting, Polling, Looking };
    // What a pump under way does with the events it reads.
    enum class Pass { None, Delivering, Discarding };

    static constexpr int kLookIntervalMs = 1000;
    static constexpr int kFrameIntervalMs = 17; // at most 60 a second
    static constexpr int kBurstIntervalMs = 50;
    static constexpr int kBurstPumps = 20;

    // SDL started, with the application active or not; stopped.
    void started(bool active);
    void stopped();
    // The application became active, or another program did.
    void activated();
    void deactivated();
    // A device came, went or was given access: a burst starts (again).
    void devicesChanged();
    // The wakers as they are now: pads without one, the hot-plug watch.
    void wakersAre(int padsWithoutWaker, bool hotPlugWatched);
    // A pump begins, and ends (a burst counts down by one).
    void passBegins(Pass pass);
    void passEnds();

    Mode mode() const;
    // The pump timer's interval in this mode; 0: no timer.
    int interval() const;
    bool active() const { return m_sdl && m_active; }
    // From any thread: SDL calls its event watch on whichever thread made
    // the event.
    Pass pass() const { return m_pass.load(); }

private:
    bool m_sdl = false;
    bool m_active = false;
    int m_burstLeft = 0;
    int m_padsWithoutWaker = 0;
    bool m_hotPlugWatched = false;
    std::atomic<Pass> m_pass = Pass::None;
};

} // namespace framework
