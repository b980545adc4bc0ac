// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace framework {

// The report shown for an exception that nothing handled: a modal message box
// with the message (the file and the reason), and one line on standard error
// that also names the exception's class.
class DefaultReport
{
public:
    using Reporter = std::function<void(const QString &className, const QString &message)>;

    // Never throws: a report that fails is written to standard error only.
    static void show(const std::exception_ptr &error) noexcept;

    // Replaces how reports reach the user (tests record them instead of
    // blocking on a modal box). Returns the previous reporter; an empty one
    // restores the default.
    static Reporter setReporter(Reporter replacement);
};

} // namespace framework
