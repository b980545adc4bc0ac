// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/gamepad/SdlGamepads.h"

#include <QObject>
#include <QPointer>

namespace padbinder {

class Window1;

// The gamepads driving Window1: Back and a control finds its drop-down,
// the d-pad moves, A picks, Start submits (framework::GamepadNavigator says
// how). Lives as the window's child, so the pads close and SDL shuts down
// with it.
class GamepadSupport : public QObject
{
    Q_OBJECT

public:
    static constexpr int kStartDelayMs = 100; // after the first frame

    // Loads SDL2 and wires the pads to the window now. What wakes the pads'
    // pump is the system's unless a benchmark stands in for it.
    explicit GamepadSupport(Window1 &window,
                            framework::SdlGamepads::Wakers wakers = framework::SdlGamepads::Wakers::system());

    // Makes the window's GamepadSupport once its first frame is on screen,
    // so that the player sees the window no later for SDL2 (about 16 M
    // instructions to load and start).
    static void startAfterFirstFrame(Window1 &window);

    // The pads; none when SDL2 is missing or did not start.
    framework::SdlGamepads *pads() const { return m_pads; }

private:
    QPointer<Window1> m_window;
    framework::SdlGamepads *m_pads = nullptr;
};

} // namespace padbinder
