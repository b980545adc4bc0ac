// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

namespace framework {
class GamepadNavigator;
class SdlGamepads;
} // namespace framework

namespace padbinder {

class Window1;

// The gamepads driving the window: a press finds its drop-down, the d-pad
// moves, A picks, Start submits (framework::GamepadNavigator says how).
// Lives as the window's child, so the pads close and SDL shuts down with it.
class GamepadSupport : public QObject
{
    Q_OBJECT

public:
    enum class Start { Now, AfterFirstFrame };
    static constexpr int kStartDelayMs = 100; // after the first frame

    // AfterFirstFrame loads SDL2 only once the window has painted its first
    // frame, so that the player sees the window no later for it.
    GamepadSupport(Window1 &window, Start when);

    // The pads, once started.
    framework::SdlGamepads &pads() const { return *m_pads; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start();

    framework::SdlGamepads *m_pads = nullptr;
    framework::GamepadNavigator *m_navigator = nullptr;
};

} // namespace padbinder
