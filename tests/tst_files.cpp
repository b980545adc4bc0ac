// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The durable save on its own, in a temporary folder: what lands on disk,
// what is refused, and what a failure leaves. Real file systems and their
// faults are in tests/filesystems/.
#include "FileSizeLimit.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace Qt::StringLiterals;
using framework::BinaryStream;
using framework::FolderItem;
using framework::Platform;

namespace {

const QByteArray kOld = "the old contents";
const QByteArray kNew = QByteArray(1266, 'n');

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode : 0;
}

// A stream for path through a file item, as the export makes it; none,
// with *failure set to the report, when the file cannot be created.
std::unique_ptr<BinaryStream> streamTo(const QString &path, QString *failure = nullptr)
{
    FolderItem file(path);
    std::unique_ptr<BinaryStream> stream = file.createBinaryFile(u"application/octet-stream"_s);
    if (!stream && failure)
        *failure = file.lastError();
    return stream;
}

// Saves kNew to path, as the export does. Empty on success, else the
// message of the report.
QString save(const QString &path)
{
    QString failure;
    const std::unique_ptr<BinaryStream> stream = streamTo(path, &failure);
    if (!stream)
        return failure;
    try {
        stream->write(kNew.first(500));
        stream->write(kNew.sliced(500));
        stream->close();
    } catch (const framework::IOException &error) {
        return error.message();
    }
    return {};
}

} // namespace

class FilesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void savedWhole_data();
    void savedWhole();
    void refused_data();
    void refused();
    void failedWriteLeavesTheOldFile_data();
    void failedWriteLeavesTheOldFile();
    void closeAfterAFailedWriteFailsToo();
    void droppedStreamLeavesNothing();
    void fileWithOtherLinksIsSavedInPlace_data();
    void fileWithOtherLinksIsSavedInPlace();
    void renameReportedAsFailed_data();
    void renameReportedAsFailed();
    void unnamedFileThatCannotBeNamedLeavesNothing();
    void linkStaysALink();
    void linkToAMissingFileMakesIt();
    void modeIsKept();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void FilesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void FilesTest::savedWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("existing");

    QTest::newRow("new file") << u"UserSettingsCode"_s << false;
    QTest::newRow("over an old file") << u"UserSettingsCode"_s << true;
    // The temporary name does not grow with the target's.
    QTest::newRow("over a 255-byte name") << QString(255, u'n') << true;
    QTest::newRow("a 255-byte new name") << QString(255, u'n') << false;
}

void FilesTest::savedWhole()
{
    QFETCH(QString, name);
    QFETCH(bool, existing);
    const QString target = m_dir->filePath(name);
    if (existing)
        QVERIFY(writeFile(target, kOld));

    QCOMPARE(save(target), QString());
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(entries(m_dir->path()), QStringList{name}); // nothing beside it
}

void FilesTest::refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a missing folder") << u"missing/file"_s
                                      << u"The folder %1/missing cannot be opened: "
                                         "No such file or directory"_s;
    QTest::newRow("a folder") << u"folder"_s << u"Is a directory"_s;
    QTest::newRow("a FIFO") << u"fifo"_s << u"Not a regular file (a device, a pipe or a socket)"_s;
    QTest::newRow("a device") << u"device"_s << u"Not a regular file (a device, a pipe or a socket)"_s;
    QTest::newRow("a name longer than 255 bytes") << QString(256, u'n') << u"File name too long"_s;
    QTest::newRow("a link in a loop") << u"loop"_s << u"Too many levels of symbolic links"_s;
}

void FilesTest::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const QByteArray fifo = QFile::encodeName(m_dir->filePath(u"fifo"_s));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray device = QFile::encodeName(m_dir->filePath(u"device"_s));
    if (name == u"device"_s && ::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    QVERIFY(QFile::link(u"loop"_s, m_dir->filePath(u"loop"_s)));
    const QStringList before = entries(m_dir->path());

    const QString target = m_dir->filePath(name);
    const QString message = save(target);
    QVERIFY2(message.startsWith(u"Cannot create file %1:\n"_s.arg(QDir::toNativeSeparators(target))),
             qPrintable(message));
    QVERIFY2(message.contains(reason.replace(u"%1"_s, QDir::toNativeSeparators(m_dir->path()))),
             qPrintable(message));
    QCOMPARE(entries(m_dir->path()), before);
    QVERIFY(S_ISFIFO(modeOf(m_dir->filePath(u"fifo"_s))));
}

void FilesTest::failedWriteLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("sizeLimit"); // else the disk fails the write
    QTest::addColumn<QString>("reason");

    QTest::newRow("file size limit") << true << u"File too large"_s;
    QTest::newRow("the disk fails the write") << false << u"Input/output error"_s;
}

