// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ExceptionPolicy.h"

#include "Application.h"
#include "DefaultReport.h"
#include "RuntimeException.h"

#include <QCoreApplication>

#include <utility>

namespace framework {

void ExceptionPolicy::invoke(const std::function<void()> &routine) noexcept
{
    try {
        try {
            routine();
        } catch (const EndException &) {
        } catch (const ThreadEndException &) {
        } catch (const RuntimeException &error) {
            Application *handler = application();
            if (!handler || !handler->UnhandledException(error))
                DefaultReport::show(std::current_exception());
        }
    } catch (...) {
        carryOut(std::current_exception());
    }
}

ExceptionPolicy::State &ExceptionPolicy::state()
{
    static State s;
    return s;
}

void ExceptionPolicy::setApplication(std::shared_ptr<Application> application)
{
    state().application = std::move(application);
}

Application *ExceptionPolicy::application()
{
    return state().application.get();
}

void ExceptionPolicy::carryOut(std::exception_ptr error)
{
    if (!state().carried)
        state().carried = std::move(error);
    // Ends every running event loop. The code is no status: the runtime
    // decides that when it rethrows what is carried.
    QCoreApplication::exit();
}

std::exception_ptr ExceptionPolicy::takeCarried()
{
    return std::exchange(state().carried, nullptr);
}

} // namespace framework
