// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Platform.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// One line on standard error with the exception's class, for whoever reads
// the log; a modal box with the message alone, for the person.
void reportOnStderrAndInABox(const QString &className, const QString &message)
{
    QString line = message;
    line.replace(u'\n', u' ');
    std::fprintf(stderr, "%s: unhandled %s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(className), qPrintable(line));
    std::fflush(stderr);
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(),
                    message.isEmpty() ? u"An unexpected error occurred."_s : message, QMessageBox::Ok,
                    QApplication::activeWindow());
    // The message can hold a user-chosen path: never let it be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QPixmap decodeWithQt(const QString &path)
{
    QPixmap pixmap;
    pixmap.load(path);
    return pixmap;
}

} // namespace

Platform Platform::real()
{
    Platform services;
    services.report = &reportOnStderrAndInABox;
    addSystemServices(services);
    services.decodePicture = &decodeWithQt;
    services.executablePath = [] { return QCoreApplication::applicationFilePath(); };
    services.mayCreate = [](const std::type_info &) { return true; };
    return services;
}

Platform &Platform::inForce()
{
    static Platform services = real();
    return services;
}

const Platform &Platform::current()
{
    return inForce();
}

namespace {
// The services in force with some replaced; built apart, so that a replace
// that throws changes nothing.
Platform replaced(const Platform &services, const std::function<void(Platform &)> &replace)
{
    Platform copy = services;
    replace(copy);
    return copy;
}
} // namespace

Platform::StandIn::StandIn(const std::function<void(Platform &services)> &replace)
    : m_previous(std::exchange(inForce(), replaced(inForce(), replace)))
{ }

Platform::StandIn::~StandIn()
{
    inForce() = std::move(m_previous);
}

} // namespace framework
