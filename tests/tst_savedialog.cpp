// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The places of the save dialog as a player with USB sticks meets them:
// every row of the sidebar in reach of the arrow keys (which the pad's
// d-pad sends), every name whole, and a dialog that opens where a save can
// land. The sticks are folders of the test's own, listed through a mount
// table it writes.
#include "framework/core/Platform.h"
#include "framework/savedialog/RemovableVolumes.h"
#include "framework/savedialog/SaveDialogPlaces.h"

#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <utility>

#include <pwd.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using framework::Platform;

namespace {

// A line of /proc/self/mountinfo for a file system mounted at point.
QByteArray mountLine(int id, const QString &point)
{
    QByteArray escaped;
    for (const char c : QFile::encodeName(point)) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\')
            escaped += '\\' + QByteArray::number(uchar(c), 8).rightJustified(3, '0');
        else
            escaped += c;
    }
    return QByteArray::number(id) + " 1 8:" + QByteArray::number(id) + " / " + escaped
           + " rw,nosuid,nodev - vfat /dev/sd" + char('a' + id % 26) + "1 rw\n";
}

// What a row of the sidebar shows, and where it leads.
QString rowText(const QListView *sidebar, int row)
{
    return sidebar->model()->index(row, 0).data().toString();
}

} // namespace

class SaveDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void sticksAreLookedForWhereDesktopsMountThem();
    void mountTableIsRead_data();
    void mountTableIsRead();
    void arrowKeysReachEveryRow_data();
    void arrowKeysReachEveryRow();
    void namesStayWholeAsSticksCome();
    void opensWhereASaveCanLand_data();
    void opensWhereASaveCanLand();
    void pulledWhileShownTheSaveStillNamesTheStick();
    void removableVolumesComeAndGo();

private:
    // The sticks mounted now, oldest first: folders made in the test's
    // media folder, listed in the table the dialog reads.
    void mount(const QStringList &labels);
    QString stick(const QString &label) const { return m_dir->filePath(u"media/"_s + label); }
    // A dialog as the program opens it, with its places.
    std::unique_ptr<QFileDialog> openDialog();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Platform::StandIn> m_mounts;
    QByteArray m_table;
    QList<std::pair<QPointer<QObject>, std::function<void()>>>
        m_watches; // the table's, made through the door
};

void SaveDialogTest::initTestCase()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The dialog's own settings (the folder it last showed), and home.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->filePath(u"config"_s)));
    QVERIFY(QDir(m_dir->path()).mkpath(u"home"_s));
    qputenv("HOME", QFile::encodeName(m_dir->filePath(u"home"_s)));
}

// Each case's sticks through the door; a case of the system's own mounts
// drops this first.
void SaveDialogTest::init()
{
    QVERIFY(QDir(m_dir->filePath(u"media"_s)).removeRecursively());
    QVERIFY(QDir(m_dir->path()).mkpath(u"media"_s));
    m_table = mountLine(1, u"/"_s);
    m_mounts = std::make_unique<Platform::StandIn>([this](Platform &services) {
        services.removableRoots = [this] { return QStringList{m_dir->filePath(u"media"_s)}; };
        services.mountTable = [this] { return m_table; };
        // The table changes when the test mounts: each watch is told, as
        // the kernel tells the real one.
        services.watchMountTable = [this](QObject *parent, std::function<void()> changed) {
            auto *watch = new QObject(parent);
            m_watches.append({watch, std::move(changed)});
            return watch;
        };
    });
}

void SaveDialogTest::cleanup()
{
    // Whatever a case left open.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (qobject_cast<QFileDialog *>(widget))
            widget->close();
    m_mounts.reset();
    m_watches.clear();
}

void SaveDialogTest::mount(const QStringList &labels)
{
    m_table = mountLine(1, u"/"_s);
    int id = 2;
    for (const QString &label : labels) {
        QDir().mkpath(stick(label));
        m_table += mountLine(id++, stick(label));
    }
    for (const auto &[watch, changed] : std::as_const(m_watches))
        if (watch)
            changed();
}

std::unique_ptr<QFileDialog> SaveDialogTest::openDialog()
{
    auto dialog = std::make_unique<QFileDialog>();
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    new framework::SaveDialogPlaces(dialog.get());
    dialog->show();
    return dialog;
}

void SaveDialogTest::sticksAreLookedForWhereDesktopsMountThem()
{
    // The system's own folders, not the test's: udisks2 mounts a stick in
    // a folder of the user's own under /media (Debian, Ubuntu, SteamOS) or
    // /run/media (Fedora, Arch), and by hand it is mounted under /mnt. A
    // root of /media alone lists no stick on Debian.
    m_mounts.reset();
    const struct passwd *user = ::getpwuid(::geteuid());
    QVERIFY(user);
    const QString name = QFile::decodeName(user->pw_name);
    QCOMPARE(Platform::current().removableRoots(),
             (QStringList{u"/media/"_s + name, u"/run/media/"_s + name, u"/mnt"_s}));
}

