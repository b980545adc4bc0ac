// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The POSIX save. Every system call's result is checked, and every reason
// shown is the system's own (strerror), never a guess.

#include "DurableSave.h"

#include "framework/core/Platform.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Bytes are held back until this many are waiting, or until commit().
constexpr qsizetype kChunk = qsizetype{64} * 1024;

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
// Returns 0 or the errno; a write that makes no progress is a full disk.
int writeAll(int file, qint64 offset, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        errno = 0;
        const qint64 count = retried([&] { return Platform::current().writeAt(file, offset, bytes); });
        if (count < 0)
            return errno != 0 ? errno : EIO;
        if (count == 0)
            return ENOSPC;
        offset += count;
        bytes = bytes.sliced(count);
    }
    return 0;
}

int dataSync(int file)
{
#if defined(Q_OS_DARWIN)
    return retried([&] { return ::fsync(file); });
#else
    return retried([&] { return ::fdatasync(file); });
#endif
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

} // namespace

DurableSave::~DurableSave()
{
    if (m_file >= 0)
        ::close(m_file);
    // A save dropped or failed before its rename leaves nothing behind.
    if (!m_tempName.isEmpty())
        ::unlinkat(m_folder, m_tempName.constData(), 0);
    if (m_folder >= 0)
        ::close(m_folder);
}

