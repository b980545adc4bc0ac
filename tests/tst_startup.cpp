// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Start-up, single instances, the exception policy and shutdown, run through
// the program's own main routine in this process.
#include "FailCreation.h"
#include "ReportRecorder.h"

#include "app/App.h"
#include "app/MenuBar1.h"
#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/core/Application.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/core/RuntimeException.h"
#include "framework/menus/QuitMenuItem.h"
#include "framework/runtime/Runtime.h"
#include "window/Window1.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace padbinder;

namespace {

// Runs the whole program again and again in one process and looks at what each run does and leaves
// behind. A test queues a step, then calls MainRoutine(), which starts up, runs the event loop and
// shuts down before it returns. The step runs inside that loop, looks at the live window and menu
// bar, and has to end the loop for the call to return. Exit code, recorded reports and leftovers
// are checked afterwards. Where start-up is made to fail, the loop must not run at all.
int windowsOpen()
{
    int count = 0;
    // The cast gives null for other widgets, which then count 0. A hidden window counts 0 too, so
    // a count of 0 does not prove that it was destroyed.
    for (QWidget *widget : QApplication::topLevelWidgets())
        count += dynamic_cast<padbinder::Window1 *>(widget) && widget->isVisible() ? 1 : 0;
    return count;
}

// Runs a step once the event loop has started.
void whenRunning(std::function<void()> step)
{
    // The timer belongs to the QApplication made by QTEST_MAIN, so it can be queued before
    // MainRoutine() runs. It waits there until some event loop turns.
    QTimer::singleShot(0, qApp, std::move(step));
}

} // namespace

Q_DECLARE_METATYPE(std::function<void()>)

class StartupTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void normalStartShowsOneWindowSharingTheMenuBar();
    void secondWindowRequestReturnsTheOpenWindow();
    void menuBarIsReleasedAtShutdown();
    void handlerExceptions_data();
    void handlerExceptions();
    void fatalExceptionEndsTheLoopAndTheRun();
    void failingMenuBarStopsStartUp_data();
    void failingMenuBarStopsStartUp();
    void missingApplicationObjectStopsStartUp();
};

// Runs after each test and each table row, so that a menu bar, application or window left by one
// run is noticed before the next.
void StartupTest::cleanup()
{
    QCOMPARE(instance::_implicitInstance, nullptr);
    QCOMPARE(framework::ExceptionPolicy::application(), nullptr);
    QCOMPARE(windowsOpen(), 0);
}

void StartupTest::normalStartShowsOneWindowSharingTheMenuBar()
{
    ReportRecorder reports;
    // A failed check in the step leaves only the step. The flag is set after the last check, so
    // true means that all of them passed.
    bool checked = false;
    whenRunning([&] {
        QCOMPARE(windowsOpen(), 1);
        const QPointer<Window1> window = instance::Window1();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), u"Created By Pemberwick"_s);
        // Program, application and window must hold the very same menu bar; the comparisons below
        // are of pointers, not of content.
        const std::shared_ptr<framework::MenuBar> shared = instance::_implicitInstance;
        QVERIFY(shared);
        QCOMPARE(framework::ExceptionPolicy::application()->menuBar(), shared);
        QCOMPARE(window->menuBarModel(), shared);
        QVERIFY(dynamic_cast<App *>(framework::ExceptionPolicy::application()));
        checked = true;
        // Ends the run through the menu item's own action, so that this way out is tested as well.
        window->FileQuit()->Action(nullptr);
    });
    QCOMPARE(MainRoutine("padbinder"), 0);
    QVERIFY(checked);
    QCOMPARE(reports.count(), 0);
}

void StartupTest::secondWindowRequestReturnsTheOpenWindow()
{
    whenRunning([] {
        const QPointer<Window1> first = instance::Window1();
        const std::shared_ptr<MenuBar1> menuBar = instance::MenuBar1();
        QCOMPARE(instance::Window1(), first);
        QCOMPARE(instance::MenuBar1(), menuBar);
        QCOMPARE(windowsOpen(), 1);
        first->close();
        // Closed, the window is gone; a new request would build a new one.
        QCoreApplication::quit();
    });
    QCOMPARE(MainRoutine("padbinder"), 0);
}

void StartupTest::menuBarIsReleasedAtShutdown()
{
    // Both only watch and do not own. A shared_ptr here would keep the menu bar alive and
    // expired() could not become true.
    std::weak_ptr<MenuBar1> menuBar;
    QPointer<Window1> window;
    whenRunning([&] {
        menuBar = instance::_implicitInstance;
        window = instance::Window1();
        // Quits with the window still open, so its end has to come from the shutdown.
        QCoreApplication::quit();
    });
    QCOMPARE(MainRoutine("padbinder"), 0);
    QVERIFY(window.isNull());
    QVERIFY(menuBar.expired());
}

