// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Submit: the bind file byte for byte, cancel, and failures that never lose
// or damage a file.
#include "ReportRecorder.h"
#include "SaveDialogStandIn.h"

#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "export/BindFileExport.h"
#include "export/BindSegment.h"
#include "framework/controls/BevelButton.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/PopupMenu.h"
#include "framework/files/BinaryStream.h"
#include "framework/savedialog/SaveDialog.h"
#include "window/Window1.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QProcess>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Both still differ from the 1266 bytes a save should leave.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opening with WriteOnly cuts off whatever the file held. The bytes are flushed when the QFile
// goes out of scope, so the content is in place before the caller presses Submit.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden and System entries are asked for as well, so a temporary file with a leading dot or a
// FIFO shows up in the list. The cases compare this list to prove that a save leaves nothing
// beside its target.
QStringList entriesOf(const QTemporaryDir &dir)
{
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// A disk that fails the nth write handed to it, as a failing disk would.
class FailingWrites
{
public:
    explicit FailingWrites(int failing, int error)
        : m_standIn([this, failing, error](framework::Platform &services) {
            services.writeAt = [this, failing, error, real = services.writeAt](
                                   int handle, qint64 offset, QByteArrayView bytes) -> qint64 {
                // Writes are counted from 1 and just the one that matches fails: with failing = 2,
                // the first goes to the real function, the second fails and the third is real
                // again.
                if (++m_writes == failing) {
                    // The error is left in errno right before returning -1, the way a system call
                    // reports a failure. The report's text for EIO is checked in
                    // failedWriteReachesTheReport.
                    errno = error;
                    return -1;
                }
                return real(handle, offset, bytes);
            };
        })
    { }

private:
    int m_writes = 0;
    framework::Platform::StandIn m_standIn;
};

} // namespace

// One window serves all cases, while init gives each case its own folder and target path. A case
// that saves usually puts a SaveDialogStandIn on the stack first and then calls pressSubmit; two
// cases drive the real dialog from a timer instead.
class ExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void fileIsTheBindFileByteForByte();
    void segmentsStandAtTheirOffsets_data();
    void segmentsStandAtTheirOffsets();
    void sameBytesWhateverTheDropDownsShow_data();
    void sameBytesWhateverTheDropDownsShow();
    void savingAgainReplacesTheFileWhole();
    void cancelDoesNothing();
    void fileThatCannotBeCreated_data();
    void fileThatCannotBeCreated();
    void failedWriteReachesTheReport();
    void pressThroughTheRealSaveDialog();
    void existingBindFileIsListed();
    void specialFileIsNeverReplaced_data();
    void specialFileIsNeverReplaced();
    void savingOverALinkWritesItsTarget();
    void permissionBits_data();
    void permissionBits();
    void aReaderOfTheOldFileKeepsItsView();
    void saveKeyPressesSubmit_data();
    void saveKeyPressesSubmit();
    void saveKeyWhileAListIsOpen();

private:
    void pressSubmit();

    framework::SaveDialog m_saveDialog; // the program's, where a case shows it
    // Not owned here: the QPointer turns null if the window is deleted.
    QPointer<padbinder::Window1> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_target;
};

