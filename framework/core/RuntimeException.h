// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <stdexcept>

namespace framework {

// The runtime's exception family. Everything the program raises derives from
// RuntimeException, which is what the exception policy reports; any other C++
// exception is treated as fatal and carried out of the event loop.
class RuntimeException : public std::runtime_error
{
public:
    explicit RuntimeException(const QString &message = {});

    const QString &message() const noexcept { return m_message; }
    virtual const char *className() const noexcept { return "RuntimeException"; }

private:
    QString m_message;
};

// A needed object (application, menu item, file item, stream) is missing.
class NilObjectException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    const char *className() const noexcept override { return "NilObjectException"; }
};

// Reading or writing a file failed.
class IOException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    const char *className() const noexcept override { return "IOException"; }
};

// The policy drops it without a report, and the event loop goes on: it
// ends nothing by itself.
class EndException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    const char *className() const noexcept override { return "EndException"; }
};

// The policy drops it without a report, as EndException; the program has
// one thread, so it ends nothing either.
class ThreadEndException : public RuntimeException
{
public:
    using RuntimeException::RuntimeException;
    const char *className() const noexcept override { return "ThreadEndException"; }
};

} // namespace framework
