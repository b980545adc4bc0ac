// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// USB sticks plugged in and pulled out of a real machine while a player
// drives the save by pad: QEMU's USB controller takes a stick image from
// the host, udisks2 mounts it by its label as a desktop does, and a real
// evdev pad (uinput) presses the route. The host plugs, pulls and checks
// the sticks when asked (tests/kernel/usb_sticks.host.py, through the
// folder named by PADBINDER_HOST_REQUESTS). Runs on the real-kernel stage
// (tests/kernel/usb_sticks.sh); elsewhere it skips.
#include "DialogScript.h"
#include "PlayerWindow.h"
#include "UinputPad.h"

#include "export/BindSegment.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTest>

#include <cerrno>
#include <initializer_list>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QString focusedName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : u"(none)"_s;
}

QFileDialog *saveDialog()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

QAbstractItemView *sidebar()
{
    QFileDialog *dialog = saveDialog();
    return dialog ? dialog->findChild<QAbstractItemView *>(u"sidebar"_s) : nullptr;
}

// The sidebar's rows as they are drawn: a name cut short ends in "...".
QStringList rows()
{
    QStringList shown;
    const QAbstractItemView *view = sidebar();
    for (int row = 0; view && row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, 0);
        const bool whole = view->visualRect(index).width() >= view->sizeHintForIndex(index).width();
        shown << index.data().toString() + (whole ? QString() : u"..."_s);
    }
    return shown;
}

QString seen()
{
    const QAbstractItemView *view = sidebar();
    return u"the rows: %1; current: %2; the folder shown: %3; the focus: %4"_s.arg(
        rows().join(u", "_s), view ? QString::number(view->currentIndex().row()) : u"-"_s,
        saveDialog() ? saveDialog()->directory().path() : u"(no dialog)"_s, focusedName());
}

// Runs a system tool to its end; what it printed, or why it failed (in
// brackets).
QString command(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    QString said =
        QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed();
    if (finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return said;
    return u"(%1 %2: %3)"_s.arg(program, arguments.join(u' '), finished ? said : u"did not finish"_s);
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

std::vector<DialogScript::Step> joined(std::initializer_list<std::vector<DialogScript::Step>> parts)
{
    std::vector<DialogScript::Step> steps;
    for (const auto &part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

} // namespace

class UsbSticksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void pluggedInWhileTheDialogIsOpenListedWholeAndSavedTo();
    void pulledRightAfterTheSaveTheFileIsWhole();
    void pulledWhileTheDialogShowsItTheNextOpensHome();
    void theOlderOfTwoSticksByPad();
    void pulledDuringASaveTheReasonIsShownTheOldFileKept();

private:
    // Asks the host; its answer, or why there is none.
    QString host(const QString &request);
    // Plugs the stick in; its partition's node once the kernel has it, or
    // why there is none (in brackets).
    QString plugIn(const QString &stick);
    // Mounts the block device as a desktop does (udisks2, by its label);
    // its mount point, or why there is none.
    QString mount(const QString &device);
    QString plugAndMount(const QString &stick);
    DialogScript::Step press(UinputPad::Button button);
    DialogScript::Step press(UinputPad::Direction direction);
    DialogScript::Step until(std::function<bool()> ready);
    // Done once the program's report of a failed save is up: its text.
    static DialogScript::Step reportShown(QString *report);
    // The README's route, in parts: from the name field to the sidebar; a
    // press of Down and the folder it opens; from the sidebar back to the
    // name field, and A there.
    std::vector<DialogScript::Step> toTheSidebar();
    std::vector<DialogScript::Step> downTo(const QString &folder);
    std::vector<DialogScript::Step> saveFromTheSidebar();
    // What the host finds on a pulled stick: "whole" when the bind file is.
    QString check(const QString &stick);
    void run(DialogScript &script);

    PlayerWindow m_player;
    UinputPad m_pad;
    QDir m_requests;
    int m_asked = 0;
    int m_presses = 0;
};

void UsbSticksTest::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("PADBINDER_HOST_REQUESTS") || !UinputPad::available())
        QSKIP("no host to plug sticks in, or no /dev/uinput: run on the real-kernel stage");
    m_requests.setPath(qEnvironmentVariable("PADBINDER_HOST_REQUESTS"));
    const QString failed = m_player.open();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    QVERIFY(m_pad.plug());
    QTRY_COMPARE_WITH_TIMEOUT(m_player.pads().padCount(), 1, 30000);
    for (const char *stick : {"stick1 fat32", "stick2 exfat"})
        QCOMPARE(host(u"make %1 PLAYER ONE"_s.arg(QLatin1String(stick))), u"made"_s);
}

void UsbSticksTest::cleanupTestCase()
{
    m_pad.unplug();
    m_player.close();
}