void ExportTest::initTestCase()
{
    // The native dialog has no Qt children to reach. With Qt's own one, the cases that show the
    // dialog can find its fileNameEdit and listView by name.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    m_window = padbinder::instance::Window1();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void ExportTest::cleanupTestCase()
{
    framework::Window::closeAll();
    padbinder::FinalRelease();
}

// Every case starts in a new empty folder with every drop-down blank,
// whatever the one before it did or where it stopped.
void ExportTest::init()
{
    // Index 0 is the blank entry.
    for (auto *popup : m_window->contentArea().findChildren<framework::PopupMenu *>())
        popup->setCurrentIndex(0);
    // The new folder is made first; the assignment then destroys the earlier case's QTemporaryDir,
    // which deletes that folder with all it holds.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Just a path: no file exists there until a case writes one or a save makes it.
    m_target = m_dir->filePath(u"UserSettingsCode"_s);
}

void ExportTest::pressSubmit()
{
    // The handler runs before the click returns, so cases can check the file and the reports right
    // after it. With a real modal dialog this call blocks until the dialog closes, so timers that
    // answer it must be started beforehand.
    QTest::mouseClick(m_window->BevelButton1(), Qt::LeftButton);
}

void ExportTest::fileIsTheBindFileByteForByte()
{
    ReportRecorder reports;
    SaveDialogStandIn dialog(m_target);
    pressSubmit();

    QCOMPARE(dialog.calls(), 1);
    QCOMPARE(dialog.filter(), u"application/vnd.ms-excel"_s);
    QCOMPARE(dialog.suggestedName(), u"UserSettingsCode"_s);
    QCOMPARE(reports.count(), 0);                                    // silent on success
    QCOMPARE(entriesOf(*m_dir), QStringList{u"UserSettingsCode"_s}); // no extension, no leftovers

    const QByteArray bytes = readAll(m_target);
    // The end of the last segment in segmentsStandAtTheirOffsets_data: 1166 + 100 = 1266.
    QCOMPARE(bytes.size(), 1266);
    QCOMPARE(bytes.first(4), "bind"_ba);
    // The second segment starts at 95 with a space, so its word "bind" stands at 96.
    QCOMPARE(bytes.at(95), ' ');
    QCOMPARE(bytes.sliced(96, 4), "bind"_ba);
    // One for each of the thirteen segments; the A button has none, which is checked below.
    QCOMPARE(bytes.count("bind"), 13);
    QVERIFY(!bytes.contains('\r') && !bytes.contains('\n'));
    QCOMPARE(bytes.back(), ' ');
    QVERIFY(!bytes.contains("A_BUTTON") && !bytes.contains("bind A"));
    // The lowercase letters allowed are just those of "bind", and the digits just those of STICK1
    // and STICK2.
    for (char c : bytes)
        QVERIFY(c == ' ' || c == '_' || (c >= 'A' && c <= 'Z') || c == '1' || c == '2'
                || QByteArray("bind").contains(c));
    QCOMPARE(bytes, padbinder::bindFileContent());
    // Pinned apart from the code that makes the bytes: the file's SHA-256,
    // as the tests on real windows and real file systems know it.
    QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(),
             "bfb73a216eaa9b074b3eb212f13a8f56438a65be7723c7fe1724bedb7c3952e2"_ba);
}

void ExportTest::segmentsStandAtTheirOffsets_data()
{
    // The segments join without gaps, each offset being the one before plus its length: 285 + 94 =
    // 379, then 379 + 94 = 473. A changed length therefore moves every later row. The first
    // command has no leading space; the others carry theirs as part of the segment.
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("command");

    QTest::newRow("B_BUTTON") << 0 << 95 << "bind B_BUTTON"_ba;
    QTest::newRow("X_BUTTON") << 95 << 95 << " bind X_BUTTON"_ba;
    QTest::newRow("Y_BUTTON") << 190 << 95 << " bind Y_BUTTON"_ba;
    QTest::newRow("L_SHOULDER") << 285 << 94 << " bind L_SHOULDER"_ba;
    QTest::newRow("R_SHOULDER") << 379 << 94 << " bind R_SHOULDER"_ba;
    QTest::newRow("L_TRIGGER") << 473 << 96 << " bind L_TRIGGER"_ba;
    QTest::newRow("R_TRIGGER") << 569 << 96 << " bind R_TRIGGER"_ba;
    QTest::newRow("UP") << 665 << 102 << " bind UP"_ba;
    QTest::newRow("DOWN") << 767 << 98 << " bind DOWN"_ba;
    QTest::newRow("LEFT") << 865 << 101 << " bind LEFT"_ba;
    QTest::newRow("RIGHT") << 966 << 100 << " bind RIGHT"_ba;
    QTest::newRow("STICK1") << 1066 << 100 << " bind STICK1"_ba;
    QTest::newRow("STICK2") << 1166 << 100 << " bind STICK2"_ba;
}

void ExportTest::segmentsStandAtTheirOffsets()
{
    QFETCH(int, offset);
    QFETCH(int, length);
    QFETCH(QByteArray, command);

    const QByteArray bytes = padbinder::bindFileContent();
    const QByteArray segment = bytes.sliced(offset, length);
    QVERIFY(segment.startsWith(command));
    // After the command there is nothing but padding: "bind B_BUTTON" takes 13 of its 95 bytes,
    // which leaves 82 spaces.
    QCOMPARE(segment.sliced(command.size()), QByteArray(length - command.size(), ' '));
    // A segment must end at the end of the file (1166 + 100 = 1266) or right where the next " bind
    // " begins, so a wrong length shows even if the padding matches.
    QVERIFY(offset + length == bytes.size() || bytes.sliced(offset + length).startsWith(" bind "));
}

