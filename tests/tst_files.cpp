// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The durable save on its own, in a temporary folder: what lands on disk,
// what is refused, and what a failure leaves. Real file systems and their
// faults are in tests/filesystems/.
#include "FileSizeLimit.h"
#include "FolderContents.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/FolderItem.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using framework::BinaryStream;
using framework::FolderItem;
using framework::Platform;

namespace {

using namespace folderContents;

struct stat statOf(const QString &path)
{
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

mode_t modeOf(const QString &path)
{
    return statOf(path).st_mode;
}

// Every extended attribute of a file, ACLs included, as "name=value".
QStringList attributesOf(const QString &path)
{
    const QByteArray file = QFile::encodeName(path);
    QByteArray names(4096, '\0');
    const ssize_t size = ::llistxattr(file.constData(), names.data(), size_t(names.size()));
    QStringList attributes;
    for (const QByteArray &name : names.first(qMax<ssize_t>(size, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(4096, '\0');
        const ssize_t length =
            ::lgetxattr(file.constData(), name.constData(), value.data(), size_t(value.size()));
        attributes << QString::fromLatin1(name + '=' + value.first(qMax<ssize_t>(length, 0)).toHex());
    }
    attributes.sort();
    return attributes;
}

// Every entry under folder, at any depth, relative to it.
QStringList tree(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// A chain of folders below parent, each 200 bytes long, whose whole path is
// longer than the system can name (PATH_MAX); made and removed a step at a
// time. The working folder is the deepest while it lives.
class DeepWorkingFolder
{
public:
    explicit DeepWorkingFolder(const QString &parent)
        : m_previous(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        const QByteArray part(200, 'd');
        m_made = ::chdir(QFile::encodeName(parent).constData()) == 0;
        for (int depth = 0; m_made && depth < kDepth; ++depth)
            m_made = ::mkdir(part.constData(), 0700) == 0 && ::chdir(part.constData()) == 0;
    }
    ~DeepWorkingFolder()
    {
        ::unlink("UserSettingsCode");
        const QByteArray part(200, 'd');
        for (int depth = 0; depth < kDepth; ++depth)
            if (::chdir("..") != 0 || ::rmdir(part.constData()) != 0)
                break;
        if (::fchdir(m_previous) != 0)
            qWarning("cannot go back to the working folder");
        ::close(m_previous);
    }
    DeepWorkingFolder(const DeepWorkingFolder &) = delete;
    DeepWorkingFolder &operator=(const DeepWorkingFolder &) = delete;
    bool made() const { return m_made; }

private:
    static constexpr int kDepth = PATH_MAX / 200 + 1;
    int m_previous;
    bool m_made = false;
};

// A stream for path through a file item, as the export makes it; none,
// with *failure set to the report (and *error to the system's code for it),
// when the file cannot be created.
std::unique_ptr<BinaryStream> streamTo(const QString &path, QString *failure = nullptr, int *error = nullptr)
{
    FolderItem file(path);
    std::unique_ptr<BinaryStream> stream = file.createBinaryFile(u"application/octet-stream"_s);
    if (!stream && failure)
        *failure = file.lastError();
    if (!stream && error)
        *error = file.lastFailure().error;
    return stream;
}

// Saves kNew to path, as the export does. Empty on success, else the
// message of the report, and in *error the system's code the failure kept.
QString save(const QString &path, int *error = nullptr)
{
    QString failure;
    const std::unique_ptr<BinaryStream> stream = streamTo(path, &failure, error);
    if (!stream)
        return failure;
    try {
        stream->write(kNew.first(500));
        stream->write(kNew.sliced(500));
        stream->close();
    } catch (const framework::IOException &thrown) {
        if (error)
            *error = stream->failure() ? stream->failure()->error : -1;
        return thrown.message();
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
    void noRoomForASecondCopy_data();
    void noRoomForASecondCopy();
    void linksLeadWhereTheKernelSays_data();
    void linksLeadWhereTheKernelSays();
    void modeIsKept_data();
    void modeIsKept();
    void attributesAreKept_data();
    void attributesAreKept();
    void ownerThatCannotBeGivenBackIsSavedInPlace();
    void folderThatKeepsItsNames_data();
    void folderThatKeepsItsNames();
    void folderThatRefusesNewFilesIsSavedInPlace();
    void folderSync_data();
    void folderSync();
    void theFolderIsSyncedWithTheNewName();
    void syncsAfterTheRenameInOrder_data();
    void syncsAfterTheRenameInOrder();
    void kernelLinkProtectionsHold_data();
    void kernelLinkProtectionsHold();
    void pathLongerThanTheSystemNames_data();
    void pathLongerThanTheSystemNames();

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
    QTest::addColumn<int>("error"); // the system's code the failure carries

    QTest::newRow("a missing folder") << u"missing/file"_s
                                      << u"The folder %1/missing cannot be opened: "
                                         "No such file or directory"_s
                                      << ENOENT;
    QTest::newRow("a folder") << u"folder"_s << u"Is a directory"_s << EISDIR;
    // The save's own finding, no error of the system's.
    QTest::newRow("a FIFO") << u"fifo"_s << u"Not a regular file (a device, a pipe or a socket)"_s << 0;
    QTest::newRow("a device") << u"device"_s << u"Not a regular file (a device, a pipe or a socket)"_s << 0;
    QTest::newRow("a name longer than 255 bytes")
        << QString(256, u'n') << u"File name too long"_s << ENAMETOOLONG;
    QTest::newRow("a link in a loop") << u"loop"_s << u"Too many levels of symbolic links"_s << ELOOP;
}

void FilesTest::refused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QFETCH(int, error);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    const QByteArray fifo = QFile::encodeName(m_dir->filePath(u"fifo"_s));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const QByteArray device = QFile::encodeName(m_dir->filePath(u"device"_s));
    if (name == u"device"_s && ::mknod(device.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    QVERIFY(QFile::link(u"loop"_s, m_dir->filePath(u"loop"_s)));
    const QStringList before = entries(m_dir->path());

    const QString target = m_dir->filePath(name);
    int kept = -1;
    const QString message = save(target, &kept);
    QCOMPARE(kept, error);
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
    QTest::addColumn<int>("error");

    QTest::newRow("file size limit") << true << u"File too large"_s << EFBIG;
    QTest::newRow("the disk fails the write") << false << u"Input/output error"_s << EIO;
}

void FilesTest::failedWriteLeavesTheOldFile()
{
    QFETCH(bool, sizeLimit);
    QFETCH(QString, reason);
    QFETCH(int, error);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));

    QString message;
    int kept = -1;
    if (sizeLimit) {
        const FileSizeLimit limit(1000);
        QVERIFY(limit.active());
        message = save(target, &kept);
    } else {
        const Platform::StandIn failingDisk([](Platform &services) {
            services.writeAt = [](int, qint64, QByteArrayView) -> qint64 {
                errno = EIO;
                return -1;
            };
        });
        message = save(target, &kept);
    }

    QCOMPARE(message, u"Cannot write file %1:\n%2"_s.arg(QDir::toNativeSeparators(target), reason));
    QCOMPARE(kept, error);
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

void FilesTest::noRoomForASecondCopy_data()
{
    QTest::addColumn<QByteArray>("old");
    QTest::addColumn<bool>("failNaming"); // else the new file's write fails
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("writable"); // the old file, to this user
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("report");

    // The old file's own room (a block) takes the 1266 bytes.
    QTest::newRow("disk full at the write: saved in place")
        << kOld << false << ENOSPC << true << kNew << QString();
    QTest::newRow("quota full at the write: saved in place")
        << kOld << false << EDQUOT << true << kNew << QString();
    QTest::newRow("disk full at the naming: saved in place")
        << kOld << true << ENOSPC << true << kNew << QString();
    // An empty file has no room of its own.
    QTest::newRow("disk full, the old file empty: refused")
        << QByteArray() << false << ENOSPC << true << QByteArray() << u"No space left on device"_s;
    // A file this user may not write is not written in place.
    QTest::newRow("disk full, the old file read-only to this user: refused")
        << kOld << false << ENOSPC << false << kOld << u"No space left on device"_s;
    // Not a matter of room: the old file is kept.
    QTest::newRow("the naming fails otherwise: refused")
        << kOld << true << EIO << true << kOld << u"Input/output error"_s;
}

// A full disk or quota refuses a second copy of the file, but the old one's
// room can still take the new bytes: the file is then saved in place.
void FilesTest::noRoomForASecondCopy()
{
    QFETCH(QByteArray, old);
    QFETCH(bool, failNaming);
    QFETCH(int, error);
    QFETCH(bool, writable);
    QFETCH(QByteArray, expected);
    QFETCH(QString, report);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, old));
    const ino_t inode = statOf(target).st_ino;

    int failures = 0;
    const Platform::StandIn fullDisk([&](Platform &services) {
        // Root may write any file: the system's answer for this user is
        // stood in for.
        services.mayAccess = [&, real = services.mayAccess](int folder, const QByteArray &name, int mode) {
            if (!writable && name == "UserSettingsCode") {
                errno = EACCES;
                return -1;
            }
            return real(folder, name, mode);
        };
        services.nameAt = [&, real = services.nameAt](int file, int folder, const QByteArray &name) {
            if (failNaming && failures == 0) {
                ++failures;
                errno = error;
                return -1;
            }
            return real(file, folder, name);
        };
        services.writeAt = [&, real = services.writeAt](int file, qint64 offset,
                                                        QByteArrayView bytes) -> qint64 {
            if (!failNaming && failures == 0) {
                ++failures;
                errno = error;
                return -1;
            }
            return real(file, offset, bytes);
        };
    });
    const QString message = save(target);

    QCOMPARE(message, report.isEmpty() ? QString() : u"Cannot write file %1:\n%2"_s.arg(target, report));
    QCOMPARE(failures, 1);
    QCOMPARE(readAll(target), expected);
    QCOMPARE(statOf(target).st_ino, inode); // the same file, in every case
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::linksLeadWhereTheKernelSays_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("links"); // "name>target"
    QTest::addColumn<QStringList>("oldFiles");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("saved"); // the file that must get the bytes

    QTest::newRow("a link") << QStringList{u"real"_s} << QStringList{u"link>real/file"_s}
                            << QStringList{u"real/file"_s} << u"link"_s << u"real/file"_s;
    QTest::newRow("a link to a file not made yet")
        << QStringList{u"real"_s} << QStringList{u"link>real/file"_s} << QStringList{} << u"link"_s
        << u"real/file"_s;
    QTest::newRow("a chain of two links")
        << QStringList{u"real"_s} << QStringList{u"first>second"_s, u"second>real/file"_s}
        << QStringList{u"real/file"_s} << u"first"_s << u"real/file"_s;
    // ".." is the parent of the folder the link really stands in (d/deep),
    // not of the path as written (d): a decoy stands at d/real.
    const QStringList climbing{u"d/alias>deep/sub"_s, u"d/deep/sub/UserSettingsCode>../real"_s};
    QTest::newRow("a link climbing out of a linked folder, a decoy on the way")
        << QStringList{u"d/deep/sub"_s} << climbing << QStringList{u"d/deep/real"_s, u"d/real"_s}
        << u"d/alias/UserSettingsCode"_s << u"d/deep/real"_s;
    QTest::newRow("the same, the file not made yet")
        << QStringList{u"d/deep/sub"_s} << climbing << QStringList{u"d/real"_s}
        << u"d/alias/UserSettingsCode"_s << u"d/deep/real"_s;
}

// A link stays a link and the file it leads to, as the kernel follows it,
// gets the bytes; every other file keeps its own.
void FilesTest::linksLeadWhereTheKernelSays()
{
    QFETCH(QStringList, folders);
    QFETCH(QStringList, links);
    QFETCH(QStringList, oldFiles);
    QFETCH(QString, chosen);
    QFETCH(QString, saved);
    const QDir dir(m_dir->path());
    for (const QString &folder : folders)
        QVERIFY(dir.mkpath(folder));
    for (const QString &link : links)
        QVERIFY(QFile::link(link.section(u'>', 1), dir.filePath(link.section(u'>', 0, 0))));
    for (const QString &file : oldFiles)
        QVERIFY(writeFile(dir.filePath(file), kOld));
    QStringList expectedTree = tree(dir.path());
    if (!expectedTree.contains(saved)) {
        expectedTree << saved;
        expectedTree.sort();
    }

    QCOMPARE(save(dir.filePath(chosen)), QString());
    QCOMPARE(readAll(dir.filePath(saved)), kNew);
    for (const QString &file : oldFiles)
        if (file != saved)
            QVERIFY2(readAll(dir.filePath(file)) == kOld, qPrintable(file + u" changed"_s));
    for (const QString &link : links)
        QVERIFY(S_ISLNK(modeOf(dir.filePath(link.section(u'>', 0, 0)))));
    QCOMPARE(tree(dir.path()), expectedTree);
}

void FilesTest::modeIsKept_data()
{
    QTest::addColumn<uint>("mode");

    QTest::newRow("0640") << 0640u;
    // A write by a process that may not keep set-id bits (the owner, not
    // root) takes them away: they are given again after it.
    QTest::newRow("set-user-ID, 04755") << 04755u;
}

void FilesTest::modeIsKept()
{
    QFETCH(uint, mode);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode), 0);
    QCOMPARE(save(target), QString());
    QCOMPARE(modeOf(target) & 07777, mode_t(mode));
}

void FilesTest::attributesAreKept_data()
{
    QTest::addColumn<QByteArray>("attribute"); // set on the old file
    QTest::addColumn<QByteArray>("folderAcl"); // the folder's default ACL

    QTest::newRow("a user.* attribute") << QByteArray("user.origin") << QByteArray();
    QTest::newRow("an ACL entry") << QByteArray("acl") << QByteArray();
    // The new file would inherit the folder's default ACL: the old file
    // had none, so neither does the saved one.
    QTest::newRow("none, in a folder with a default ACL")
        << QByteArray() << QByteArray("u::rwx,g::r-x,o::---,u:0:rw-,m::rwx");
}

// Extended attributes and the ACL go with the file when it is saved over
// by a new one, for any user.
void FilesTest::attributesAreKept()
{
    QFETCH(QByteArray, attribute);
    QFETCH(QByteArray, folderAcl);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    const QByteArray file = QFile::encodeName(target);
    QVERIFY(writeFile(target, kOld));
    if (attribute == "user.origin"
        && ::setxattr(file.constData(), attribute.constData(), "the player's stick", 18, 0) != 0)
        QSKIP(qPrintable(u"this file system takes no user.* attributes: "_s + qt_error_string(errno)));
    const auto setAcl = [](const QByteArray &path, acl_type_t type, const char *text) {
        acl_t acl = acl_from_text(text);
        const bool set = acl && acl_set_file(path.constData(), type, acl) == 0;
        acl_free(acl);
        return set;
    };
    if (attribute == "acl" && !setAcl(file, ACL_TYPE_ACCESS, "u::rw-,g::r--,o::---,u:0:rw-,m::rw-"))
        QSKIP(qPrintable(u"this file system takes no ACL: "_s + qt_error_string(errno)));
    if (!folderAcl.isEmpty()
        && !setAcl(QFile::encodeName(m_dir->path()), ACL_TYPE_DEFAULT, folderAcl.constData()))
        QSKIP(qPrintable(u"this file system takes no ACL: "_s + qt_error_string(errno)));
    const QStringList before = attributesOf(target);
    const ino_t inode = statOf(target).st_ino;

    QCOMPARE(save(target), QString());
    QCOMPARE(readAll(target), kNew);
    QVERIFY(statOf(target).st_ino != inode); // saved by a new file
    QCOMPARE(attributesOf(target), before);
}

// An owner or group the new file cannot be given (here the system says
// no): the old file keeps them, saved in place.
void FilesTest::ownerThatCannotBeGivenBackIsSavedInPlace()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    const ino_t inode = statOf(target).st_ino;
    int asked = 0;
    const Platform::StandIn otherOwner([&](Platform &services) {
        services.changeOwner = [&](int, uid_t, gid_t) {
            ++asked;
            errno = EPERM;
            return -1;
        };
    });
    QCOMPARE(save(target), QString());
    QCOMPARE(asked, 1);
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(statOf(target).st_ino, inode);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::folderThatKeepsItsNames_data()
{
    QTest::addColumn<int>("flags"); // the folder's, as chattr sets them
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QStringList>("named"); // the names the new file was given

    QTest::newRow("immutable, over a file: in place") << int(FS_IMMUTABLE_FL) << true << QStringList();
    QTest::newRow("append-only, over a file: in place") << int(FS_APPEND_FL) << true << QStringList();
    QTest::newRow("append-only, a new name: added under it")
        << int(FS_APPEND_FL) << false << QStringList{u"UserSettingsCode"_s};
}

// A folder whose names can be neither replaced nor removed (chattr +i, +a:
// the folder itself is stood in for, which needs no root): no rename is
// tried, and no temporary name is left there for good.
void FilesTest::folderThatKeepsItsNames()
{
    QFETCH(int, flags);
    QFETCH(bool, existing);
    QFETCH(QStringList, named);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    if (existing)
        QVERIFY(writeFile(target, kOld));
    const ino_t inode = existing ? statOf(target).st_ino : 0;
    if (!existing) {
        const int probe = ::open(QFile::encodeName(m_dir->path()).constData(), O_TMPFILE | O_WRONLY, 0600);
        if (probe < 0)
            QSKIP("this file system has no unnamed files, which a folder that keeps its names needs");
        ::close(probe);
    }
    QStringList givenNames;
    int renames = 0;
    const Platform::StandIn flagged([&](Platform &services) {
        services.readInodeFlags = [&](int, int *into) {
            *into = flags;
            return 0;
        };
        services.nameAt = [&, real = services.nameAt](int file, int folder, const QByteArray &name) {
            givenNames << QString::fromUtf8(name);
            return real(file, folder, name);
        };
        services.renameAt = [&](int, const QByteArray &, const QByteArray &) {
            ++renames;
            errno = EPERM;
            return -1;
        };
    });
    QCOMPARE(save(target), QString());
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(givenNames, named);
    QCOMPARE(renames, 0);
    if (existing)
        QCOMPARE(statOf(target).st_ino, inode);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

// A folder this user may not add to, holding a file they may write: the
// file is saved in place. Root may add anywhere; tst_files_as_user runs it
// as a user without privileges.
void FilesTest::folderThatRefusesNewFilesIsSavedInPlace()
{
    if (::geteuid() == 0)
        QSKIP("root may add to any folder; tst_files_as_user runs this as a user");
    const QString folder = m_dir->filePath(u"closed"_s);
    QVERIFY(QDir().mkdir(folder));
    const QString target = folder + u"/UserSettingsCode"_s;
    QVERIFY(writeFile(target, kOld));
    const ino_t inode = statOf(target).st_ino;
    const QByteArray folderName = QFile::encodeName(folder);
    QCOMPARE(::chmod(folderName.constData(), 0555), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(folderName.constData(), 0755); });

    QCOMPARE(save(target), QString());
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(statOf(target).st_ino, inode);
    QCOMPARE(entries(folder), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::folderSync_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("report");

    // File systems that cannot sync a folder have nothing there to sync.
    QTest::newRow("not supported (FUSE)") << int(EOPNOTSUPP) << QString();
    QTest::newRow("invalid (some network file systems)") << int(EINVAL) << QString();
    QTest::newRow("it fails")
        << int(EIO)
        << u"The file was saved, but its folder could not be synced to disk "
           "(Input/output error): a power cut now could bring back the old file or none."_s;
}

void FilesTest::folderSync()
{
    QFETCH(int, error);
    QFETCH(QString, report);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    const Platform::StandIn folderSync([&](Platform &services) {
        services.syncToDisk = [&, real = services.syncToDisk](int handle) {
            struct stat st
            {
            };
            if (::fstat(handle, &st) == 0 && S_ISDIR(st.st_mode)) {
                errno = error;
                return -1;
            }
            return real(handle);
        };
    });
    QCOMPARE(save(target), report.isEmpty() ? QString() : u"Cannot write file %1:\n%2"_s.arg(target, report));
    QCOMPARE(readAll(target), kNew);
    QCOMPARE(entries(m_dir->path()), QStringList{u"UserSettingsCode"_s});
}

// After the rename the folder is synced, with the new name in it: a sync
// before would leave the old name on disk.
void FilesTest::theFolderIsSyncedWithTheNewName()
{
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    QStringList synced;
    const Platform::StandIn recorder([&](Platform &services) {
        services.syncToDisk = [&, real = services.syncToDisk](int handle) {
            struct stat st
            {
            };
            ::fstat(handle, &st);
            const bool renamed = readAll(target) == kNew;
            synced << (S_ISDIR(st.st_mode) ? u"the folder"_s : u"the file"_s)
                          + (renamed ? u", renamed"_s : u", before the rename"_s);
            return real(handle);
        };
    });
    QCOMPARE(save(target), QString());
    QVERIFY2(!synced.isEmpty() && synced.constFirst() == u"the folder, renamed"_s,
             qPrintable(synced.join(u"; "_s)));
}

void FilesTest::syncsAfterTheRenameInOrder_data()
{
    QTest::addColumn<qulonglong>("type"); // statfs's f_type, as the system tells it
    QTest::addColumn<QStringList>("synced");

    const QStringList fileThenFolder{u"the file, renamed"_s, u"the folder, renamed"_s};
    const QStringList folderAlone{u"the folder, renamed"_s};
    // FAT's count of free clusters is written with the whole file system.
    QTest::newRow("FAT") << qulonglong(MSDOS_SUPER_MAGIC)
                         << QStringList{u"the file, renamed"_s, u"the file system, renamed"_s,
                                        u"the folder, renamed"_s};
    QTest::newRow("btrfs") << qulonglong(BTRFS_SUPER_MAGIC) << fileThenFolder;
    QTest::newRow("FUSE") << qulonglong(FUSE_SUPER_MAGIC) << fileThenFolder;
    QTest::newRow("ext4") << qulonglong(EXT4_SUPER_MAGIC) << folderAlone;
    QTest::newRow("exFAT") << qulonglong(EXFAT_SUPER_MAGIC) << folderAlone;
}

// Where a file's new name lives with the file (FAT, btrfs, FUSE), the file
// is synced again after the rename, and before its folder: the other way
// round, a power cut between the two left an empty file on a real kernel.
// On FAT the whole file system is synced too, before the folder's sync,
// which flushes the disk's cache.
void FilesTest::syncsAfterTheRenameInOrder()
{
    QFETCH(qulonglong, type);
    QFETCH(QStringList, synced);
    const QString target = m_dir->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(target, kOld));
    QStringList seen;
    const Platform::StandIn fileSystem([&](Platform &services) {
        services.describeFileSystem = [&, real = services.describeFileSystem](int handle,
                                                                              struct statfs *into) {
            const int result = real(handle, into);
            into->f_type = static_cast<__fsword_t>(type);
            return result;
        };
        services.syncToDisk = [&, real = services.syncToDisk](int handle) {
            struct stat st
            {
            };
            ::fstat(handle, &st);
            seen << (S_ISDIR(st.st_mode) ? u"the folder"_s : u"the file"_s)
                        + (readAll(target) == kNew ? u", renamed"_s : u", before the rename"_s);
            return real(handle);
        };
        services.syncFileSystem = [&, real = services.syncFileSystem](int handle) {
            seen << u"the file system"_s
                        + (readAll(target) == kNew ? u", renamed"_s : u", before the rename"_s);
            return real(handle);
        };
    });
    QCOMPARE(save(target), QString());
    QCOMPARE(seen, synced);
}

void FilesTest::kernelLinkProtectionsHold_data()
{
    QTest::addColumn<bool>("link"); // else another user's file itself

    QTest::newRow("another user's link in a sticky folder") << true;
    QTest::newRow("another user's file in a sticky folder") << false;
}

// Where the kernel protects a sticky world-writable folder (as Debian has
// it; tests/with_link_protections.sh turns it on), it keeps even root from
// following another user's link there, or opening another user's file
// there as a file it may create: the save is refused with the kernel's
// reason, and nothing changes.
void FilesTest::kernelLinkProtectionsHold()
{
    QFETCH(bool, link);
    if (::geteuid() != 0)
        QSKIP("another user's link or file needs root to make");
    const QByteArray protection =
        readAll(link ? u"/proc/sys/fs/protected_symlinks"_s : u"/proc/sys/fs/protected_regular"_s).trimmed();
    if (protection == "0")
        QSKIP("the kernel's link protections are off (tests/with_link_protections.sh turns them on)");
    QVERIFY(QDir(m_dir->path()).mkpath(u"sticky"_s));
    const QByteArray sticky = QFile::encodeName(m_dir->filePath(u"sticky"_s));
    QCOMPARE(::chmod(sticky.constData(), 01777), 0);
    const QString victim = m_dir->filePath(u"victim"_s);
    const QString target = m_dir->filePath(u"sticky/UserSettingsCode"_s);
    const QByteArray named = QFile::encodeName(target);
    constexpr uid_t kNobody = 65534;
    if (link) {
        QVERIFY(writeFile(victim, kOld));
        QCOMPARE(::symlink(QFile::encodeName(victim).constData(), named.constData()), 0);
        QCOMPARE(::lchown(named.constData(), kNobody, kNobody), 0);
    } else {
        QVERIFY(writeFile(target, kOld));
        QCOMPARE(::chown(named.constData(), kNobody, kNobody), 0);
    }

    QCOMPARE(save(target), u"Cannot create file %1:\nPermission denied"_s.arg(target));
    QCOMPARE(readAll(link ? victim : target), kOld);
    QCOMPARE(entries(m_dir->filePath(u"sticky"_s)), QStringList{u"UserSettingsCode"_s});
}

void FilesTest::pathLongerThanTheSystemNames_data()
{
    QTest::addColumn<bool>("existing");

    QTest::newRow("a new file") << false;
    QTest::newRow("over an old file") << true;
}

// A path longer than the system can name whole could still be reached a
// step at a time (here from a working folder that deep), but nothing else
// would find the file there: refused, before anything is written.
void FilesTest::pathLongerThanTheSystemNames()
{
    QFETCH(bool, existing);
    const DeepWorkingFolder deep(m_dir->path());
    QVERIFY(deep.made());
    if (existing)
        QVERIFY(writeFile(u"UserSettingsCode"_s, kOld));

    const QString message = save(u"UserSettingsCode"_s);
    QVERIFY2(message.startsWith(u"Cannot create file "_s) && message.endsWith(u":\nFile name too long"_s),
             qPrintable(message));
    QCOMPARE(readAll(u"UserSettingsCode"_s), existing ? kOld : QByteArray("(none)"));
    QCOMPARE(entries(u"."_s), existing ? QStringList{u"UserSettingsCode"_s} : QStringList{});
}

QTEST_GUILESS_MAIN(FilesTest)
#include "tst_files.moc"
