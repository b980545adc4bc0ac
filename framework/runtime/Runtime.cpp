// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Runtime.h"

#include "DialogFocusReturn.h"
#include "DisplayFailureGuard.h"
#include "FocusRingStyle.h"
#include "GuiPlatform.h"

#include "framework/controls/Window.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/savedialog/SaveDialog.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <exception>

using namespace Qt::StringLiterals;

namespace framework {

Runtime::Runtime(const char *programPath)
{
    if (!QCoreApplication::instance())
        startQt(programPath);
    FocusRingStyle::install();
    m_focusReturn = std::make_unique<DialogFocusReturn>();
    m_saveDialog = std::make_unique<SaveDialog>();
}

void Runtime::startQt(const char *programPath)
{
    m_arguments = {programPath ? QByteArray(programPath) : QCoreApplication::applicationName().toLocal8Bit(),
                   QByteArrayLiteral("-platform"),
                   GuiPlatform::preferred(GuiPlatform::Environment::current())};
    m_argv[0] = m_arguments[0].data();
    if (!m_arguments[2].isEmpty()) {
        m_argv[1] = m_arguments[1].data();
        m_argv[2] = m_arguments[2].data();
        m_argc = 3;
    }
    {
        const DisplayFailureGuard guard;
        m_qtApplication = std::make_unique<QApplication>(m_argc, m_argv.data());
    }
    // Qt's own dialogs (the save dialog, its replace question, the report's
    // buttons) speak the user's language when Qt's translations are
    // installed; the program's own texts are as they are.
    m_qtTranslator = std::make_unique<QTranslator>();
    if (m_qtTranslator->load(QLocale(), u"qtbase"_s, u"_"_s,
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(m_qtTranslator.get());
}

Runtime::~Runtime()
{
    if (!m_exited)
        shutDown();
}

void Runtime::initialize(const std::function<void()> &startup)
{
    try {
        startup();
    } catch (...) {
        m_failed = true;
        throw;
    }
}

void Runtime::runEventLoop()
{
    // A fatal exception carried out before the loop started ends it at once.
    std::exception_ptr carried = ExceptionPolicy::takeCarried();
    if (!carried) {
        m_loopResult = QApplication::exec();
        carried = ExceptionPolicy::takeCarried();
    }
    if (carried) {
        m_failed = true;
        std::rethrow_exception(carried);
    }
}

int Runtime::shutDown()
{
    m_exited = true;
    m_focusReturn.reset();
    Window::closeAll();
    ExceptionPolicy::setApplication(nullptr);
    ExceptionPolicy::takeCarried();
    m_qtTranslator.reset();
    m_qtApplication.reset();
    return m_failed ? 1 : m_loopResult;
}

} // namespace framework