void UsbSticksTest::init()
{
    while (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QCoreApplication::processEvents();
    }
    m_player.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_player.window()));
    m_presses = 0;
}

QString UsbSticksTest::host(const QString &request)
{
    const QString name = QString::number(++m_asked).rightJustified(3, u'0');
    QSaveFile asked(m_requests.filePath(name + u".req"_s));
    if (!asked.open(QIODevice::WriteOnly) || asked.write(request.toUtf8()) < 0 || !asked.commit())
        return u"(the request could not be written)"_s;
    qInfo("asking the host: %s", qPrintable(request));
    QFile answer(m_requests.filePath(name + u".ans"_s));
    // The emulated machine is slow; the host's fsck and QEMU's plugging too.
    if (!QTest::qWaitFor([&] { return answer.exists(); }, 120000))
        return u"(no answer from the host to: %1)"_s.arg(request);
    QString said =
        answer.open(QIODevice::ReadOnly) ? QString::fromUtf8(answer.readAll()).trimmed() : u"(unreadable)"_s;
    qInfo("the host answered: %s", qPrintable(said));
    return said;
}

QString UsbSticksTest::plugIn(const QString &stick)
{
    const QDir disks(u"/sys/block"_s);
    const QStringList before = disks.entryList({u"sd*"_s}, QDir::AllEntries);
    QString answer = host(u"plug "_s + stick);
    if (answer != u"plugged"_s)
        return u"(%1)"_s.arg(answer);
    // The new disk, once its partition is there.
    QString partition;
    const bool appeared = QTest::qWaitFor(
        [&] {
            for (const QString &disk : disks.entryList({u"sd*"_s}, QDir::AllEntries))
                if (!before.contains(disk) && QFileInfo::exists(u"/dev/"_s + disk + u'1'))
                    partition = u"/dev/"_s + disk + u'1';
            return !partition.isEmpty();
        },
        60000);
    if (!appeared)
        return u"(no new disk with a partition appeared; before: %1)"_s.arg(before.join(u' '));
    qInfo("%s is %s", qPrintable(stick), qPrintable(partition));
    return partition;
}

QString UsbSticksTest::mount(const QString &device)
{
    // As a desktop does: udisks2 mounts it in /media/USER, by its label.
    QProcess mount;
    QString said;
    for (int attempt = 0; attempt < 20; ++attempt) {
        mount.start(u"udisksctl"_s, {u"mount"_s, u"-b"_s, device, u"--no-user-interaction"_s});
        const bool finished = mount.waitForFinished(20000);
        said = QString::fromUtf8(mount.readAllStandardOutput() + mount.readAllStandardError()).trimmed();
        qInfo("udisksctl mount -b %s: %s", qPrintable(device), qPrintable(said));
        if (finished && mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0)
            break;
        QTest::qWait(500); // udisks2 has not seen the partition yet
    }
    if (mount.exitCode() != 0)
        return u"(udisksctl: %1)"_s.arg(said);
    // "Mounted /dev/sda1 at /media/root/PLAYER ONE"
    const qsizetype at = said.indexOf(u" at "_s);
    QString point = at < 0 ? u"(udisksctl said: %1)"_s.arg(said) : said.sliced(at + 4);
    if (point.endsWith(u'.'))
        point.chop(1);
    return point;
}

QString UsbSticksTest::plugAndMount(const QString &stick)
{
    const QString partition = plugIn(stick);
    return partition.startsWith(u'(') ? partition : mount(partition);
}

DialogScript::Step UsbSticksTest::press(UinputPad::Button button)
{
    return [this, button] {
        ++m_presses;
        m_pad.button(button, true);
        m_pad.button(button, false);
        return true;
    };
}

DialogScript::Step UsbSticksTest::press(UinputPad::Direction direction)
{
    return [this, direction] {
        ++m_presses;
        m_pad.dpad(direction, true);
        m_pad.dpad(direction, false);
        return true;
    };
}

DialogScript::Step UsbSticksTest::until(std::function<bool()> ready)
{
    return ready;
}

DialogScript::Step UsbSticksTest::reportShown(QString *report)
{
    return [report] {
        const auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (shown && shown->icon() == QMessageBox::Critical)
            *report = shown->text();
        return !report->isEmpty();
    };
}

std::vector<DialogScript::Step> UsbSticksTest::toTheSidebar()
{
    return {
        press(UinputPad::LeftBumper),
        press(UinputPad::LeftBumper),
        until([] { return focusedName() == u"sidebar"_s; }),
    };
}

std::vector<DialogScript::Step> UsbSticksTest::downTo(const QString &folder)
{
    return {
        press(UinputPad::Down),
        until([&folder] { return saveDialog()->directory().absolutePath() == folder; }),
    };
}

