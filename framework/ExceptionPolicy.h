// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

namespace framework {

// Runs a routine on the application's behalf (an event handler, a menu
// command) so that no exception ever crosses Qt's event loop:
//  - EndException and ThreadEndException are dropped silently;
//  - any other RuntimeException goes to the application's UnhandledException
//    and, unless that handles it, to the default report; the loop goes on;
//  - anything else is fatal: it is carried out of the event loop, which ends,
//    and Runtime::runEventLoop() rethrows it.
class ExceptionPolicy
{
public:
    static void invoke(const std::function<void()> &routine) noexcept;
};

} // namespace framework
