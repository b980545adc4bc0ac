// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DefaultReport.h"

#include "RuntimeException.h"

#include <QApplication>
#include <QMessageBox>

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

QString demangled(const std::type_info &type)
{
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    if (status == 0 && name)
        return QString::fromLatin1(name.get());
#endif
    return QString::fromLatin1(type.name());
}

void writeLine(const QString &className, const QString &message)
{
    QString line = message;
    line.replace(u'\n', u' ');
    std::fprintf(stderr, "padbinder: unhandled %s: %s\n", qPrintable(className), qPrintable(line));
    std::fflush(stderr);
}

void showBox(const QString &className, const QString &message)
{
    writeLine(className, message);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    message.isEmpty() ? u"An unexpected error occurred."_s : message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The message can hold a user-chosen path: never let it be read as markup.
    // A person needs the message and its reason; the exception's class went
    // to standard error above.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// The class name and message of an exception, as the report shows them.
std::pair<QString, QString> describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeException &e) {
        return {QString::fromLatin1(e.className()), e.message()};
    } catch (const std::exception &e) {
        return {demangled(typeid(e)), QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {u"unknown exception"_s, QString()};
    }
}

DefaultReport::Reporter &reporter()
{
    static DefaultReport::Reporter current;
    return current;
}

} // namespace

void DefaultReport::show(const std::exception_ptr &error) noexcept
{
    try {
        const auto [className, message] = describe(error);
        if (reporter())
            reporter()(className, message);
        else
            showBox(className, message);
    } catch (...) {
        std::fputs("padbinder: an exception could not be reported\n", stderr);
    }
}

DefaultReport::Reporter DefaultReport::setReporter(Reporter replacement)
{
    return std::exchange(reporter(), std::move(replacement));
}

} // namespace framework