void FilesTest::failedWriteLeavesTheOldFile()
{
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));

    QString message;
    if (sizeLimit) {
        const FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        message = save(target);
    } else {
        const Platform::StandIn failingDisk([](Platform &services) {
            services.writeAt = [](int, qint64, QByteArrayView) -> qint64 {
                errno = EIO;
                return -1;
            };
        });
        message = save(target);
    }

    QCOMPARE(message, u"Cannot write file %1:\n%2"_s.arg(QDir::toNativeSeparators(target), reason));
    QCOMPARE(readAll(target), kOld);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::closeAfterAFailedWriteFailsToo()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    const std::unique_ptr<BinaryStream> stream = streamTo(target);
    QVERIFY(stream);
    {
        const FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        stream->write(kNew);
        QVERIFY_THROWS_EXCEPTION(framework::IOException, stream->close());
    }
    // The stream stays failed: a second close neither saves nor succeeds.
    QVERIFY_THROWS_EXCEPTION(framework::IOException, stream->close());
    QVERIFY_THROWS_EXCEPTION(framework::IOException, stream->write(kNew));
    QCOMPARE(readAll(target), kOld);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::droppedStreamLeavesNothing()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    {
        const std::unique_ptr<BinaryStream> stream = streamTo(target);
        QVERIFY(stream);
        stream->write(kNew);
    } // dropped without close()
    QCOMPARE(readAll(target), kOld);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::fileWithOtherLinksIsSavedInPlace_data()
{
    QTest::addColumn<bool>("diskFails");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("report");

    QTest::newRow("saved") << false << kNew << QString();
    QTest::newRow("the disk fails the write: the old bytes go back")
        << true << kOld << u"Input/output error\nThe file still holds what it held before."_s;
}

// A rename would give one name a new file and leave the old bytes under the
// others: such a file is written where it is, every name seeing the save.
void FilesTest::fileWithOtherLinksIsSavedInPlace()
{
    QFETCH(bool, diskFails);
    QFETCH(QByteArray, expected);
    QFETCH(QString, report);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    const QString other = m_dir->filePath(u"other-name"_s);
    QVERIFY(writeFile(target, kOld));
    QCOMPARE(::link(QFile::encodeName(target).constData(), QFile::encodeName(other).constData()), 0);
    struct stat before
    {
    };
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);

    // Fails the first write handed to the disk, the new bytes; the old
    // ones put back after it go through.
    int writes = 0;
    const Platform::StandIn disk([&](Platform &services) {
        services.writeAt = [&, real = services.writeAt](int file, qint64 offset,
                                                        QByteArrayView bytes) -> qint64 {
            if (diskFails && ++writes == 1) {
                errno = EIO;
                return -1;
            }
            return real(file, offset, bytes);
        };
    });
    const QString message = save(target);

    QCOMPARE(message, report.isEmpty() ? QString() : u"Cannot write file %1:\n%2"_s.arg(target, report));
    QCOMPARE(readAll(target), expected);
    QCOMPARE(readAll(other), expected);
    struct stat after
    {
    };
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_nlink, nlink_t(2));
    QCOMPARE(entries(m_dir->path()).size(), 2); // the two names, nothing beside them
}

void FilesTest::renameReportedAsFailed_data()
{
    QTest::addColumn<bool>("happened"); // the rename took effect all the same
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("report");

    QTest::newRow("it did not happen: the old file, and the report says so")
        << false << kOld << u"Input/output error\nThe file still holds what it held before."_s;
    QTest::newRow("it did happen: the save is done") << true << kNew << QString();
}

// On a local disk the folder tells for certain which file the name leads
// to after a rename that the system reported as failed.
void FilesTest::renameReportedAsFailed()
{
    QFETCH(bool, happened);
    QFETCH(QByteArray, expected);
    QFETCH(QString, report);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));

    const Platform::StandIn lostReply([&](Platform &services) {
        services.renameAt = [&, real = services.renameAt](int folder, const QByteArray &from,
                                                          const QByteArray &to) {
            if (happened)
                real(folder, from, to);
            errno = EIO;
            return -1;
        };
    });
    const QString message = save(target);

    QCOMPARE(message, report.isEmpty() ? QString() : u"Cannot write file %1:\n%2"_s.arg(target, report));
    QCOMPARE(readAll(target), expected);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::unnamedFileThatCannotBeNamedLeavesNothing()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    int namings = 0;
    const Platform::StandIn fullFolder([&](Platform &services) {
        services.nameAt = [&](int, int, const QByteArray &) {
            ++namings;
            errno = ENOSPC;
            return -1;
        };
    });
    QCOMPARE(save(target), u"Cannot write file %1:\nNo space left on device"_s.arg(target));
    QCOMPARE(namings, 1); // this folder makes unnamed files: the save used one
    QCOMPARE(readAll(target), kOld);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::linkStaysALink()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"real"_s));
    QVERIFY(writeFile(m_dir->filePath(u"real/file"_s), kOld));
    const QString link = m_dir->filePath(u"link"_s);
    QVERIFY(QFile::link(u"real/file"_s, link));

    QCOMPARE(save(link), QString());
    QVERIFY(S_ISLNK(modeOf(link)));
    QCOMPARE(readAll(m_dir->filePath(u"real/file"_s)), kNew);
    QCOMPARE(entries(m_dir->filePath(u"real"_s)), QStringList{u"file"_s});
}

void FilesTest::linkToAMissingFileMakesIt()
{
    QVERIFY(QDir(m_dir->path()).mkdir(u"real"_s));
    const QString link = m_dir->filePath(u"link"_s);
    QVERIFY(QFile::link(u"real/file"_s, link));

    QCOMPARE(save(link), QString());
    QVERIFY(S_ISLNK(modeOf(link)));
    QCOMPARE(readAll(m_dir->filePath(u"real/file"_s)), kNew);
}

void FilesTest::modeIsKept()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    QCOMPARE(save(target), QString());
    QCOMPARE(modeOf(target) & 07777, mode_t(0640));
}

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
