// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <atomic>

namespace framework {

// What drives the pads' pump, read as one mode. The mode is a function of
// facts that live elsewhere (SdlGamepads knows whether SDL is up, the
// application's state as last told, its pads and its hot-plug watch) and
// of the one state the pump keeps itself, the burst under way:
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

    // The facts, as their owner reads them now.
    struct Facts
    {
        bool sdl = false;    // SDL started
        bool active = false; // the application active
        int padsWithoutWaker = 0;
        bool hotPlugWatched = false;
    };
    // The mode those facts and a burst with that many pumps left make, the
    // most urgent reason first; and the pump timer's interval in a mode
    // (0: no timer).
    static Mode modeOf(const Facts &facts, int burstLeft);
    static int intervalOf(Mode mode);

    // A device came, went or was given access: a burst starts (again).
    void devicesChanged();
    // SDL stopped: no burst goes on.
    void stopped();
    // A pump begins, and ends (a burst counts down by one).
    void passBegins(Pass pass);
    void passEnds();

    int burstLeft() const { return m_burstLeft; }
    // From any thread: SDL calls its event watch on whichever thread made
    // the event.
    Pass pass() const { return m_pass.load(); }

private:
    int m_burstLeft = 0;
    std::atomic<Pass> m_pass = Pass::None;
};

} // namespace framework
