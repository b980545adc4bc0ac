// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ExceptionPolicy.h"

#include "Application.h"
#include "DefaultReport.h"
#include "Runtime.h"
#include "RuntimeException.h"

namespace framework {

// Sorts what the routine throws in an inner try, while the outer one takes what no inner handler
// matches and also anything thrown by UnhandledException itself.
void ExceptionPolicy::invoke(const std::function<void()> &routine) noexcept
{
    try {
        try {
            routine();
        } catch (const EndException &) {
        } catch (const ThreadEndException &) {
        } catch (const RuntimeException &error) {
            Application *application = Runtime::application();
            // Without an application object the report is shown at once; returning true from
            // UnhandledException suppresses it.
            if (!application || !application->UnhandledException(error))
                DefaultReport::show(std::current_exception());
        }
    } catch (...) {
        Runtime::carryOut(std::current_exception());
    }
}

} // namespace framework
