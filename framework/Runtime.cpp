/*
 * Ties the program's life to one QApplication: the constructor makes it, runEventLoop blocks in
 * it, and exit tears everything down and gives the process result. The application object and an
 * exception on its way out of the loop live in process-wide state, outside any Runtime.
 */
#include "Runtime.h"

#include "Application.h"
#include "Window.h"

#include <QApplication>

#include <utility>

namespace framework {
namespace {

struct State
{
    std::shared_ptr<Application> application;
    std::exception_ptr carried;
};

State &state()
{
    static State s;
    return s;
}

// QApplication keeps references to argc and argv for its whole life.
int g_argc = 1;
char *g_argv[] = {nullptr, nullptr};

} // namespace

Runtime::Runtime(const char *programPath)
{
    // An application object that already exists is used as it is and outlives exit, since
    // m_qtApplication stays empty.
    if (QCoreApplication::instance())
        return;
    // Static because argv[0] points into its buffer for as long as Qt runs.
    static QByteArray path;
    path = programPath ? QByteArray(programPath) : QByteArrayLiteral("padbinder");
    g_argv[0] = path.data();
    m_qtApplication = std::make_unique<QApplication>(g_argc, g_argv);
}

Runtime::~Runtime()
{
    if (!m_exited)
        exit();
}

void Runtime::initialize(const std::function<void()> &startup)
{
    startup();
}

void Runtime::runEventLoop()
{
    // An error carried out before the loop starts skips it, as QCoreApplication::exit cannot stop
    // a loop not yet running.
    if (!state().carried)
        m_loopResult = QApplication::exec();
    // Emptying the slot before throwing keeps a later run from throwing the same error again.
    if (auto carried = std::exchange(state().carried, nullptr))
        std::rethrow_exception(carried);
}

void Runtime::noteFailure()
{
    m_failed = true;
}

int Runtime::exit()
{
    // Set first, so the destructor does not repeat the teardown. Windows and the application
    // object go while Qt still exists.
    m_exited = true;
    Window::closeAll();
    state().application.reset();
    state().carried = nullptr;
    m_qtApplication.reset();
    return m_failed ? 1 : m_loopResult;
}

void Runtime::registerApplication(std::shared_ptr<Application> application)
{
    state().application = std::move(application);
}

Application *Runtime::application()
{
    return state().application.get();
}

void Runtime::carryOut(std::exception_ptr error)
{
    // The first error wins; later ones are dropped while it waits.
    if (!state().carried)
        state().carried = std::move(error);
    QCoreApplication::exit(1);
}

} // namespace framework
