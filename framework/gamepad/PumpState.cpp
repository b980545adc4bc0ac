// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PumpState.h"

namespace framework {

void PumpState::started(bool active)
{
    m_sdl = true;
    m_active = active;
}

void PumpState::stopped()
{
    m_sdl = false;
    m_burstLeft = 0;
    m_padsWithoutWaker = 0;
}

void PumpState::activated()
{
    m_active = true;
}

void PumpState::deactivated()
{
    m_active = false;
}

void PumpState::devicesChanged()
{
    m_burstLeft = kBurstPumps;
}

void PumpState::wakersAre(int padsWithoutWaker, bool hotPlugWatched)
{
    m_padsWithoutWaker = padsWithoutWaker;
    m_hotPlugWatched = hotPlugWatched;
}

void PumpState::passBegins(Pass pass)
{
    m_pass = pass;
}

void PumpState::passEnds()
{
    m_pass = Pass::None;
    if (m_burstLeft > 0)
        --m_burstLeft;
}

PumpState::Mode PumpState::mode() const
{
    // The most urgent reason first: a pad without a waker is read once a
    // frame whatever else holds.
    if (!m_sdl)
        return Mode::Off;
    if (!m_active)
        return Mode::Asleep;
    if (m_padsWithoutWaker > 0)
        return Mode::Polling;
    if (m_burstLeft > 0)
        return Mode::Bursting;
    if (!m_hotPlugWatched)
        return Mode::Looking;
    return Mode::Waiting;
}

int PumpState::interval() const
{
    switch (mode()) {
    case Mode::Polling:
        return kFrameIntervalMs;
    case Mode::Bursting:
        return kBurstIntervalMs;
    case Mode::Looking:
        return kLookIntervalMs;
    case Mode::Off:
    case Mode::Asleep:
    case Mode::Waiting:
        break;
    }
    return 0;
}

} // namespace framework