void StartupTest::handlerExceptions_data()
{
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<int>("reports");
    QTest::addColumn<QString>("className");

    QTest::newRow("NilObjectException")
        << std::function<void()>([] { throw framework::NilObjectException(u"no stream"_s); }) << 1
        << u"NilObjectException"_s;
    QTest::newRow("IOException") << std::function<void()>([] { throw framework::IOException(u"disk"_s); })
                                 << 1 << u"IOException"_s;
    // The two end exceptions are dropped quietly: no report, and the loop goes on as after a
    // handler that throws nothing.
    QTest::newRow("EndException") << std::function<void()>([] { throw framework::EndException(); }) << 0
                                  << QString();
    QTest::newRow("ThreadEndException")
        << std::function<void()>([] { throw framework::ThreadEndException(); }) << 0 << QString();
    QTest::newRow("no exception") << std::function<void()>([] {}) << 0 << QString();
}

void StartupTest::handlerExceptions()
{
    QFETCH(std::function<void()>, handler);
    QFETCH(int, reports);
    QFETCH(QString, className);

    ReportRecorder recorder;
    bool loopWentOn = false;
    whenRunning([&] {
        // As the button's Action would run it.
        framework::ExceptionPolicy::invoke(handler);
        // Queued behind the handler, so it runs only if the loop survived the exception. It also
        // wants the window still open, then ends the run.
        QTimer::singleShot(0, qApp, [&] {
            loopWentOn = windowsOpen() == 1;
            QCoreApplication::quit();
        });
    });
    QCOMPARE(MainRoutine("padbinder"), 0);
    QVERIFY(loopWentOn);
    QCOMPARE(recorder.count(), reports);
    // Without a report there is no last one to ask for.
    if (reports)
        QCOMPARE(recorder.last().className, className);
}

void StartupTest::fatalExceptionEndsTheLoopAndTheRun()
{
    ReportRecorder recorder;
    bool ranOn = false;
    // The step queued after the exception never runs in this run; queued
    // on an object of this scope, it goes with it instead of running in a
    // later test, when ranOn is gone.
    QObject thisTest;
    whenRunning([&] {
        // An exception from outside the framework counts as fatal: it is reported once, and the
        // run ends with 1 without a call to quit().
        framework::ExceptionPolicy::invoke([] { throw std::logic_error("broken invariant"); });
        QTimer::singleShot(0, &thisTest, [&] { ranOn = true; });
    });
    QCOMPARE(MainRoutine("padbinder"), 1);
    QVERIFY(!ranOn);
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().className, u"std::logic_error"_s);
    QCOMPARE(recorder.last().message, u"broken invariant"_s);
}

void StartupTest::failingMenuBarStopsStartUp_data()
{
    QTest::addColumn<bool>("failQuitItem");
    QTest::newRow("the quit item cannot be created") << true;
    QTest::newRow("the menu bar cannot be created") << false;
}

void StartupTest::failingMenuBarStopsStartUp()
{
    QFETCH(bool, failQuitItem);

    ReportRecorder recorder;
    bool loopRan = false;
    whenRunning([&] { loopRan = true; });
    {
        // Row true lets the quit item fail, row false the menu bar itself. The block limits the
        // failure to this one run.
        FailCreation fail(failQuitItem ? typeid(framework::QuitMenuItem) : typeid(MenuBar1));
        QCOMPARE(MainRoutine("padbinder"), 1);
    }
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().className, u"NilObjectException"_s);
    QCOMPARE(instance::_implicitInstance, nullptr);
    QCOMPARE(windowsOpen(), 0);
    // Start-up failed before the loop, so the step is still waiting in the queue.
    QVERIFY(!loopRan);
    // The step refers to loopRan and has to run while that still exists, yet after the check
    // above, since it sets the flag.
    QCoreApplication::processEvents(); // let the pending step go
}

// Queues no step, as the run is expected to end before any loop could take it.
void StartupTest::missingApplicationObjectStopsStartUp()
{
    ReportRecorder recorder;
    {
        FailCreation fail(typeid(App));
        QCOMPARE(MainRoutine("padbinder"), 1);
    }
    QCOMPARE(recorder.count(), 1);
    QCOMPARE(recorder.last().className, u"NilObjectException"_s);
    QCOMPARE(windowsOpen(), 0);
}

// Creates the QApplication before the first test; the windows and the queued steps depend on it.
QTEST_MAIN(StartupTest)
#include "tst_startup.moc"