void ExportTest::sameBytesWhateverTheDropDownsShow_data()
{
    QTest::addColumn<QList<int>>("selections"); // one index per drop-down, PopupMenu4 first

    // The parentheses matter: QList<int>(14, 0) is fourteen zeros, while braces would make a list
    // of the two numbers 14 and 0.
    QTest::newRow("all blank") << QList<int>(14, 0);
    QTest::newRow("all set") << QList<int>(14, 47);
    QTest::newRow("a mix") << QList<int>{1, 0, 16, 32, 0, 47, 2, 0, 0, 9, 10, 0, 44, 3};
}

void ExportTest::sameBytesWhateverTheDropDownsShow()
{
    QFETCH(QList<int>, selections);

    // The drop-downs are numbered from 4, so i = 0 is PopupMenu4 and i = 13 is PopupMenu17. In the
    // mixed row the third value, 16, goes to PopupMenu6.
    for (int i = 0; i < 14; ++i)
        m_window->control<framework::PopupMenu>(u"PopupMenu%1"_s.arg(i + 4))
            ->setCurrentIndex(selections.at(i));

    SaveDialogStandIn dialog(m_target);
    pressSubmit();
    // The expected bytes take no input from the window, so one row that differs means a selection
    // has leaked into the file.
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
    for (int i = 0; i < 14; ++i) // and the window is left as it was
        QCOMPARE(m_window->control<framework::PopupMenu>(u"PopupMenu%1"_s.arg(i + 4))->currentIndex(),
                 selections.at(i));
}

void ExportTest::savingAgainReplacesTheFileWhole()
{
    // Longer than the 1266 bytes saved, so a save that wrote over the start without dropping the
    // rest would leave a file of 5000 bytes.
    writeFile(m_target, QByteArray(5000, 'x'));
    SaveDialogStandIn dialog(m_target);
    pressSubmit();
    QCOMPARE(QFileInfo(m_target).size(), 1266);
    pressSubmit();
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
    QCOMPARE(entriesOf(*m_dir).size(), 1);
}

void ExportTest::cancelDoesNothing()
{
    ReportRecorder reports;
    // A choice other than blank, so that a cancel which reset the window would be noticed at the
    // end.
    m_window->PopupMenu7()->setCurrentIndex(5);
    SaveDialogStandIn dialog; // answers with a cancel
    pressSubmit();
    QCOMPARE(dialog.calls(), 1);
    QVERIFY(entriesOf(*m_dir).isEmpty());
    QCOMPARE(reports.count(), 0);
    QCOMPARE(m_window->PopupMenu7()->currentIndex(), 5);
}

void ExportTest::fileThatCannotBeCreated_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("folder that does not exist")
        << u"missing/UserSettingsCode"_s << u"No such file or directory"_s;
    QTest::newRow("existing folder as the target") << u"folder"_s << u"directory"_s;
}

void ExportTest::fileThatCannotBeCreated()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);

    // Made for both rows: one uses it as the target, and for the other it is an entry that must
    // stay as it is.
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const QString target = m_dir->filePath(name);
    // Taken after the folder is made and before the press, so the later comparison shows just what
    // the save added or removed.
    const QStringList before = entriesOf(*m_dir);

    ReportRecorder reports;
    SaveDialogStandIn dialog(target);
    pressSubmit();

    QCOMPARE(reports.count(), 1);
    // A file that cannot be created is reported as a NilObjectException, a write that fails later
    // as an IOException; failedWriteReachesTheReport checks the other one.
    QCOMPARE(reports.last().className, u"NilObjectException"_s);
    QVERIFY2(reports.last().message.contains(QDir::toNativeSeparators(target)),
             qPrintable(reports.last().message));
    QVERIFY2(reports.last().message.contains(reason), qPrintable(reports.last().message));
    QCOMPARE(entriesOf(*m_dir), before);
    // With the folder as the target, the save must not put a file inside it either.
    QVERIFY(QDir(m_dir->filePath(u"folder"_s)).isEmpty());

    // The program goes on: the next save works.
    dialog.answer(m_target);
    pressSubmit();
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
}

