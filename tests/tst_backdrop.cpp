// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The backdrop picture: where it is looked for, that a loaded picture is
// kept and a failed load is not, and what the window shows.
#include "OpenWindow.h"

#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/PopupMenu.h"
#include "framework/core/Platform.h"
#include "framework/files/FolderItem.h"
#include "framework/files/Picture.h"
#include "window/Backdrop.h"
#include "window/Window1.h"

#include <QDir>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using framework::Picture;

namespace {

const QString kArtwork = QStringLiteral(PADBINDER_SOURCE_DIR "/Resources/p.png");

// An installed tree in a temporary folder: <root>/bin/padbinder, with the
// program's own path pointed at it while the fixture lives.
class InstalledTree
{
public:
    InstalledTree()
        : m_programPath([this](framework::Platform &services) {
            services.executablePath = [this] { return executable(); };
        })
    {
        QDir(m_root.path()).mkpath(u"bin"_s);
        QFile(executable()).open(QIODevice::WriteOnly);
    }

    QString executable() const { return m_root.filePath(u"bin/padbinder"_s); }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

    void place(const QString &relative, const QByteArray &bytes) const
    {
        QDir(m_root.path()).mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private:
    QTemporaryDir m_root;
    framework::Platform::StandIn m_programPath;
};

// Counts the picture files decoded while it lives.
class DecodeCounter
{
public:
    DecodeCounter()
        : m_standIn([this](framework::Platform &services) {
            services.decodePicture = [this, decode = services.decodePicture](const QString &path) {
                ++m_count;
                return decode(path);
            };
        })
    { }

    int count() const { return m_count; }

private:
    int m_count = 0;
    framework::Platform::StandIn m_standIn;
};

// The shot's colour at a point given in the window's own (logical) pixels.
QColor colourAt(const QImage &shot, QPoint point)
{
    return shot.pixelColor((QPointF(point) * shot.devicePixelRatio()).toPoint());
}

bool near(const QColor &a, const QColor &b)
{
    // Scaled for a high-density screen, the picture is smoothed a little.
    return std::abs(a.red() - b.red()) <= 4 && std::abs(a.green() - b.green()) <= 4
           && std::abs(a.blue() - b.blue()) <= 4;
}

QByteArray artworkBytes()
{
    QFile file(kArtwork);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The cache lives as long as the process and nothing empties it: CTest runs
// each case in a process of its own (tests/CMakeLists.txt), so that none
// depends on what the one before it loaded.
class BackdropTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void noPictureMeansNoBackdropAndATryNextTime_data();
    void noPictureMeansNoBackdropAndATryNextTime();
    void windowWithoutPictureIsBlack();
    void executableAtTheRootRaises();
    void loadedPictureIsReadOnceAndKept();
    void windowShowsThePictureBehindItsControls();
    void loadedPictureOutlivesItsFile();

private:
    InstalledTree m_installed; // for the cases that load the picture
};

void BackdropTest::cleanup()
{
    padbinder::FinalRelease();
}

void BackdropTest::noPictureMeansNoBackdropAndATryNextTime_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("no Resources folder") << QString() << QByteArray();
    QTest::newRow("Resources without p.png") << u"Resources/other.png"_s << artworkBytes();
    QTest::newRow("p.png that is no picture") << u"Resources/p.png"_s << "bind B_BUTTON"_ba;
    QTest::newRow("empty p.png") << u"Resources/p.png"_s << QByteArray();
    QTest::newRow("p.png beside the program instead") << u"bin/p.png"_s << artworkBytes();
    QTest::newRow("p.png in the program's own Resources") << u"bin/Resources/p.png"_s << artworkBytes();
}

void BackdropTest::noPictureMeansNoBackdropAndATryNextTime()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);

    InstalledTree tree;
    if (!file.isEmpty())
        tree.place(file, bytes);

    const DecodeCounter decodes;
    QCOMPARE(padbinder::p(), nullptr);
    QCOMPARE(padbinder::p(), nullptr);
    QCOMPARE(decodes.count(), 2); // each call looked again
    QCOMPARE(padbinder::ResourcesFolder()->path(), tree.path(u"Resources"_s));
}

void BackdropTest::windowWithoutPictureIsBlack()
{
    InstalledTree tree;
    const OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->backdrop(), nullptr);
    const QImage shot = window->contentArea().grab().toImage();
    QCOMPARE(colourAt(shot, {20, 130}), QColor(Qt::black));
    QCOMPARE(colourAt(shot, {420, 300}), QColor(Qt::black));
    QVERIFY(window->menuBar()->isVisible());
    QCOMPARE(window->windowTitle(), u"Created By Pemberwick"_s);
}

void BackdropTest::executableAtTheRootRaises()
{
    const framework::Platform::StandIn atTheRoot(
        [](framework::Platform &services) { services.executablePath = [] { return u"/padbinder"_s; }; });
    QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, padbinder::p());
}

void BackdropTest::loadedPictureIsReadOnceAndKept()
{
    m_installed.place(u"Resources/p.png"_s, artworkBytes());

    const DecodeCounter decodes;
    const std::shared_ptr<const Picture> first = padbinder::p();
    QVERIFY(first);
    QCOMPARE(first->pixmap().size(), QSize(439, 505));
    QCOMPARE(padbinder::p(), first);
    QCOMPARE(padbinder::p(), first);
    QCOMPARE(decodes.count(), 1);
}

void BackdropTest::windowShowsThePictureBehindItsControls()
{
    m_installed.place(u"Resources/p.png"_s, artworkBytes());
    const OpenWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->backdrop(), padbinder::p());

    // The picture fills the content area in the window's own pixels, at any
    // device pixel ratio (this test also runs at a scale factor of 2).
    const QImage art(kArtwork);
    const QImage shot = window->contentArea().grab().toImage();
    QCOMPARE(shot.size(), QSize(439, 505) * shot.devicePixelRatio());
    // Inside the gamepad, in the empty middle, and in the far corners.
    for (const QPoint point : {QPoint(100, 260), QPoint(220, 140), QPoint(5, 480), QPoint(430, 330)})
        QVERIFY2(near(colourAt(shot, point), art.pixelColor(point)),
                 qPrintable(u"at %1,%2"_s.arg(point.x()).arg(point.y())));
    QVERIFY(colourAt(shot, {100, 260}) != QColor(Qt::black));

    // A drop-down is drawn over the picture, not under it.
    const QPoint inside = window->PopupMenu12()->geometry().center();
    QVERIFY(!near(colourAt(shot, inside), art.pixelColor(inside)));
}

void BackdropTest::loadedPictureOutlivesItsFile()
{
    m_installed.place(u"Resources/p.png"_s, artworkBytes());
    const std::shared_ptr<const Picture> loaded = padbinder::p();
    QVERIFY(loaded);
    QVERIFY(QFile::remove(m_installed.path(u"Resources/p.png"_s)));
    const DecodeCounter decodes;
    QCOMPARE(padbinder::p(), loaded);
    QCOMPARE(decodes.count(), 0);
}

QTEST_MAIN(BackdropTest)
#include "tst_backdrop.moc"
