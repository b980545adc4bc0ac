// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The POSIX save. Every system call's result is checked. The reasons shown
// are the system's own (strerror), but for two the save finds itself: a
// target that is a device, a pipe or a socket, and a write that makes no
// progress, told as a full disk (as coreutils tells it).

#include "BinaryStream.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

QString systemReason(int error)
{
    return qt_error_string(error);
}

// Retries a call the system interrupted.
template<typename Call> auto retried(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Hands all of bytes to the disk at offset through the platform's write.
// Returns 0 or the errno.
int writeAll(int file, qint64 offset, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 count = retried([&] { return Platform::current().writeAt(file, offset, bytes); });
        if (count < 0)
            return errno;
        if (count == 0)
            return ENOSPC;
        offset += count;
        bytes = bytes.sliced(count);
    }
    return 0;
}

int dataSync(int file)
{
    return retried([&] { return ::fdatasync(file); });
}

// Closes a descriptor and says whether the system reported an error then.
// On Linux the descriptor is gone even when close() fails, so never retry.
int closeChecked(int &file)
{
    const int result = ::close(file);
    file = -1;
    return result == 0 ? 0 : errno;
}

// A short name for the temporary file, the same length whatever the
// target's, so that a target at the file system's name limit still fits.
QByteArray temporaryName()
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray name(".save-XXXXXX");
    for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        name[i] = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    return name;
}

// Calls take with fresh temporary names until one is not taken yet (at
// most 100 tries). Returns 0 with *name set, or the last errno with it
// empty.
template<typename Take> int takeFreshName(QByteArray *name, Take take)
{
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        *name = temporaryName();
        error = take(*name) ? 0 : errno;
    }
    if (error != 0)
        name->clear();
    return error;
}

// Where an open descriptor leads, as the kernel names it: the path from the
// root, every link resolved. Empty, with errno set, when the kernel cannot
// tell it whole (PATH_MAX or longer: nothing else could name the file).
QByteArray pathOf(int handle)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(handle);
    QByteArray path(PATH_MAX, Qt::Uninitialized);
    const ssize_t size = ::readlink(self.constData(), path.data(), size_t(path.size()));
    if (size < 0)
        return {};
    if (size >= PATH_MAX) {
        errno = ENAMETOOLONG;
        return {};
    }
    path.truncate(size);
    return path;
}

// The folder part and the name of a path (a name alone stands in ".").
std::pair<QByteArray, QByteArray> splitPath(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.first(slash), path.sliced(slash + 1)};
}

// Extended attributes a copy must carry to be the same file to its users,
// and those it carries where this process may set them (elsewhere the
// system gives the new file its own, as it does to any new file). Both
// leave out what /etc/xattr.conf says never to copy, and ACLs, which
// perm_copy_fd copies with the permission bits.
int mustBeKept(const char *name, struct error_context *context)
{
    return std::strncmp(name, "user.", 5) == 0 && attr_copy_action(name, context) == 0;
}

int keptWherePermitted(const char *name, struct error_context *context)
{
    return (std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "trusted.", 8) == 0)
           && attr_copy_action(name, context) == 0;
}

// Reads a whole (small) file from the start.
bool readAll(int file, QByteArray *bytes)
{
    bytes->clear();
    char buffer[16 * 1024];
    qint64 offset = 0;
    for (;;) {
        const ssize_t count = retried([&] { return ::pread(file, buffer, sizeof buffer, offset); });
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        bytes->append(buffer, count);
        offset += count;
    }
}

bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// Whether what the folder shows now can be trusted to tell which file a
// name leads to. Not on network file systems and FUSE: their inode numbers
// may be made up by the client and their answers cached (sshfs showed a
// stale size for about 20 s after a lost reply).
bool answersAreCertain(int folder)
{
    struct statfs fileSystem
    {
    };
    if (::fstatfs(folder, &fileSystem) != 0)
        return false;
    switch (static_cast<unsigned long>(fileSystem.f_type)) {
    case 0x65735546: // FUSE
    case 0x6969:     // NFS
    case 0x517B:     // SMB
    case 0xFF534D42: // CIFS
    case 0xFE534D42: // SMB2
    case 0x01021997: // 9P
    case 0x00C36400: // Ceph
        return false;
    default:
        return true;
    }
}

// A file system that cannot sync a folder has nothing there to sync.
bool syncUnsupported(int error)
{
    return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

} // namespace

