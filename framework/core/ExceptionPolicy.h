// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace framework {

class Application;

// Runs a routine on the application's behalf (an event handler, a menu
// command) so that no exception ever crosses Qt's event loop:
//  - EndException and ThreadEndException are dropped silently;
//  - any other RuntimeException goes to the application's UnhandledException
//    and, unless that handles it, to the default report; the loop goes on;
//  - anything else is fatal: it is carried out of the event loop, which ends,
//    and Runtime::runEventLoop() rethrows it (takeCarried()).
class ExceptionPolicy
{
public:
    static void invoke(const std::function<void()> &routine) noexcept;

    // The application object that sees reportable exceptions first; the
    // runtime registers it and releases it at exit.
    static void setApplication(std::shared_ptr<Application> application);
    static Application *application();

    // Stores a fatal exception (the first one) and ends every running event
    // loop; takeCarried() hands it over once.
    static void carryOut(std::exception_ptr error);
    static std::exception_ptr takeCarried();

private:
    struct State
    {
        std::shared_ptr<Application> application;
        std::exception_ptr carried;
    };
    static State &state();
};

} // namespace framework
