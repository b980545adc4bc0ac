// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "OpenWindow.h"

#include "app/GamepadSupport.h"
#include "framework/gamepad/SdlGamepads.h"
#include "framework/runtime/Runtime.h"

#include <QTest>

#include <memory>

// The program as a player has it: its runtime, its window shown and active,
// and the gamepad support with the system's own wakers, as the tests on the
// real-kernel stage and on a real X display drive it. Closed in that order,
// the window before the runtime.
class PlayerWindow
{
public:
    ~PlayerWindow() { close(); }

    // Empty once the window is active and SDL has started; else what did not.
    QString open()
    {
        m_runtime = std::make_unique<framework::Runtime>(nullptr);
        m_window = std::make_unique<OpenWindow>();
        window().show();
        window().activateWindow(); // no window manager on the stage
        if (!QTest::qWaitForWindowActive(m_window->get()))
            return QStringLiteral("the window did not become active");
        m_support = new padbinder::GamepadSupport(window());
        return m_support->pads() ? QString() : QStringLiteral("SDL2 did not start");
    }
    void close()
    {
        m_window.reset();
        m_runtime.reset();
    }

    padbinder::Window1 &window() const { return *m_window->get(); }
    framework::SdlGamepads &pads() const { return *m_support->pads(); }

private:
    std::unique_ptr<framework::Runtime> m_runtime;
    std::unique_ptr<OpenWindow> m_window;
    padbinder::GamepadSupport *m_support = nullptr; // the window's child
};