std::vector<DialogScript::Step> UsbSticksTest::saveFromTheSidebar()
{
    return {
        press(UinputPad::RightBumper),
        press(UinputPad::RightBumper),
        until([] { return focusedName() == u"fileNameEdit"_s; }),
        press(UinputPad::A),
        until([] { return !QApplication::activeModalWidget(); }),
    };
}

QString UsbSticksTest::check(const QString &stick)
{
    return host(u"check %1 UserSettingsCode %2"_s.arg(
        stick, QString::fromLatin1(digest(padbinder::bindFileContent()))));
}

void UsbSticksTest::run(DialogScript &script)
{
    // What a step stopped at, seen before the watchdog closes the dialog
    // (a broken flow fails instead of hanging inside it).
    QString stopped;
    QTimer::singleShot(180000, &script, [&] {
        stopped = u"stopped before step %1; %2"_s.arg(QString::number(script.stepsDone() + 1), seen());
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    });
    QTRY_VERIFY2_WITH_TIMEOUT(script.finished() || !stopped.isEmpty(), "the watchdog did not fire", 200000);
    QVERIFY2(script.finished(), qPrintable(stopped));
}

// Plugged in while the save dialog is open: listed at once, its name
// whole, and saved to by the README's seven presses.
void UsbSticksTest::pluggedInWhileTheDialogIsOpenListedWholeAndSavedTo()
{
    QString mounted;
    DialogScript script(joined({
        {
            press(UinputPad::Start),
            until([] { return saveDialog() && focusedName() == u"fileNameEdit"_s; }),
            until([&] { return mounted = plugAndMount(u"stick1"_s), true; }),
            until([] { return rows().contains(u"PLAYER ONE"_s); }),
        },
        toTheSidebar(),
        downTo(mounted),
        saveFromTheSidebar(),
    }));
    run(script);
    QCOMPARE(mounted, u"/media/root/PLAYER ONE"_s);
    QCOMPARE(m_presses, 7);
    QFile saved(mounted + u"/UserSettingsCode"_s);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), padbinder::bindFileContent());
}

// Pulled out right after the save returned: on the host, the file is
// whole and right, nothing else new, and fsck finds no more than the
// dirty bit of a stick never unmounted.
void UsbSticksTest::pulledRightAfterTheSaveTheFileIsWhole()
{
    QCOMPARE(host(u"pull stick1"_s), u"pulled"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(u"/media/root/PLAYER ONE/UserSettingsCode"_s), 60000);
    QCOMPARE(check(u"stick1"_s), u"whole"_s);
}

// Pulled out while the dialog shows its folder: the row goes, A in the
// name field reports the folder gone, and the next save opens in home, not
// in the folder that held the stick.
void UsbSticksTest::pulledWhileTheDialogShowsItTheNextOpensHome()
{
    QString mounted;
    QString pulled;
    QString report;
    QString opened;
    DialogScript script(joined({
        {
            until([&] { return mounted = plugAndMount(u"stick1"_s), true; }),
            press(UinputPad::Start),
            until([] { return saveDialog() && rows().contains(u"PLAYER ONE"_s); }),
        },
        toTheSidebar(),
        downTo(mounted),
        {
            until([&] { return pulled = host(u"pull stick1"_s), true; }),
            until([] { return !rows().contains(u"PLAYER ONE"_s); }),
            // A in the name field: the save is refused with the system's
            // reason, and the report answered by the pad.
            press(UinputPad::RightBumper),
            press(UinputPad::RightBumper),
            until([] { return focusedName() == u"fileNameEdit"_s; }),
            press(UinputPad::A),
            reportShown(&report),
            press(UinputPad::A),
            until([] { return !QApplication::activeModalWidget(); }),
            press(UinputPad::Start),
            until([&] { return saveDialog() && (opened = saveDialog()->directory().absolutePath(), true); }),
            press(UinputPad::B),
            until([] { return !QApplication::activeModalWidget(); }),
        },
    }));
    run(script);
    QCOMPARE(mounted, u"/media/root/PLAYER ONE"_s);
    QCOMPARE(pulled, u"pulled"_s);
    QCOMPARE(report, u"Cannot create file %1/UserSettingsCode:\nThe folder %1 cannot be opened: %2"_s.arg(
                         mounted, qt_error_string(ENOENT)));
    QCOMPARE(opened, QDir::homePath());
}

