// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The POSIX save. Every system call's result is checked. The reasons shown
// are the system's own (strerror), but for two the save finds itself: a
// target that is a device, a pipe or a socket, and a write that makes no
// progress, told as a full disk (as coreutils tells it).

#include "BinaryStream.h"

#include "ExtendedAttributes.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/statfs.h>
#include <unistd.h>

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

// The file a save to path writes: links followed, as a link stays a link
// and its target gets the bytes (made, if it does not exist yet, as a text
// editor makes it). A path that is no link is kept as given.
QString finalPath(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; info.isSymLink() && depth < 40; ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// Whether the folder refuses new files to this user, as opposed to one
// failed attempt: only then is the file saved in place.
bool folderRefusesNewFiles(int folder, const QByteArray &fileName)
{
    return ::faccessat(folder, ".", W_OK, AT_EACCESS) != 0 && errno == EACCES
           && ::faccessat(folder, fileName.constData(), W_OK, AT_EACCESS) == 0;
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
bool folderSyncUnsupported(int error)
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
    if (m_folder >= 0)
        ::close(m_folder);
}

void BinaryStream::dropTemporary()
{
    if (m_file >= 0)
        ::close(m_file);
    m_file = -1;
    if (!m_tempName.isEmpty())
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    m_tempName.clear();
}

void BinaryStream::prepare(const QString &path)
{
    // Reports name the file as the user named it, made absolute.
    m_failure.path = QFileInfo(path).absoluteFilePath();
    // A path longer than the system can name whole could still be reached
    // piece by piece, but nothing else (a dialog asking whether to replace
    // the file, the player's other tools) would see the file there.
    if (QFile::encodeName(m_failure.path).size() >= PATH_MAX) {
        fail(SaveFailure::Step::Create, systemReason(ENAMETOOLONG));
        return;
    }

    // The system calls take the path as given: a relative one is then
    // opened in the working folder even where that folder's name cannot be
    // told in Unicode (a name that is not UTF-8).
    const QFileInfo target(finalPath(path));
    const QByteArray folder = QFile::encodeName(target.path());
    m_fileName = QFile::encodeName(target.fileName());

    m_folder = retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (m_folder < 0) {
        fail(SaveFailure::Step::Create,
             u"The folder %1 cannot be opened: %2"_s.arg(QDir::toNativeSeparators(target.absolutePath()),
                                                         systemReason(errno)));
        return;
    }

    m_exists = ::fstatat(m_folder, m_fileName.constData(), &m_old, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_exists && errno != ENOENT) {
        fail(SaveFailure::Step::Create, systemReason(errno));
        return;
    }
    if (m_exists && S_ISDIR(m_old.st_mode)) {
        fail(SaveFailure::Step::Create, systemReason(EISDIR));
        return;
    }
    // Links were followed above: one still here goes round in a loop.
    if (m_exists && S_ISLNK(m_old.st_mode)) {
        fail(SaveFailure::Step::Create, systemReason(ELOOP));
        return;
    }
    // A device node, a pipe or a socket would be replaced by a regular file
    // (as root, even /dev/null).
    if (m_exists && !S_ISREG(m_old.st_mode)) {
        fail(SaveFailure::Step::Create,
             u"Not a regular file (a device, a pipe or a socket): it was left as it is."_s);
        return;
    }

    // The file's other names would keep the old bytes after a rename.
    if (m_exists && m_old.st_nlink > 1) {
        prepareInPlace();
        return;
    }
    if (const int error = openTemporary()) {
        if ((error == EACCES || error == EPERM) && m_exists && folderRefusesNewFiles(m_folder, m_fileName))
            prepareInPlace();
        else
            fail(SaveFailure::Step::Create, systemReason(error));
        return;
    }
    if (m_exists && !keepsWhatTheFileWas()) {
        dropTemporary();
        prepareInPlace();
    }
}

// Opens the new file beside the target. Returns 0, or the errno.
int BinaryStream::openTemporary()
{
    // An unnamed file first: it vanishes by itself if the program dies
    // before the rename. Not every file system has them (FUSE, NFS).
    m_file = retried([&] { return ::openat(m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    if (m_file >= 0)
        return 0;
    return takeFreshName(&m_tempName, [&](const QByteArray &name) {
        m_file = retried([&] {
            return ::openat(m_folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        });
        return m_file >= 0;
    });
}

// Gives the new file the old one's owner, group, extended attributes and
// permission bits, in that order (a change of owner clears the set-id
// bits, and an ACL sets the group bits). False when one of them cannot be
// given: only the old file itself then still has it all.
bool BinaryStream::keepsWhatTheFileWas()
{
    struct stat made
    {
    };
    if (::fstat(m_file, &made) != 0)
        return false;
    if ((made.st_uid != m_old.st_uid || made.st_gid != m_old.st_gid)
        && ::fchown(m_file, made.st_uid == m_old.st_uid ? uid_t(-1) : m_old.st_uid,
                    made.st_gid == m_old.st_gid ? gid_t(-1) : m_old.st_gid)
               != 0)
        return false;
    const QByteArray old = "/proc/self/fd/" + QByteArray::number(m_folder) + '/' + m_fileName;
    if (copyExtendedAttributes(old, m_file) != 0)
        return false;
    // A file system without permission bits (FAT) refuses to set them, and
    // gives the new file the same as the old.
    const mode_t mode = m_old.st_mode & 07777;
    return ::fchmod(m_file, mode) == 0 || (::fstat(m_file, &made) == 0 && (made.st_mode & 07777) == mode);
}

// In place: nothing changes until close(), which needs the old bytes to
// put back if a write fails.
void BinaryStream::prepareInPlace()
{
    m_inPlace = true;
    m_file =
        retried([&] { return ::openat(m_folder, m_fileName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC); });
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
    if (m_state == State::Open && (m_inPlace ? commitInPlace() : commitReplacing()))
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
    // The bytes go to the disk in one write (the file is small).
    if (const int error = writeAll(m_file, 0, m_bytes))
        return fail(SaveFailure::Step::Write, systemReason(error));
    if (dataSync(m_file) != 0)
        return fail(SaveFailure::Step::Write, systemReason(errno));

    // The unnamed file gets a name now, while its descriptor is still open:
    // it is what names it.
    if (m_tempName.isEmpty()) {
        if (const int error = takeFreshName(&m_tempName, [&](const QByteArray &name) {
                return Platform::current().nameAt(m_file, m_folder, name) == 0;
            }))
            return fail(SaveFailure::Step::Write, systemReason(error));
    }
    struct stat made
    {
    };
    if (::fstat(m_file, &made) != 0)
        return fail(SaveFailure::Step::Write, systemReason(errno));
    if (const int error = closeChecked(m_file))
        return fail(SaveFailure::Step::Write, systemReason(error));
    if (!renameOverTarget(made))
        return false;

    // The new name lives in the folder's entry, which is on disk only once
    // the folder is synced: without this a power cut can bring back the old
    // file, or none.
    if (retried([&] { return ::fsync(m_folder); }) != 0 && !folderSyncUnsupported(errno))
        return fail(SaveFailure::Step::Write,
                    u"The file was saved, but its folder could not be synced to disk (%1): a power "
                    "cut now could bring back the old file or none."_s.arg(systemReason(errno)));
    return true;
}

// Renames the temporary file (made) over the target. A rename reported as
// failed may still have happened (a network file system whose reply was
// lost): where the folder can tell for certain, it is asked which file the
// name now leads to, and the report says what the file holds.
bool BinaryStream::renameOverTarget(const struct stat &made)
{
    if (Platform::current().renameAt(m_folder, m_tempName, m_fileName) == 0) {
        m_tempName.clear();
        return true;
    }
    const QString reason = systemReason(errno);
    if (answersAreCertain(m_folder)) {
        struct stat now
        {
        };
        const bool named = ::fstatat(m_folder, m_fileName.constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (named && sameFile(now, made)) { // it did happen
            m_tempName.clear();
            return true;
        }
        if (named && m_exists && sameFile(now, m_old))
            return fail(SaveFailure::Step::Write, reason + u"\nThe file still holds what it held before."_s);
        if (!named && !m_exists && errno == ENOENT)
            return fail(SaveFailure::Step::Write, reason);
    }
    return fail(SaveFailure::Step::Write,
                reason
                    + (m_exists ? u"\nThe file may now hold its old contents or the new ones."_s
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
        m_file = ::openat(m_folder, m_fileName.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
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
