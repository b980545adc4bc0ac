// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/SingleInstances.h"
#include "window/Window1.h"

#include <QPointer>

// The program's window for one scope, opened through its single-instance
// accessor. Like everyone outside Qt, it only watches the window (Qt owns
// it); at the end of the scope it closes the program's windows for good, as
// the runtime does at exit.
class OpenWindow
{
public:
    OpenWindow()
        : m_window(padbinder::instance::Window1())
    { }
    ~OpenWindow() { framework::Window::closeAll(); }
    OpenWindow(const OpenWindow &) = delete;
    OpenWindow &operator=(const OpenWindow &) = delete;

    padbinder::Window1 *get() const { return m_window.data(); }
    padbinder::Window1 *operator->() const { return m_window.data(); }

private:
    QPointer<padbinder::Window1> m_window;
};