void SaveDialogTest::mountTableIsRead_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QStringList>("points");

    QTest::newRow("in the order mounted")
        << QByteArray("22 1 0:21 / /proc rw - proc proc rw\n"
                      "97 29 8:17 / /media/player/STICK rw,nosuid - vfat /dev/sdb1 rw\n")
        << QStringList{u"/proc"_s, u"/media/player/STICK"_s};
    // The kernel writes these four as a backslash and three octal digits.
    QTest::newRow("a space, a tab, a backslash and a newline")
        << QByteArray("97 29 8:17 / /media/player/PLAYER\\040ONE rw - vfat /dev/sdb1 rw\n"
                      "98 29 8:33 / /media/player/TAB\\011AND\\134SLASH rw - exfat /dev/sdc1 rw\n"
                      "99 29 8:49 / /mnt/two\\012lines rw - ext4 /dev/sdd1 rw\n")
        << QStringList{u"/media/player/PLAYER ONE"_s, u"/media/player/TAB\tAND\\SLASH"_s,
                       u"/mnt/two\nlines"_s};
    QTest::newRow("a backslash not followed by three octal digits is itself")
        << QByteArray("97 29 8:17 / /mnt/a\\9b\\01 rw - vfat /dev/sdb1 rw")
        << QStringList{u"/mnt/a\\9b\\01"_s};
    QTest::newRow("short lines are skipped")
        << QByteArray("\n97 29 8:17\n98 29 8:33 / /mnt/x rw - vfat /dev/sdb1 rw\n")
        << QStringList{u"/mnt/x"_s};
}

void SaveDialogTest::mountTableIsRead()
{
    QFETCH(QByteArray, table);
    QFETCH(QStringList, points);
    QCOMPARE(framework::RemovableVolumes::mountPoints(table), points);
}

void SaveDialogTest::arrowKeysReachEveryRow_data()
{
    QTest::addColumn<bool>("inHome");      // the dialog opened in home, its last row; else elsewhere
    QTest::addColumn<QStringList>("keys"); // "down" or "up", in turn
    QTest::addColumn<QString>("place");    // the row current then, and the folder shown

    // The sidebar: PLAYER ONE1 (the newest), PLAYER ONE, home.
    QTest::newRow("down: the newest stick") << false << QStringList{u"down"_s} << u"PLAYER ONE1"_s;
    QTest::newRow("down, down: the older stick")
        << false << QStringList{u"down"_s, u"down"_s} << u"PLAYER ONE"_s;
    QTest::newRow("down three times: home")
        << false << QStringList{u"down"_s, u"down"_s, u"down"_s} << u"home"_s;
    QTest::newRow("down to home and up again: the older stick")
        << false << QStringList{u"down"_s, u"down"_s, u"down"_s, u"up"_s} << u"PLAYER ONE"_s;
    // Opened in home (as from a desktop's menu), Down still goes to the
    // first row: no row is current until one is moved to.
    QTest::newRow("opened in home, down: the newest stick")
        << true << QStringList{u"down"_s} << u"PLAYER ONE1"_s;
}

// Each arrow moves one row from the row of the folder shown, though the
// dialog clears its current row each time it shows another folder.
void SaveDialogTest::arrowKeysReachEveryRow()
{
    QFETCH(bool, inHome);
    QFETCH(QStringList, keys);
    QFETCH(QString, place);
    mount({u"PLAYER ONE"_s, u"PLAYER ONE1"_s});
    const auto dialog = openDialog();
    dialog->setDirectory(inHome ? QDir::homePath() : m_dir->path());
    auto *sidebar = dialog->findChild<QListView *>(u"sidebar"_s);
    QVERIFY(sidebar);
    QTRY_COMPARE(sidebar->model()->rowCount(), 3);
    sidebar->setFocus();

    const auto rows = [&] {
        QStringList texts;
        for (int row = 0; row < sidebar->model()->rowCount(); ++row)
            texts << rowText(sidebar, row);
        return u"the rows: %1; current: %2; the folder shown: %3"_s.arg(
            texts.join(u", "_s), QString::number(sidebar->currentIndex().row()), dialog->directory().path());
    };
    for (const QString &key : keys) {
        const QString before = dialog->directory().path();
        QTest::keyClick(sidebar, key == u"down"_s ? Qt::Key_Down : Qt::Key_Up);
        QTRY_VERIFY2(dialog->directory().path() != before, qPrintable(rows()));
        QTest::qWait(0); // the dialog's own queued work, then ours
    }
    QTRY_VERIFY2(sidebar->currentIndex().isValid()
                     && rowText(sidebar, sidebar->currentIndex().row()) == place,
                 qPrintable(rows()));
    const QString folder = place == u"home"_s ? QDir::homePath() : stick(place);
    QCOMPARE(QDir::cleanPath(dialog->directory().absolutePath()), QDir::cleanPath(folder));
}