std::unique_ptr<DurableSave> DurableSave::begin(const QString &path, SaveFailure *failure)
{
    std::unique_ptr<DurableSave> save(new DurableSave);
    save->m_path = QFileInfo(path).absoluteFilePath();
    const auto refuse = [&](const QString &reason) {
        *failure = {SaveFailure::Step::Create, save->m_path, reason};
        return nullptr;
    };

    // The system calls take the path as given: a relative one is then
    // opened in the working folder even where that folder's name cannot be
    // told in Unicode (a name that is not UTF-8). Reports show it absolute.
    const QFileInfo target(finalPath(path));
    const QByteArray folder = QFile::encodeName(target.path());
    save->m_fileName = QFile::encodeName(target.fileName());

    save->m_folder = retried([&] { return ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (save->m_folder < 0)
        return refuse(u"The folder %1 cannot be opened: %2"_s.arg(
            QDir::toNativeSeparators(target.absolutePath()), systemReason(errno)));

    struct stat existing
    {
    };
    const bool exists =
        ::fstatat(save->m_folder, save->m_fileName.constData(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT)
        return refuse(systemReason(errno));
    if (exists && S_ISDIR(existing.st_mode))
        return refuse(systemReason(EISDIR));
    // Links were followed above: one still here goes round in a loop.
    if (exists && S_ISLNK(existing.st_mode))
        return refuse(systemReason(ELOOP));
    // A device node, a pipe or a socket would be replaced by a regular file
    // (as root, even /dev/null).
    if (exists && !S_ISREG(existing.st_mode))
        return refuse(u"Not a regular file (a device, a pipe or a socket): it was left as it is."_s);

    // An unnamed file first: it vanishes by itself if the program dies
    // before the rename. Not every file system has them (FUSE, NFS).
    int error = EOPNOTSUPP;
#if defined(O_TMPFILE)
    save->m_file =
        retried([&] { return ::openat(save->m_folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
    error = errno;
#endif
    for (int attempt = 0; save->m_file < 0 && attempt < 100; ++attempt) {
        save->m_tempName = temporaryName();
        save->m_file = retried([&] {
            return ::openat(save->m_folder, save->m_tempName.constData(),
                            O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        });
        error = errno;
        if (save->m_file < 0) {
            save->m_tempName.clear();
            if (error != EEXIST)
                break;
        }
    }
    if (save->m_file >= 0) {
        // The new file keeps the old one's permission bits. A file system
        // without them (FAT) may refuse: it has nothing to keep either.
        if (exists)
            ::fchmod(save->m_file, existing.st_mode & 07777);
        return save;
    }

    if ((error != EACCES && error != EPERM) || !exists
        || !folderRefusesNewFiles(save->m_folder, save->m_fileName))
        return refuse(systemReason(error));

    // In place: nothing changes until commit(), which needs the old bytes to
    // put back if a write fails.
    save->m_inPlace = true;
    save->m_file = retried([&] {
        return ::openat(save->m_folder, save->m_fileName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    });
    if (save->m_file < 0 || !readAll(save->m_file, &save->m_oldBytes))
        return refuse(systemReason(errno));
    return save;
}

bool DurableSave::write(QByteArrayView bytes, SaveFailure *failure)
{
    if (m_failed) {
        *failure = *m_failed;
        return false;
    }
    m_pending.append(bytes);
    return m_inPlace || m_pending.size() < kChunk || flushPending(failure);
}

bool DurableSave::flushPending(SaveFailure *failure)
{
    if (const int error = writeAll(m_file, m_written, m_pending))
        return failWrite(failure, systemReason(error));
    m_written += m_pending.size();
    m_pending.clear();
    return true;
}

bool DurableSave::commit(SaveFailure *failure)
{
    if (m_failed) {
        *failure = *m_failed;
        return false;
    }
    if (!m_committed)
        m_committed = m_inPlace ? commitInPlace(failure) : commitReplacing(failure);
    return m_committed;
}

bool DurableSave::commitReplacing(SaveFailure *failure)
{
    if (!flushPending(failure))
        return false;
    if (const int error = dataSync(m_file) != 0 ? errno : 0)
        return failWrite(failure, systemReason(error));

#if defined(O_TMPFILE)
    // The unnamed file gets a name now, while its descriptor is still open:
    // it is what names it.
    if (m_tempName.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(m_file);
        int error = EEXIST;
        for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
            m_tempName = temporaryName();
            error =
                ::linkat(AT_FDCWD, self.constData(), m_folder, m_tempName.constData(), AT_SYMLINK_FOLLOW) == 0
                    ? 0
                    : errno;
        }
        if (error != 0) {
            m_tempName.clear();
            return failWrite(failure, systemReason(error));
        }
    }
#endif
    if (const int error = closeChecked(m_file))
        return failWrite(failure, systemReason(error));
    if (::renameat(m_folder, m_tempName.constData(), m_folder, m_fileName.constData()) != 0)
        return failWrite(failure, systemReason(errno));
    m_tempName.clear();

    // The new name lives in the folder's entry, which is on disk only once
    // the folder is synced: without this a power cut can bring back the old
    // file, or none. A file system that cannot sync a folder says EINVAL.
    if (retried([&] { return ::fsync(m_folder); }) != 0 && errno != EINVAL)
        return failWrite(failure,
                         u"The file was saved, but its folder could not be synced to disk (%1): a power "
                         "cut now could bring back the old file or none."_s.arg(systemReason(errno)));
    return true;
}

bool DurableSave::commitInPlace(SaveFailure *failure)
{
    const QByteArray bytes = std::exchange(m_pending, {});
    const auto undo = [&](int error) {
        const bool restored = putOldBytesBack();
        if (m_file >= 0)
            closeChecked(m_file);
        return failWrite(failure,
                         systemReason(error) + u'\n'
                             + (restored ? u"The file still holds what it held before."_s
                                         : u"Its earlier contents could not be put back: the file may "
                                           "now hold part of the new contents."_s));
    };

    // Reserve the room first: a full disk then refuses before any byte of
    // the old file has changed (a failed reservation may still have grown
    // the file: undo cuts it back). Not every file system can (FAT through
    // FUSE); there the old bytes are the only safety net.
#if defined(Q_OS_LINUX)
    if (::fallocate(m_file, 0, 0, bytes.size()) != 0 && errno != EOPNOTSUPP && errno != ENOSYS)
        return undo(errno);
#endif
    if (const int error = writeAll(m_file, 0, bytes))
        return undo(error);
    if (::ftruncate(m_file, bytes.size()) != 0)
        return undo(errno);
    if (dataSync(m_file) != 0)
        return undo(errno);
    if (const int error = closeChecked(m_file))
        return undo(error);
    return true;
}

// Writes the old bytes back over the file, reopening it if need be.
bool DurableSave::putOldBytesBack()
{
    if (m_file < 0)
        m_file = ::openat(m_folder, m_fileName.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    return m_file >= 0 && writeAll(m_file, 0, m_oldBytes) == 0 && ::ftruncate(m_file, m_oldBytes.size()) == 0
           && dataSync(m_file) == 0;
}

bool DurableSave::failWrite(SaveFailure *failure, const QString &reason)
{
    m_failed = SaveFailure{SaveFailure::Step::Write, m_path, reason};
    *failure = *m_failed;
    return false;
}

} // namespace framework
