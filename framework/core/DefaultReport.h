// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <exception>

namespace framework {

// The report of an exception that nothing handled: its class and its message
// (the file and the reason) go to the platform's report, which shows the
// person the message and writes the class on standard error.
class DefaultReport
{
public:
    // Never throws: a report that fails is written to standard error only.
    static void show(const std::exception_ptr &error) noexcept;
};

} // namespace framework
