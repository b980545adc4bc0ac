// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The one seam for tests: a stand-in replaces services for its scope and
// puts back exactly what was there, however stand-ins nest or fail.
#include "framework/core/ObjectCreation.h"
#include "framework/core/Platform.h"
#include "framework/core/RemovableVolumes.h"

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
    void removableVolumesComeAndGo();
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
            services.mayCreate = [](const std::type_info &type) { return type != typeid(Probe); };
        });
        QCOMPARE(framework::New<Probe>(), nullptr);
        QVERIFY(framework::New<int>());
    }
    QVERIFY(framework::New<Probe>());
}

// Sticks mounted in a root are listed, the latest first, and each mount
// and unmount is told as it happens; one mounted deeper is not a stick.
void PlatformTest::removableVolumesComeAndGo()
{
    if (::geteuid() != 0)
        QSKIP("mounting a file system needs root");
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir dir(root.path());
    for (const QString &folder : {u"FIRST"_s, u"SECOND"_s, u"deep/THIRD"_s})
        QVERIFY(dir.mkpath(folder));
    QStringList mounted;
    const auto unmountAll = qScopeGuard([&] {
        for (const QString &point : mounted)
            ::umount2(QFile::encodeName(point).constData(), MNT_DETACH);
    });
    const auto mount = [&](const QString &folder) {
        const QString point = dir.filePath(folder);
        const bool done =
            ::mount("padbinder-test", QFile::encodeName(point).constData(), "tmpfs", 0, "size=64k") == 0;
        if (done)
            mounted.prepend(point);
        return done;
    };
    const auto url = [&](const QString &folder) { return QUrl::fromLocalFile(dir.filePath(folder)); };

    const Platform::StandIn ownRoot(
        [&](Platform &services) { services.removableRoots = [&] { return QStringList{root.path()}; }; });
    framework::RemovableVolumes volumes;
    QSignalSpy changed(&volumes, &framework::RemovableVolumes::changed);
    QCOMPARE(volumes.urls(), QList<QUrl>{});
    QVERIFY(mount(u"FIRST"_s));
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(mount(u"SECOND"_s));
    QVERIFY(mount(u"deep/THIRD"_s));
    QTRY_VERIFY(changed.count() >= 2);
    QCOMPARE(volumes.urls(), (QList<QUrl>{url(u"SECOND"_s), url(u"FIRST"_s)}));

    const int before = int(changed.count());
    QCOMPARE(::umount2(QFile::encodeName(dir.filePath(u"SECOND"_s)).constData(), 0), 0);
    mounted.removeAll(dir.filePath(u"SECOND"_s));
    QTRY_VERIFY(changed.count() > before);
    QCOMPARE(volumes.urls(), QList<QUrl>{url(u"FIRST"_s)});
}

QTEST_GUILESS_MAIN(PlatformTest)
#include "tst_platform.moc"
