// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Runtime.h"

#include "DialogFocusReturn.h"
#include "FocusRingStyle.h"
#include "GuiPlatform.h"

#include "framework/controls/Window.h"
#include "framework/core/ExceptionPolicy.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// While it lives, Qt's fatal message ends the process with status 1 and one
// line saying what is missing. Qt reports a GUI that cannot start (no
// display, a display that does not answer, a plugin that cannot load) only
// by that message, after warnings of its own ("could not connect to
// display", "Could not load the Qt platform plugin") and followed by
// abort() and advice to reinstall. Its other messages are held back while
// it tries, and passed on once it has started: the one line is all a
// person sees when it cannot. So is what the display libraries write to
// standard error themselves (libwayland: "XDG_RUNTIME_DIR is invalid or not
// set"): standard error goes to a file in memory meanwhile.
class DisplayFailureGuard
{
public:
    DisplayFailureGuard()
    {
        s_previous = qInstallMessageHandler(&handle);
        std::fflush(stderr);
        const int held = ::memfd_create("held-stderr", MFD_CLOEXEC);
        if (held < 0)
            return;
        s_stderr = ::dup(STDERR_FILENO);
        if (s_stderr >= 0)
            ::dup2(held, STDERR_FILENO);
        ::close(held);
    }
    ~DisplayFailureGuard()
    {
        // What was written meanwhile goes out after all, in its order.
        QByteArray written;
        std::fflush(stderr);
        if (restoreStderr(&written))
            std::fwrite(written.constData(), 1, size_t(written.size()), stderr);
        qInstallMessageHandler(s_previous);
        for (const Held &held : std::exchange(s_held, {})) {
            const QMessageLogContext context(held.file.constData(), held.line, held.function.constData(),
                                             held.category.constData());
            s_previous(held.type, context, held.message);
        }
    }
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString message;
    };

    // Puts the real standard error back, with what went to the file in
    // memory meanwhile in *written. False if it had not been replaced.
    static bool restoreStderr(QByteArray *written)
    {
        if (s_stderr < 0)
            return false;
        char buffer[4096];
        for (off_t offset = 0;;) {
            const ssize_t count = ::pread(STDERR_FILENO, buffer, sizeof buffer, offset);
            if (count <= 0)
                break;
            written->append(buffer, count);
            offset += count;
        }
        ::dup2(s_stderr, STDERR_FILENO);
        ::close(std::exchange(s_stderr, -1));
        return true;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type != QtFatalMsg) {
            s_held.push_back({type, context.file, context.function, context.category, context.line, message});
            return;
        }
        QByteArray dropped;
        std::fflush(stderr);
        restoreStderr(&dropped);
        const QString line = GuiPlatform::unavailableMessage(QCoreApplication::applicationName(),
                                                             GuiPlatform::Environment::current());
        std::fprintf(stderr, "%s\n", qPrintable(line));
        std::fflush(stderr);
        // Not exit(): the QApplication is half built, and nothing is saved.
        std::_Exit(1);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_stderr = -1; // the real standard error, while replaced
    static inline std::vector<Held> s_held;
};

} // namespace

Runtime::Runtime(const char *programPath)
{
    if (!QCoreApplication::instance())
        startQt(programPath);
    FocusRingStyle::install();
    m_focusReturn = std::make_unique<DialogFocusReturn>();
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

void Runtime::registerApplication(std::shared_ptr<Application> application)
{
    ExceptionPolicy::setApplication(std::move(application));
}

Application *Runtime::application()
{
    return ExceptionPolicy::application();
}
} // namespace framework
