// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The one seam for tests: a stand-in replaces services for its scope and
// puts back exactly what was there, however stand-ins nest or fail.
#include "framework/core/ObjectCreation.h"
#include "framework/core/Platform.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <unistd.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using framework::Platform;

namespace {

// An empty type of the test's own, so refusing it by typeid blocks no type that other code
// creates.
struct Probe
{
};

QString savedTo()
{
    return Platform::current().askWhereToSave(u"text/plain"_s, u"name"_s);
}

// Stands in the save dialog with a fixed answer.
Platform::StandIn answering(const QString &answer)
{
    return Platform::StandIn([answer](Platform &services) {
        // The answer is captured by copy at both levels: the service is called after this function
        // has returned, when a reference to its parameter would dangle.
        services.askWhereToSave = [answer](const QString &, const QString &) { return answer; };
    });
}

} // namespace

class PlatformTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void standInsNestAndRestore();
    void keepsTheServicesItDoesNotReplace();
    void failedReplaceChangesNothing();
    void objectCreationAsksThePlatform();
};

void PlatformTest::standInsNestAndRestore()
{
    {
        const Platform::StandIn outer = answering(u"/outer"_s);
        QCOMPARE(savedTo(), u"/outer"_s);
        {
            const Platform::StandIn inner = answering(u"/inner"_s);
            QCOMPARE(savedTo(), u"/inner"_s);
        }
        QCOMPARE(savedTo(), u"/outer"_s); // the outer one, not the real dialog
    }
    QCOMPARE(Platform::current().executablePath(), QCoreApplication::applicationFilePath());
}

void PlatformTest::keepsTheServicesItDoesNotReplace()
{
    const Platform::StandIn dialog = answering(u"/somewhere"_s);
    QCOMPARE(Platform::current().executablePath(), QCoreApplication::applicationFilePath());
    QVERIFY(Platform::current().mayCreate(typeid(Probe)));
}

void PlatformTest::failedReplaceChangesNothing()
{
    const Platform::StandIn dialog = answering(u"/kept"_s);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, Platform::StandIn([](Platform &services) {
                                 services.askWhereToSave = nullptr;
                                 throw std::runtime_error("half-made stand-in");
                             }));
    QCOMPARE(savedTo(), u"/kept"_s);
}

void PlatformTest::objectCreationAsksThePlatform()
{
    QVERIFY(framework::New<Probe>());
    {
        const Platform::StandIn refuse([](Platform &services) {
            // Probe gives false and int gives true: the refusal goes by type.
            services.mayCreate = [](const std::type_info &type) { return type != typeid(Probe); };
        });
        QCOMPARE(framework::New<Probe>(), nullptr);
        QVERIFY(framework::New<int>());
    }
    QVERIFY(framework::New<Probe>());
}

// Sets up a QCoreApplication, which applicationFilePath() needs, but no QApplication, so no case
// here may open a widget.
QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