// Names come whole however long, as sticks are plugged in while the dialog
// is open (the FAT label's 11 characters, exFAT's 15).
void SaveDialogTest::namesStayWholeAsSticksCome()
{
    mount({});
    const auto dialog = openDialog();
    auto *sidebar = dialog->findChild<QListView *>(u"sidebar"_s);
    QVERIFY(sidebar);
    auto *volumes = dialog->findChild<framework::RemovableVolumes *>();
    QVERIFY(volumes);

    const auto whole = [&](const QStringList &expected) {
        QStringList texts;
        QString cut;
        for (int row = 0; row < sidebar->model()->rowCount(); ++row) {
            const QModelIndex index = sidebar->model()->index(row, 0);
            texts << rowText(sidebar, row);
            if (sidebar->visualRect(index).width() < sidebar->sizeHintForIndex(index).width())
                cut += u" %1 (%2 of %3 pixels)"_s.arg(rowText(sidebar, row))
                           .arg(sidebar->visualRect(index).width())
                           .arg(sidebar->sizeHintForIndex(index).width());
        }
        return texts == expected && cut.isEmpty() ? QString() : texts.join(u", "_s) + u"; cut:"_s + cut;
    };
    QTRY_COMPARE(whole({u"home"_s}), QString());
    mount({u"PLAYER ONE"_s, u"PLAYER ONE1"_s});
    QTRY_COMPARE(whole({u"PLAYER ONE1"_s, u"PLAYER ONE"_s, u"home"_s}), QString());
    mount({u"PLAYER ONE"_s, u"PLAYER ONE1"_s, u"PADBINDER EXFAT"_s});
    QTRY_COMPARE(whole({u"PADBINDER EXFAT"_s, u"PLAYER ONE1"_s, u"PLAYER ONE"_s, u"home"_s}), QString());
}

void SaveDialogTest::opensWhereASaveCanLand_data()
{
    QTest::addColumn<QString>("last");  // the folder the last dialog showed
    QTest::addColumn<bool>("pulled");   // the stick was pulled since
    QTest::addColumn<QString>("opens"); // where the next one opens

    QTest::newRow("a folder that is still there") << u"saves"_s << false << u"saves"_s;
    QTest::newRow("a stick still in") << u"media/STICK"_s << false << u"media/STICK"_s;
    // The folder that held the stick's mount point is the computer's own
    // disk, not a place the player chose.
    QTest::newRow("a stick pulled since") << u"media/STICK"_s << true << u"home"_s;
    // A folder inside it is gone with it: home, not the working folder.
    QTest::newRow("a folder of a stick pulled since") << u"media/STICK/games"_s << true << u"home"_s;
}

void SaveDialogTest::opensWhereASaveCanLand()
{
    QFETCH(QString, last);
    QFETCH(bool, pulled);
    QFETCH(QString, opens);
    mount({u"STICK"_s});
    QVERIFY(QDir(m_dir->path()).mkpath(last));
    openDialog()->setDirectory(m_dir->filePath(last)); // remembered as it closes
    if (pulled) {
        mount({});
        QVERIFY(QDir(stick(u"STICK"_s)).removeRecursively()); // as udisks2 removes the mount point
    }
    const auto dialog = openDialog();
    QCOMPARE(QDir::cleanPath(dialog->directory().absolutePath()), QDir::cleanPath(m_dir->filePath(opens)));
}

// Pulled out while the dialog shows it: once Qt sees the folder unmounted
// it shows the computer itself (an empty path, stood in for here, as a
// folder of the test's cannot be unmounted), where "UserSettingsCode" would
// be /UserSettingsCode. What the dialog would save stays in the stick's
// folder, which is gone, so the save is refused with the system's reason;
// never the computer's own disk. The real unmount is on the real-kernel
// stage (tst_usbsticks).
void SaveDialogTest::pulledWhileShownTheSaveStillNamesTheStick()
{
    mount({u"STICK"_s});
    const auto dialog = openDialog();
    auto *volumes = dialog->findChild<framework::RemovableVolumes *>();
    QVERIFY(volumes);
    dialog->setDirectory(stick(u"STICK"_s));
    dialog->selectFile(u"UserSettingsCode"_s);
    QCOMPARE(dialog->selectedFiles(), QStringList{stick(u"STICK"_s) + u"/UserSettingsCode"_s});
    mount({});
    dialog->setDirectory(QString());                      // what Qt does once the folder is unmounted
    QVERIFY(QDir(stick(u"STICK"_s)).removeRecursively()); // as udisks2 removes the mount point then
    QTRY_COMPARE(dialog->selectedFiles(), QStringList{stick(u"STICK"_s) + u"/UserSettingsCode"_s});
    QCOMPARE(QDir::cleanPath(dialog->directory().absolutePath()), stick(u"STICK"_s));
}

// Sticks mounted in a root are listed, the latest first, and each mount
// and unmount is told as it happens; one mounted deeper is not a stick.
void SaveDialogTest::removableVolumesComeAndGo()
{
    m_mounts.reset(); // the kernel's own table and its news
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

QTEST_MAIN(SaveDialogTest)
#include "tst_savedialog.moc"