BinaryStream::BinaryStream(const QString &path)
{
    prepare(path);
}

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, SaveFailure *failure)
{
    std::unique_ptr<BinaryStream> stream(new BinaryStream(path));
    if (stream->m_state == State::Failed) {
        *failure = stream->m_failure;
        return nullptr;
    }
    return stream;
}

BinaryStream::~BinaryStream()
{
    // A save dropped or failed before its rename leaves nothing behind.
    dropTemporary();
    if (m_old >= 0)
        ::close(m_old);
    if (m_target.folder >= 0)
        ::close(m_target.folder);
}

void BinaryStream::dropTemporary()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    if (!m_tempName.isEmpty())
        ::unlinkat(m_target.folder, m_tempName.constData(), 0);
    m_tempName.clear();
}

void BinaryStream::prepare(const QString &path)
{
    // Reports name the file as the user named it, made absolute where the
    // working folder can be told.
    const QFileInfo named(path);
    m_failure.path = named.isAbsolute() || !QDir::currentPath().isEmpty() ? named.absoluteFilePath() : path;
    if (!locate(path))
        return;

    const struct stat &old = m_target.old;
    if (m_target.exists && S_ISDIR(old.st_mode)) {
        fail(SaveFailure::Step::Create, systemReason(EISDIR));
        return;
    }
    // A device node, a pipe or a socket would be replaced by a regular file
    // (as root, even /dev/null).
    if (m_target.exists && !S_ISREG(old.st_mode)) {
        fail(SaveFailure::Step::Create,
             u"Not a regular file (a device, a pipe or a socket): it was left as it is."_s);
        return;
    }
    if (m_target.exists) {
        // Opened the way a program opens a file it may create: the kernel
        // then refuses another user's file in a sticky world-writable folder
        // where its protection is on. It is what the attributes are copied
        // from, and the same file as the one looked at.
        m_old = retried([&] {
            return ::openat(m_target.folder, m_target.name.constData(),
                            O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
        });
        struct stat opened
        {
        };
        if (m_old < 0 || ::fstat(m_old, &opened) != 0) {
            fail(SaveFailure::Step::Create, systemReason(errno));
            return;
        }
        if (!sameFile(opened, old)) {
            fail(SaveFailure::Step::Create, u"The file was replaced while it was being saved."_s);
            return;
        }
    }
    proceed(SaveMethod::beforehand(m_target), 0);
    // Closed before the rename: FUSE hides a file that is still open when a
    // rename replaces it (.fuse_hidden*), and a failed rename kept it there.
    if (m_old >= 0)
        ::close(m_old);
    m_old = -1;
}

// Finds the file the kernel names by path: the folder it stands in, open,
// and its name there. Every link on the way is followed by the kernel, from
// the folder it really stands in and only where its link protections let
// this process follow it; a missing file's place is found the same way.
bool BinaryStream::locate(const QString &path)
{
    const QByteArray given = QFile::encodeName(path);
    // A path-only descriptor: no device is opened, no pipe waited on.
    int file = retried([&] { return ::open(given.constData(), O_PATH | O_CLOEXEC); });
    bool madeThroughLink = false;
    if (file < 0 && errno != ENOENT)
        return fail(SaveFailure::Step::Create, systemReason(errno));
    if (file < 0) {
        struct stat named
        {
        };
        if (::lstat(given.constData(), &named) != 0)
            return errno == ENOENT ? locateNew(path, given)
                                   : fail(SaveFailure::Step::Create, systemReason(errno));
        // A link to a file not made yet: the kernel makes it where the link
        // leads (its protections included), which tells the place; then it
        // goes again, so that the file is saved as any new file is.
        file = retried(
            [&] { return ::open(given.constData(), O_RDONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666); });
        if (file < 0)
            return fail(SaveFailure::Step::Create, systemReason(errno));
        madeThroughLink = true;
    }
    struct stat found
    {
    };
    const bool statted = ::fstat(file, &found) == 0;
    const int statError = errno;
    const QByteArray realPath = pathOf(file);
    const int pathError = errno;
    ::close(file);
    if (!statted)
        return fail(SaveFailure::Step::Create, systemReason(statError));
    if (realPath.isEmpty())
        return fail(SaveFailure::Step::Create, systemReason(pathError));
    if (!locateIn(realPath, found))
        return false;
    if (madeThroughLink && found.st_size == 0) {
        ::unlinkat(m_target.folder, m_target.name.constData(), 0);
        m_target.exists = false;
    }
    return true;
}

// The file found, at realPath: its folder opened by that path, and the name
// there checked to be that very file (nothing moved in between).
bool BinaryStream::locateIn(const QByteArray &realPath, const struct stat &file)
{
    const auto split = splitPath(realPath);
    const QByteArray &folder = split.first;
    const QByteArray &name = split.second;
    m_target.folder = retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (m_target.folder < 0)
        return fail(SaveFailure::Step::Create, systemReason(errno));
    m_target.name = name;
    m_target.exists = ::fstatat(m_target.folder, name.constData(), &m_target.old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_target.exists || !sameFile(m_target.old, file))
        return fail(SaveFailure::Step::Create, u"The file was moved while it was being saved."_s);
    return true;
}

// A name not yet in its folder: the folder as the kernel resolves it.
bool BinaryStream::locateNew(const QString &path, const QByteArray &given)
{
    const auto split = splitPath(given);
    const QByteArray &folder = split.first;
    const QByteArray &name = split.second;
    m_target.folder = retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (m_target.folder < 0)
        return fail(SaveFailure::Step::Create,
                    u"The folder %1 cannot be opened: %2"_s.arg(
                        QDir::toNativeSeparators(QFileInfo(path).absolutePath()), systemReason(errno)));
    m_target.name = name;
    // The whole path as the kernel tells it, relative or not: one longer
    // than the system can name whole could still be reached piece by piece,
    // but nothing else (the dialog asking whether to replace the file, the
    // player's other tools) would find the file there.
    const QByteArray folderPath = pathOf(m_target.folder);
    if (folderPath.isEmpty() || folderPath.size() + 1 + name.size() >= PATH_MAX)
        return fail(SaveFailure::Step::Create, systemReason(folderPath.isEmpty() ? errno : ENAMETOOLONG));
    m_target.exists = ::fstatat(m_target.folder, name.constData(), &m_target.old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_target.exists && errno != ENOENT)
        return fail(SaveFailure::Step::Create, systemReason(errno));
    // A name that turned up since the kernel found none is not followed.
    if (m_target.exists && S_ISLNK(m_target.old.st_mode))
        return fail(SaveFailure::Step::Create, systemReason(ELOOP));
    return true;
}

// Goes on the way SaveMethod chose; error is the step's that failed, if any.
bool BinaryStream::proceed(SaveMethod::Way way, int error)
{
    m_way = way;
    switch (way) {
    case SaveMethod::Way::Refuse:
        return fail(SaveFailure::Step::Create, systemReason(error));
    case SaveMethod::Way::InPlace:
        prepareInPlace();
        return m_state != State::Failed;
    case SaveMethod::Way::Replace:
    case SaveMethod::Way::Add:
        break;
    }
    if (const int openError = openTemporary()) {
        if (m_target.exists && SaveMethod::dependsOnSize(openError)) {
            m_pendingError = openError; // decided at close(), when the size is known
            return true;
        }
        return proceed(SaveMethod::afterFailure(m_target, openError, m_bytes.size()), openError);
    }
    if (m_target.exists && !keepsWhatTheFileWas()) {
        dropTemporary();
        return proceed(SaveMethod::whenNotKept(m_target), 0);
    }
    return true;
}

// Opens the new file beside the target. Returns 0, or the errno.
int BinaryStream::openTemporary()
{
    const int folder = m_target.folder;
    // An unnamed file first: it vanishes by itself if the program dies
    // before the rename. Not every file system has them (FUSE, NFS).
    m_file = retried([&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (m_file >= 0)
        return 0;
    // A named one could never go again from a folder that keeps its names.
    if (m_way == SaveMethod::Way::Add)
        return EPERM;
    return takeFreshName(&m_tempName, [&](const QByteArray &name) {
        m_file = retried([&] {
            return ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        });
        return m_file >= 0;
    });
}

// Gives the new file the old one's owner and group, extended attributes,
// ACL and permission bits, in that order (a change of owner clears the
// set-id bits, and an ACL sets the group bits), with the libraries GNU's
// coreutils use. False when one of them cannot be given: only the old file
// itself then still has it all.
bool BinaryStream::keepsWhatTheFileWas()
{
    const struct stat &old = m_target.old;
    struct stat made
    {
    };
    if (::fstat(m_file, &made) != 0)
        return false;
    if (Platform::current().changeOwner(m_file, made.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                                        made.st_gid == old.st_gid ? gid_t(-1) : old.st_gid)
        != 0)
        return false;
    if (attr_copy_fd("", m_old, "", m_file, &mustBeKept, nullptr) != 0)
        return false;
    attr_copy_fd("", m_old, "", m_file, &keptWherePermitted, nullptr);
    // A file system without permission bits (FAT) refuses to set them, and
    // gives the new file the same as the old.
    if (perm_copy_fd("", m_old, "", m_file, nullptr) != 0
        && (acl_extended_fd(m_old) == 1 || ::fstat(m_file, &made) != 0
            || (made.st_mode & 0777) != (old.st_mode & 0777)))
        return false;
    return keepSetIdBits(true);
}

// Gives the set-id and sticky bits of the old file back, as permission bits
// are copied without them and every write by a process that may not keep
// them (the owner, saving their own file) takes them away. Where required,
// false when they cannot be given.
bool BinaryStream::keepSetIdBits(bool required) const
{
    const mode_t mode = m_target.old.st_mode & 07777;
    if (!m_target.exists || (mode & 07000) == 0)
        return true;
    return ::fchmod(m_file, mode) == 0 || !required;
}

// In place: nothing changes until close(), which needs the old bytes to
// put back if a write fails.
void BinaryStream::prepareInPlace()
{
    m_file = retried([&] {
        return ::openat(m_target.folder, m_target.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    });
    if (m_file < 0 || !readAll(m_file, &m_oldBytes))
        fail(SaveFailure::Step::Create, systemReason(errno));
}

void BinaryStream::write(QByteArrayView bytes)
{
    if (m_state == State::Done)
        fail(SaveFailure::Step::Write, systemReason(EBADF));
    if (m_state == State::Failed)
        raise();
    m_bytes.append(bytes);
}

void BinaryStream::close()
{
    if (m_state == State::Open && (m_way == SaveMethod::Way::InPlace ? commitInPlace() : commitReplacing()))
        m_state = State::Done;
    if (m_state != State::Done)
        raise();
}

void BinaryStream::raise() const
{
    throw IOException(m_failure.message());
}

bool BinaryStream::commitReplacing()
{
    // A step that fails for want of room or of rights hands the save to
    // SaveMethod, which may save in place after all.
    const auto failed = [&](int error, SaveFailure::Step step = SaveFailure::Step::Write) {
        dropTemporary();
        const SaveMethod::Way way = SaveMethod::afterFailure(m_target, error, m_bytes.size());
        if (way != SaveMethod::Way::InPlace)
            return fail(step, systemReason(error));
        return proceed(way, error) && commitInPlace();
    };

    if (m_pendingError != 0)
        return failed(m_pendingError, SaveFailure::Step::Create);
    // The bytes go to the disk in one write (the file is small).
    if (const int error = writeAll(m_file, 0, m_bytes))
        return failed(error);
    if (!keepSetIdBits(true))
        return failed(errno);
    if (dataSync(m_file) != 0)
        return failed(errno);
    if (const int error = nameNewFile())
        return failed(error);
    struct stat made
    {
    };
    if (::fstat(m_file, &made) != 0)
        return fail(SaveFailure::Step::Write, systemReason(errno));
    // Kept open past the rename, for the sync that follows it.
    const int synced = ::fcntl(m_file, F_DUPFD_CLOEXEC, 0);
    if (synced < 0)
        return fail(SaveFailure::Step::Write, systemReason(errno));
    const auto closeSynced = qScopeGuard([&] { ::close(synced); });
    if (const int error = closeChecked(m_file))
        return fail(SaveFailure::Step::Write, systemReason(error));
    if (m_way == SaveMethod::Way::Replace && !renameOverTarget(made))
        return false;
    m_file = synced;
    const bool durable = syncNewName();
    m_file = -1;
    return durable;
}

// The unnamed file gets a name now, while its descriptor is still open: it
// is what names it. Added straight under the target's name, or under a
// fresh temporary one that the rename then takes away. Returns 0, or the
// errno.
int BinaryStream::nameNewFile()
{
    if (m_way == SaveMethod::Way::Add)
        return Platform::current().nameAt(m_file, m_target.folder, m_target.name) == 0 ? 0 : errno;
    if (!m_tempName.isEmpty())
        return 0;
    return takeFreshName(&m_tempName, [&](const QByteArray &name) {
        return Platform::current().nameAt(m_file, m_target.folder, name) == 0;
    });
}

// The new name lives in the folder's entry, which is on disk only once the
// folder is synced: without that a power cut can bring back the old file,
// or none. Where the entry is written with the file (FAT), or the file is
// logged under its new name only when it is synced itself (btrfs), the
// file is synced again first: with the folder first, a power cut between
// the two leaves an empty file under the name.
bool BinaryStream::syncNewName()
{
    const auto synced = [](int handle) {
        return retried([&] { return Platform::current().syncToDisk(handle); }) == 0 || syncUnsupported(errno);
    };
    const QString risk = u"a power cut now could bring back the old file or none."_s;
    struct statfs fileSystem
    {
    };
    const bool again = ::fstatfs(m_file, &fileSystem) != 0
                       || SaveMethod::syncsFileAfterRename(static_cast<unsigned long>(fileSystem.f_type));
    if (again && !synced(m_file))
        return fail(SaveFailure::Step::Write,
                    u"The file was saved, but it could not be synced to disk again (%1): %2"_s.arg(
                        systemReason(errno), risk));
    if (!synced(m_target.folder))
        return fail(SaveFailure::Step::Write,
                    u"The file was saved, but its folder could not be synced to disk (%1): %2"_s.arg(
                        systemReason(errno), risk));
    return true;
}

// Renames the temporary file (made) over the target. A rename reported as
// failed may still have happened (a network file system whose reply was
// lost): where the folder can tell for certain, it is asked which file the
// name now leads to, and the report says what the file holds.
bool BinaryStream::renameOverTarget(const struct stat &made)
{
    const int folder = m_target.folder;
    const bool exists = m_target.exists;
    if (Platform::current().renameAt(folder, m_tempName, m_target.name) == 0) {
        m_tempName.clear();
        return true;
    }
    const QString reason = systemReason(errno);
    if (answersAreCertain(folder)) {
        struct stat now
        {
        };
        const bool named = ::fstatat(folder, m_target.name.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (named && sameFile(now, made)) { // it did happen
            m_tempName.clear();
            return true;
        }
        if (named && exists && sameFile(now, m_target.old))
            return fail(SaveFailure::Step::Write, reason + u"\nThe file still holds what it held before."_s);
        if (!named && !exists && errno == ENOENT)
            return fail(SaveFailure::Step::Write, reason);
    }
    return fail(SaveFailure::Step::Write,
                reason
                    + (exists ? u"\nThe file may now hold its old contents or the new ones."_s
                              : u"\nThe file may or may not have been made, with the new contents."_s));
}

bool BinaryStream::commitInPlace()
{
    const auto undo = [&](int error) {
        const bool restored = putOldBytesBack();
        if (m_file >= 0)
            closeChecked(m_file);
        return fail(SaveFailure::Step::Write,
                    systemReason(error) + u'\n'
                        + (restored ? u"The file still holds what it held before."_s
                                    : u"Its earlier contents could not be put back: the file may "
                                      "now hold part of the new contents."_s));
    };

    // Reserve the room first: a full disk then refuses before any byte of
    // the old file has changed (a failed reservation may still have grown
    // the file: undo cuts it back). Not every file system can (FAT through
    // FUSE); there the old bytes are the only safety net.
    if (::fallocate(m_file, 0, 0, m_bytes.size()) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return undo(errno);
    if (const int error = writeAll(m_file, 0, m_bytes))
        return undo(error);
    if (::ftruncate(m_file, m_bytes.size()) != 0)
        return undo(errno);
    // Where this process may not keep them, the system keeps them away.
    keepSetIdBits(false);
    if (dataSync(m_file) != 0)
        return undo(errno);
    if (const int error = closeChecked(m_file))
        return undo(error);
    return true;
}

// Writes the old bytes back over the file, reopening it if need be.
bool BinaryStream::putOldBytesBack()
{
    if (m_file < 0)
        m_file = ::openat(m_target.folder, m_target.name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    return m_file >= 0 && writeAll(m_file, 0, m_oldBytes) == 0 && ::ftruncate(m_file, m_oldBytes.size()) == 0
           && dataSync(m_file) == 0;
}

bool BinaryStream::fail(SaveFailure::Step step, const QString &reason)
{
    m_state = State::Failed;
    m_failure.step = step;
    m_failure.reason = reason;
    return false;
}

} // namespace framework
