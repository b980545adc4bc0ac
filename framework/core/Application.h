// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <memory>

namespace framework {

class MenuBar;
class RuntimeException;

// Base of the program's application object. Registered once with the Runtime,
// which keeps it alive until runtime exit.
class Application
{
public:
    Application() = default;
    virtual ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    void setMenuBar(std::shared_ptr<MenuBar> menuBar);
    const std::shared_ptr<MenuBar> &menuBar() const { return m_menuBar; }

    // Called by the exception policy for a reportable exception; returning
    // true means the application handled it. The base handles nothing.
    virtual bool UnhandledException(const RuntimeException &error);

private:
    std::shared_ptr<MenuBar> m_menuBar;
};

} // namespace framework