// What a failed write leaves, reason by reason, is the save's own business
// (tst_files, and the real file systems in tests/filesystems/); here, that
// the failure leaves the handler as the stream raised it and reaches the
// report, and that Submit writes nothing of its own beside the file.
void ExportTest::failedWriteReachesTheReport()
{
    const QByteArray old("the user's earlier bind file");
    writeFile(m_target, old);

    ReportRecorder reports;
    SaveDialogStandIn dialog(m_target);
    {
        // The first write is the one that fails. The inner block keeps the failing disk to this
        // one press.
        const FailingWrites failingDisk(1, EIO);
        pressSubmit();
    }

    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().className, u"IOException"_s);
    QCOMPARE(reports.last().message,
             u"Cannot write file %1:\nInput/output error"_s.arg(QDir::toNativeSeparators(m_target)));
    // The earlier content must survive whole, and the next check shows that no partly written file
    // stays beside it.
    QCOMPARE(readAll(m_target), old);
    QCOMPARE(entriesOf(*m_dir), QStringList{u"UserSettingsCode"_s});
}

void ExportTest::pressThroughTheRealSaveDialog()
{
    ReportRecorder reports;
    QString suggested;
    QString filter;
    QStringList filters;
    bool answered = false;

    // The dialog is modal: answer it from the event loop it runs.
    QTimer driver;
    // Runs every 20 ms while the dialog's event loop turns. Until the dialog is up the cast gives
    // null and the tick does nothing.
    driver.callOnTimeout(this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || answered)
            return;
        // Set before Return is sent, so that a later tick which still finds the dialog does not
        // answer it twice.
        answered = true;
        auto *name = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        QVERIFY(name);
        // The suggestion has to be read before setText below replaces it.
        suggested = name->text();
        filter = dialog->selectedNameFilter();
        filters = dialog->nameFilters();
        // A full path, so the file lands in the case's folder whichever folder the dialog opened
        // in.
        name->setText(m_target);
        QTest::keyClick(name, Qt::Key_Return);
    });
    driver.start(20);
    QTimer::singleShot(10000, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // a broken flow fails instead of hanging
    });

    pressSubmit();

    QVERIFY(answered);
    QCOMPARE(suggested, u"UserSettingsCode"_s);
    // The Excel filter comes first in the list, yet "All files" is the one selected, so that a
    // name without an extension is shown.
    QCOMPARE(filter, u"All files (*)"_s);
    QVERIFY2(filters.size() == 2 && filters.constFirst().startsWith(u"Excel"_s),
             qPrintable(filters.join(u", "_s)));
    QCOMPARE(reports.count(), 0);
    QCOMPARE(entriesOf(*m_dir), QStringList{u"UserSettingsCode"_s});
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
}

// The bind file a player came to replace has no extension: the dialog must
// list it, to be seen and picked.
void ExportTest::existingBindFileIsListed()
{
    writeFile(m_target, "the player's earlier bind file");
    QStringList listed;
    QTimer driver;
    // The dialog's file list fills in the background, so each tick reads it afresh until the name
    // appears, then cancels. If it never appears, the ten-second timer closes the dialog and the
    // last names read are printed.
    driver.callOnTimeout(this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (QDir(dialog->directory()) != QDir(m_dir->path()))
            dialog->setDirectory(m_dir->path());
        auto *view = dialog->findChild<QListView *>(u"listView"_s);
        QVERIFY(view);
        listed.clear();
        // The model covers the whole file system; the rows under the view's root index are those
        // of the folder shown.
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
            listed << view->model()->index(row, 0, view->rootIndex()).data().toString();
        if (listed.contains(u"UserSettingsCode"_s))
            dialog->reject();
    });
    driver.start(20);
    QTimer::singleShot(10000, this, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // what was listed is then shown below
    });

    pressSubmit();

    QVERIFY2(listed.contains(u"UserSettingsCode"_s), qPrintable(u"listed: "_s + listed.join(u", "_s)));
}

void ExportTest::specialFileIsNeverReplaced_data()
{
    QTest::addColumn<mode_t>("type");
    QTest::newRow("character device (a copy of /dev/null)") << mode_t(S_IFCHR);
    QTest::newRow("FIFO") << mode_t(S_IFIFO);
}

