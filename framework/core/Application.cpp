// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Application.h"

namespace framework {

Application::~Application() = default;

void Application::setMenuBar(std::shared_ptr<MenuBar> menuBar)
{
    m_menuBar = std::move(menuBar);
}

bool Application::UnhandledException(const RuntimeException & /*error*/)
{
    return false;
}

} // namespace framework
