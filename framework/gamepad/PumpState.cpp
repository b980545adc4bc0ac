// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PumpState.h"

namespace framework {

PumpState::Mode PumpState::modeOf(const Facts &facts, int burstLeft)
{
    // The most urgent reason first: a pad without a waker is read once a
    // frame whatever else holds.
    if (!facts.sdl)
        return Mode::Off;
    if (!facts.active)
        return Mode::Asleep;
    if (facts.padsWithoutWaker > 0)
        return Mode::Polling;
    if (burstLeft > 0)
        return Mode::Bursting;
    if (!facts.hotPlugWatched)
        return Mode::Looking;
    return Mode::Waiting;
}

int PumpState::intervalOf(Mode mode)
{
    switch (mode) {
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

void PumpState::devicesChanged()
{
    m_burstLeft = kBurstPumps;
}

void PumpState::stopped()
{
    m_burstLeft = 0;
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

} // namespace framework