// Two sticks labelled alike: the newer listed first as PLAYER ONE1, the
// older reached by one more press of the d-pad, and saved to.
void UsbSticksTest::theOlderOfTwoSticksByPad()
{
    const QString older = plugAndMount(u"stick1"_s);
    QCOMPARE(older, u"/media/root/PLAYER ONE"_s);
    const QString newer = plugAndMount(u"stick2"_s);
    QCOMPARE(newer, u"/media/root/PLAYER ONE1"_s);
    QFile::remove(older + u"/UserSettingsCode"_s);
    DialogScript script(joined({
        {
            press(UinputPad::Start),
            until([] {
                return saveDialog() && rows().mid(0, 2) == QStringList{u"PLAYER ONE1"_s, u"PLAYER ONE"_s};
            }),
        },
        toTheSidebar(),
        downTo(newer),
        downTo(older),
        saveFromTheSidebar(),
    }));
    run(script);
    QCOMPARE(m_presses, 8);
    QVERIFY(!QFileInfo::exists(newer + u"/UserSettingsCode"_s));
    QCOMPARE(host(u"pull stick2"_s), u"pulled"_s);
    QCOMPARE(host(u"pull stick1"_s), u"pulled"_s);
    QCOMPARE(check(u"stick1"_s), u"whole"_s);
}

// Pulled out in the middle of a save over an older file. The stick is held
// back under its file system (device-mapper's delay target makes every
// write wait 20 s, reads not), and the host pulls it 4 s after the last
// question of the save is answered: the save fails with the system's
// reason, never silence; the report is answered by the pad; and on the
// host the older file is whole, with nothing beside it.
void UsbSticksTest::pulledDuringASaveTheReasonIsShownTheOldFileKept()
{
    const QString partition = plugIn(u"stick1"_s);
    QVERIFY2(partition.startsWith(u"/dev/"_s), qPrintable(partition));
    const QByteArray older = "// an older bind file\n";
    {
        const QString point = mount(partition);
        QCOMPARE(point, u"/media/root/PLAYER ONE"_s);
        QFile file(point + u"/UserSettingsCode"_s);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(older), older.size());
        file.close();
        const QString unmounted =
            command(u"udisksctl"_s, {u"unmount"_s, u"-b"_s, partition, u"--no-user-interaction"_s});
        QVERIFY2(!unmounted.startsWith(u'('), qPrintable(unmounted));
    }
    const QString sectors = command(u"blockdev"_s, {u"--getsz"_s, partition});
    const QString held = command(u"dmsetup"_s, {u"create"_s, u"held"_s, u"--table"_s,
                                                u"0 %1 delay %2 0 0 %2 0 20000"_s.arg(sectors, partition)});
    QVERIFY2(!held.startsWith(u'('), qPrintable(held));
    QString mounted;
    const auto release = qScopeGuard([&] {
        if (mounted.startsWith(u'/'))
            command(u"umount"_s, {u"-l"_s, mounted});
        command(u"dmsetup"_s, {u"remove"_s, u"--force"_s, u"held"_s});
    });
    mounted = mount(u"/dev/mapper/held"_s);
    QCOMPARE(mounted, u"/media/root/PLAYER ONE"_s);

    QString scheduled;
    QString report;
    const auto questionOnYes = [] {
        auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        return question && question->icon() != QMessageBox::Critical
               && QApplication::focusWidget() == static_cast<QWidget *>(question->button(QMessageBox::Yes));
    };
    DialogScript script(joined({
        {
            press(UinputPad::Start),
            until([] { return saveDialog() && rows().contains(u"PLAYER ONE"_s); }),
        },
        toTheSidebar(),
        downTo(mounted),
        {
            press(UinputPad::RightBumper),
            press(UinputPad::RightBumper),
            until([] { return focusedName() == u"fileNameEdit"_s; }),
            press(UinputPad::A), // the older file is there: the dialog asks
            until([] { return DialogScript::dialogUp<QMessageBox>(); }),
            press(UinputPad::Left),
            until(questionOnYes),
            until([&] { return scheduled = host(u"pull-in stick1 4"_s), true; }),
            press(UinputPad::A),
            reportShown(&report),
            press(UinputPad::A),
            until([] { return !QApplication::activeModalWidget(); }),
        },
    }));
    run(script);
    QCOMPARE(scheduled, u"scheduled"_s);
    QCOMPARE(host(u"pulled stick1"_s), u"pulled"_s);
    // The writing failed, not the making (the save was under way when the
    // stick went), for the reason the system gives for a device gone.
    const QString writing = u"Cannot write file %1/UserSettingsCode:\n"_s.arg(mounted);
    const QStringList reasons{qt_error_string(EIO), qt_error_string(ENODEV)};
    QVERIFY2(report.startsWith(writing) && reasons.contains(report.sliced(writing.size())),
             qPrintable(u"the report: "_s + report));
    QCOMPARE(host(u"check stick1 UserSettingsCode %1"_s.arg(QString::fromLatin1(digest(older)))), u"whole"_s);
}

QTEST_MAIN(UsbSticksTest)
#include "tst_usbsticks.moc"
