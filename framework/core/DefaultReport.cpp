// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DefaultReport.h"

#include "Platform.h"
#include "RuntimeException.h"

#include <QCoreApplication>

#include <cstdio>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#endif

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Turns a stored exception into a class name and a message and hands both to the platform's
// report. show() calls describe(), which rethrows the exception to learn its type and needs
// demangled() only for standard exceptions outside the RuntimeException family.
QString demangled(const std::type_info &type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    // __cxa_demangle() returns a buffer from malloc, so free() has to release it.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name)
        return QString::fromLatin1(name.get());
#endif
    return QString::fromLatin1(type.name());
}

// The class name and message of an exception, as the report shows them.
std::pair<QString, QString> describe(const std::exception_ptr &error)
{
    try {
        // RuntimeException is caught first because it is a std::exception too, and the later
        // handler would bypass its className() and message().
        std::rethrow_exception(error);
    } catch (const RuntimeException &e) {
        return {QString::fromLatin1(e.className()), e.message()};
    } catch (const std::exception &e) {
        return {demangled(typeid(e)), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {u"unknown exception"_s, QString()};
    }
}

} // namespace

void DefaultReport::show(const std::exception_ptr &error) noexcept
{
    // An exception leaving a noexcept function would end the program, so even a failing report is
    // caught here.
    try {
        const auto [className, message] = describe(error);
        Platform::current().report(className, message);
    } catch (...) {
        std::fprintf(stderr, "%s: an exception could not be reported\n",
                     QCoreApplication::applicationName().toLocal8Bit().constData());
    }
}

} // namespace framework