void ExportTest::specialFileIsNeverReplaced()
{
    QFETCH(mode_t, type);
    const QByteArray node = QFile::encodeName(m_target);
    // The device number counts for the character device alone, so the FIFO passes 0. A FIFO can be
    // made by any user, which lets that row run without root.
    if (::mknod(node.constData(), type | 0666, type == S_IFCHR ? makedev(1, 3) : 0) != 0)
        QSKIP("cannot make the node here (making a device node needs root)");

    ReportRecorder reports;
    SaveDialogStandIn dialog(m_target);
    pressSubmit();

    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.last().className, u"NilObjectException"_s);
    QVERIFY2(reports.last().message.startsWith(
                 u"Cannot create file %1:\nNot a regular file"_s.arg(QDir::toNativeSeparators(m_target))),
             qPrintable(reports.last().message));
    struct stat after
    {
    };
    // lstat looks at the entry itself and does not follow a link, so a node swapped for a link
    // would be seen too.
    QCOMPARE(::lstat(node.constData(), &after), 0);
    QCOMPARE(after.st_mode & S_IFMT, type); // still the node it was
    QCOMPARE(entriesOf(*m_dir), QStringList{u"UserSettingsCode"_s});
}

void ExportTest::savingOverALinkWritesItsTarget()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"real"_s));
    const QString real = m_dir->filePath(u"real/bind"_s);
    writeFile(real, "old");
    // The link's text is relative and resolves from the link's own folder. symLinkTarget gives the
    // absolute path, which is why it can be compared with real below.
    QVERIFY(QFile::link(u"real/bind"_s, m_target));

    SaveDialogStandIn dialog(m_target);
    pressSubmit();

    QVERIFY(QFileInfo(m_target).isSymLink());
    QCOMPARE(QFileInfo(m_target).symLinkTarget(), real);
    QCOMPARE(readAll(real), padbinder::bindFileContent());
    // The target's folder is checked as well, hidden files included, for anything left beside the
    // file.
    QCOMPARE(QDir(m_dir->filePath(u"real"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"bind"_s});
}

void ExportTest::permissionBits_data()
{
    // Modes are octal. A new file gets 0666 less the umask: 022 gives 0644, 077 gives 0600. An
    // existing file keeps its mode: 0664 under umask 077 would drop to 0600 if it were treated as
    // new.
    QTest::addColumn<int>("existing"); // the old file's mode; -1: no old file
    QTest::addColumn<int>("umask");
    QTest::addColumn<int>("expected");

    QTest::newRow("new file, umask 022") << -1 << 022 << 0644;
    QTest::newRow("new file, umask 077") << -1 << 077 << 0600;
    QTest::newRow("existing 0640 stays 0640") << 0640 << 022 << 0640;
    QTest::newRow("existing 0664 stays 0664 under umask 077") << 0664 << 077 << 0664;
}

void ExportTest::permissionBits()
{
    QFETCH(int, existing);
    QFETCH(int, umask);
    QFETCH(int, expected);

    const QByteArray path = QFile::encodeName(m_target);
    if (existing >= 0) {
        writeFile(m_target, "old");
        // Set outright, since the mode writeFile leaves depends on the umask the test was started
        // with.
        QCOMPARE(::chmod(path.constData(), mode_t(existing)), 0);
    }
    // The umask belongs to the whole process, so it is changed for the press alone and put back
    // before the checks. The leading colons are needed because the fetched variable hides the
    // function's name.
    const mode_t previous = ::umask(mode_t(umask));
    SaveDialogStandIn dialog(m_target);
    pressSubmit();
    ::umask(previous);

    struct stat saved
    {
    };
    QCOMPARE(::stat(path.constData(), &saved), 0);
    // The mask drops the file type and keeps the permission bits along with setuid, setgid and
    // sticky.
    QCOMPARE(int(saved.st_mode & 07777), expected);
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
}

void ExportTest::aReaderOfTheOldFileKeepsItsView()
{
    const QByteArray old("the bind file another program is reading");
    writeFile(m_target, old);
    // Another process opens the old file, waits for a line, then prints
    // what its descriptor reads.
    QProcess reader;
    // The argument after the script becomes $0, so the path reaches the shell as data and needs no
    // quoting of its own. Descriptor 3 is opened before read starts to wait.
    reader.start(u"/bin/sh"_s, {u"-c"_s, u"exec 3<\"$0\"; read -r _; cat <&3"_s, m_target});
    QVERIFY(reader.waitForStarted());
    // A started shell has not necessarily opened the file yet. Saving before descriptor 3 points
    // at it could let the shell open the new file, and the case would prove nothing.
    QTRY_COMPARE(QFileInfo(u"/proc/%1/fd/3"_s.arg(reader.processId())).symLinkTarget(), m_target);

    SaveDialogStandIn dialog(m_target);
    pressSubmit();
    reader.write("\n");
    reader.closeWriteChannel();
    QVERIFY(reader.waitForFinished());

    // This holds when the save puts a new file at the path and leaves the old one's bytes alone;
    // rewriting in place would change what descriptor 3 reads.
    QCOMPARE(reader.readAllStandardOutput(), old);
    QCOMPARE(readAll(m_target), padbinder::bindFileContent());
}

