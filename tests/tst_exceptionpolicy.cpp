// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The exception policy on its own, in a bare event loop: what a handler's
// exception becomes, and whether the loop goes on.
#include "framework/core/Application.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>

using namespace Qt::StringLiterals;
using framework::ExceptionPolicy;
using framework::Platform;

namespace {

// An application object that handles IOException itself.
class HandlesIo : public framework::Application
{
public:
    // True claims the exception, and the table below then expects no report. The cast also matches
    // classes derived from IOException; anything else gives false.
    bool UnhandledException(const framework::RuntimeException &error) override
    {
        return dynamic_cast<const framework::IOException *>(&error) != nullptr;
    }
};

using Raise = std::function<void()>;

} // namespace

// The test table stores its cells as QVariant, which needs the type declared, and the macro has to
// stand outside every namespace.
Q_DECLARE_METATYPE(Raise)

class ExceptionPolicyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void handlersExceptionIsReportedAndTheLoopGoesOn_data();
    void handlersExceptionIsReportedAndTheLoopGoesOn();
    void anyOtherExceptionIsCarriedOutOfTheLoop();
};

// Qt Test runs this after every data row, failed ones included. The application and the carried
// exception are reached through static calls and would otherwise last into the next row.
void ExceptionPolicyTest::cleanup()
{
    ExceptionPolicy::setApplication(nullptr);
    ExceptionPolicy::takeCarried();
}

void ExceptionPolicyTest::handlersExceptionIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<Raise>("raise");
    QTest::addColumn<bool>("applicationHandlesIo");
    QTest::addColumn<QString>("report"); // "class: message"; empty: none

    // The throw is wrapped in a callable, so building the table raises nothing; it runs when
    // invoke() calls it.
    QTest::newRow("NilObjectException") << Raise([] { throw framework::NilObjectException(u"no file"_s); })
                                        << false << u"NilObjectException: no file"_s;
    QTest::newRow("IOException") << Raise([] { throw framework::IOException(u"disk"_s); }) << false
                                 << u"IOException: disk"_s;
    QTest::newRow("IOException the application handles")
        << Raise([] { throw framework::IOException(u"disk"_s); }) << true << QString();
    QTest::newRow("EndException, dropped")
        << Raise([] { throw framework::EndException(); }) << false << QString();
    QTest::newRow("ThreadEndException, dropped")
        << Raise([] { throw framework::ThreadEndException(); }) << false << QString();
}

void ExceptionPolicyTest::handlersExceptionIsReportedAndTheLoopGoesOn()
{
    QFETCH(Raise, raise);
    QFETCH(bool, applicationHandlesIo);
    QFETCH(QString, report);
    if (applicationHandlesIo)
        ExceptionPolicy::setApplication(std::make_shared<HandlesIo>());
    QStringList reports;
    const Platform::StandIn person([&](Platform &services) {
        services.report = [&](const QString &className, const QString &message) {
            reports.append(className + u": "_s + message);
        };
    });

    // The handler runs from the loop, as a click's would; a later event
    // still runs and ends the loop normally.
    bool laterEventRan = false;
    QTimer::singleShot(0, [&] { ExceptionPolicy::invoke(raise); });
    // The delay puts this behind the throwing handler, which is due at 0 ms. It is also what ends
    // the loop, so exec() giving 0 depends on it running.
    QTimer::singleShot(10, [&] {
        laterEventRan = true;
        QCoreApplication::exit(0);
    });
    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(laterEventRan);
    // The whole list is compared: a second report of the same exception fails as well as a missing
    // one.
    QCOMPARE(reports, report.isEmpty() ? QStringList() : QStringList{report});
    QVERIFY(!ExceptionPolicy::takeCarried());
}

void ExceptionPolicyTest::anyOtherExceptionIsCarriedOutOfTheLoop()
{
    int reports = 0;
    const Platform::StandIn person(
        [&](Platform &services) { services.report = [&](const QString &, const QString &) { ++reports; }; });
    bool laterEventRan = false;
    QTimer::singleShot(0, [] { ExceptionPolicy::invoke([] { throw std::logic_error("broken"); }); });
    // A fallback. Were the exception not to end the loop, this would end it after a second and set
    // the flag, so the test fails rather than hangs.
    QTimer::singleShot(1000, [&] {
        laterEventRan = true;
        QCoreApplication::exit(0);
    });

    QCoreApplication::exec();
    QVERIFY(!laterEventRan); // the loop ended at once
    QCOMPARE(reports, 0);    // reported by whoever runs the loop, once it ended
    const std::exception_ptr carried = ExceptionPolicy::takeCarried();
    QVERIFY(carried);
    // Rethrowing shows that the carried pointer still holds the original type, not a wrapper or a
    // framework exception.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, std::rethrow_exception(carried));
    QVERIFY(!ExceptionPolicy::takeCarried()); // handed over once
}

QTEST_GUILESS_MAIN(ExceptionPolicyTest)
#include "tst_exceptionpolicy.moc"