void ExportTest::saveKeyPressesSubmit_data()
{
    QTest::addColumn<QString>("focus"); // the control with the focus; empty: none
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("report"); // the exception reported; empty: none

    QTest::newRow("no control focused") << QString() << u"UserSettingsCode"_s << QString();
    QTest::newRow("from a drop-down") << u"PopupMenu9"_s << u"UserSettingsCode"_s << QString();
    QTest::newRow("failure goes to the report")
        << u"PopupMenu4"_s << u"missing/UserSettingsCode"_s << u"NilObjectException"_s;
}

void ExportTest::saveKeyPressesSubmit()
{
    QFETCH(QString, focus);
    QFETCH(QString, answer);
    QFETCH(QString, report);

    framework::BevelButton *submit = m_window->BevelButton1();
    QCOMPARE(submit->focusPolicy(), Qt::NoFocus);
    QCOMPARE(submit->accessibleName(), QString()); // read from its text, "Submit"
    QCOMPARE(submit->text(), u"Submit"_s);
    // Taken in the platform's own spelling of the key, the form the tool tip has to show.
    const QString key = QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText);
    QVERIFY2(submit->toolTip().contains(key), qPrintable(submit->toolTip()));
    QCOMPARE(submit->accessibleDescription(), submit->toolTip());

    // The cast gives both branches one type, which the conditional operator needs.
    QWidget *target =
        focus.isEmpty() ? static_cast<QWidget *>(m_window) : m_window->control<framework::PopupMenu>(focus);
    // A window's shortcut works only while that window is active, so the key must wait for the
    // activation.
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    // Focus left by an earlier case is cleared for the row without any. If no widget has it, the
    // window itself is given the focus.
    if (focus.isEmpty() && QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    else
        target->setFocus();
    ReportRecorder reports;
    SaveDialogStandIn dialog(m_dir->filePath(answer));
    QTest::keySequence(target, QKeySequence::Save);

    QTRY_COMPARE(dialog.calls(), 1);
    if (report.isEmpty()) {
        QCOMPARE(reports.count(), 0);
        QCOMPARE(readAll(m_target), padbinder::bindFileContent());
    } else {
        QTRY_COMPARE(reports.count(), 1);
        QCOMPARE(reports.last().className, report);
        // The answer lay in a folder that does not exist, and the failed save must not have made
        // that folder.
        QVERIFY(entriesOf(*m_dir).isEmpty());
    }
    // Saving by key leaves the focus where it was and does not move it to the button.
    QVERIFY(!submit->hasFocus());
}

void ExportTest::saveKeyWhileAListIsOpen()
{
    // An open list is a popup of its own: Qt gives it every key, and the
    // window's shortcuts wait until it closes. The key neither saves nor
    // closes the list.
    auto *popup = m_window->PopupMenu5();
    popup->showPopup();
    QTRY_VERIFY(QApplication::activePopupWidget());
    SaveDialogStandIn dialog(m_target);
    QTest::keySequence(QApplication::activePopupWidget(), QKeySequence::Save);
    QVERIFY(QApplication::activePopupWidget());
    // Still the blank entry that init selected, so the key picked nothing from the list either.
    QCOMPARE(popup->currentIndex(), 0);
    popup->hidePopup();
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Once the list is closed the key saves, once: a press swallowed by the
    // list and let through late would have saved before it.
    QTest::keySequence(m_window, QKeySequence::Save);
    QTRY_COMPARE(dialog.calls(), 1);
    QTRY_COMPARE(readAll(m_target), padbinder::bindFileContent());
    // Counted once more after the wait for the file, so that a second save arriving meanwhile
    // would show as 2.
    QCOMPARE(dialog.calls(), 1);
}

QTEST_MAIN(ExportTest)
#include "tst_export.moc"
