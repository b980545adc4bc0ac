// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The POSIX save. Every system call's result is checked. The reasons shown
// are the system's own (strerror), but for two the save finds itself: a
// target that is a device, a pipe or a socket, and a write that makes no
// progress, told as a full disk (as coreutils tells it).

#include "PosixBinaryStream.h"

#include "AttributeCopy.h"
#include "SaveLog.h"
#include "SystemCall.h"

#include "framework/core/Platform.h"

#include <QLoggingCategory>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

using systemCall::reason;
using systemCall::retried;
using systemCall::sameFile;
using Way = SaveMethod::Way;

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

// Calls take with fresh temporary names until one is not taken yet (at
// most 100 tries). Returns 0 with *name set, or the last errno with it
// empty.
template<typename Take> int takeFreshName(QByteArray *name, Take take)
{
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        *name = BinaryStream::temporaryName().toLatin1();
        error = take(*name) ? 0 : errno;
    }
    if (error != 0)
        name->clear();
    return error;
}

// Extended attributes a copy must carry to be the same file to its users,
// and those it carries where this process may set them (elsewhere the
// system gives the new file its own, as it does to any new file). Both
// leave out what /etc/xattr.conf says never to copy, and ACLs, which
// perm_copy_fd copies with the permission bits.
int mustBeKept(const char *name, struct error_context *context)
{
    return std::strncmp(name, "user.", 5) == 0 && AttributeCopy::loaded()->copyAction(name, context) == 0;
}

int keptWherePermitted(const char *name, struct error_context *context)
{
    return (std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "trusted.", 8) == 0)
           && AttributeCopy::loaded()->copyAction(name, context) == 0;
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

// The type of the file system an open file or folder is on; 0 where the
// system cannot tell.
unsigned long fileSystemType(int handle)
{
    struct statfs fileSystem
    {
    };
    return Platform::current().describeFileSystem(handle, &fileSystem) == 0
               ? static_cast<unsigned long>(fileSystem.f_type)
               : 0;
}

bool fileSystemSynced(int handle)
{
    return retried([&] { return Platform::current().syncFileSystem(handle); }) == 0;
}

// What SaveMethod decides from, asked once: the old file as found, the
// folder's flags (none where the file system keeps none: FAT, FUSE, older
// tmpfs answer ENOTTY), what this user may do there, the file system.
SaveMethod::Facts factsOf(const SaveTarget &target)
{
    const Platform &door = Platform::current();
    const int folder = target.folder();
    SaveMethod::Facts facts;
    int flags = 0;
    if (door.readInodeFlags(folder, &flags) == 0) {
        facts.folderImmutable = flags & FS_IMMUTABLE_FL;
        facts.folderAppendOnly = flags & FS_APPEND_FL;
    }
    // Refused for good (the permission bits, an ACL, an immutable folder),
    // as opposed to an answer that says nothing of the folder.
    facts.folderTakesNewFiles =
        door.mayAccess(folder, QByteArrayLiteral("."), W_OK) == 0 || (errno != EACCES && errno != EPERM);
    facts.fileSystemType = fileSystemType(folder);
    if (target.exists()) {
        const struct stat &old = target.oldStat();
        facts.exists = true;
        facts.links = old.st_nlink;
        // st_blocks counts 512-byte units whatever the block size.
        facts.allocated = qint64(old.st_blocks) * 512;
        facts.fileWritable = door.mayAccess(folder, target.name(), W_OK) == 0;
    }
    return facts;
}

void logFacts(const SaveMethod::Facts &facts)
{
    if (!lcSave().isDebugEnabled())
        return;
    const QString file = facts.exists
                             ? u"a file with %1 name(s), %2writable, with %3 bytes of room"_s.arg(facts.links)
                                   .arg(facts.fileWritable ? ""_L1 : "not "_L1)
                                   .arg(facts.allocated)
                             : u"no file"_s;
    const QString folder = (facts.folderImmutable ? u"immutable, "_s : QString())
                           + (facts.folderAppendOnly ? u"append-only, "_s : QString())
                           + (facts.folderTakesNewFiles ? u"takes"_s : u"refuses"_s);
    qCDebug(lcSave).noquote() << u"found %1; the folder %2 new files; the file system's type 0x%3"_s.arg(
        file, folder, QString::number(facts.fileSystemType, 16));
}

void logFallback(const SaveMethod::Setback &setback, const SaveMethod::FallbackChoice &choice)
{
    qCDebug(lcSave) << "a setback" << SaveMethod::nameOf(setback.step) << ":" << reason(setback.error)
                    << "; now" << SaveMethod::nameOf(choice.fallback) << "-" << choice.why;
}

} // namespace

PosixBinaryStream::PosixBinaryStream(const QString &given)
    : BinaryStream(given)
{
    SaveFailure refusal;
    if (!m_target.resolve(given, &refusal)) {
        fail(refusal.step, refusal.error, refusal.reason);
        return;
    }
    m_facts = factsOf(m_target);
    logFacts(m_facts);
    prepare();
    // Closed before the rename: FUSE hides a file that is still open when a
    // rename replaces it (.fuse_hidden*), and a failed rename kept it there.
    m_target.closeOldFile();
}

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, SaveFailure *failure)
{
    return opened(std::make_unique<PosixBinaryStream>(path), failure);
}

PosixBinaryStream::~PosixBinaryStream()
{
    // A save dropped or failed before its rename leaves nothing behind.
    dropNewFile();
}

// Makes the first way ready: the new file made and given what the old one
// had, or the old bytes read. After a setback SaveMethod falls back to in
// place, to none, or to a choice that waits for the size of the new bytes.
void PosixBinaryStream::prepare()
{
    const SaveMethod::Choice first = SaveMethod::first(m_facts);
    m_way = first.way;
    qCDebug(lcSave) << "saving" << path() << "first as" << SaveMethod::nameOf(m_way) << "-" << first.why;
    if (m_way == Way::InPlace) {
        openInPlace();
        return;
    }
    if (const std::optional<Setback> setback = makeNewFile()) {
        dropNewFile();
        fallBack(*setback, std::nullopt, SaveFailure::Step::Create);
    }
}

bool PosixBinaryStream::fallBack(const Setback &setback, std::optional<qint64> size, SaveFailure::Step step)
{
    const SaveMethod::FallbackChoice choice = SaveMethod::afterSetback(m_facts, setback, size);
    logFallback(setback, choice);
    switch (choice.fallback) {
    case SaveMethod::Fallback::InPlace:
        m_way = Way::InPlace;
        return openInPlace();
    case SaveMethod::Fallback::WhenSizeKnown:
        m_deferred = setback;
        return false;
    case SaveMethod::Fallback::Refuse:
        break;
    }
    return failWith(step, setback.error);
}

// The way prepared, run to its end. A setback of a new file before it has
// its place goes back to SaveMethod, which may save in place after all.
bool PosixBinaryStream::commit()
{
    const qint64 size = bytes().size();
    if (const std::optional<Setback> deferred = std::exchange(m_deferred, std::nullopt))
        return fallBack(*deferred, size, SaveFailure::Step::Create) && commitInPlace();
    if (m_way == Way::InPlace)
        return commitInPlace();
    if (const std::optional<Setback> setback = writeNewFile()) {
        dropNewFile();
        return fallBack(*setback, size, SaveFailure::Step::Write) && commitInPlace();
    }
    return putNewFileInPlace();
}

// The new file made and given what the old one had; the setback, if any.
std::optional<PosixBinaryStream::Setback> PosixBinaryStream::makeNewFile()
{
    if (const int error = openNewFile())
        return Setback{Setback::Step::Making, error};
    if (m_target.exists() && !keepsWhatTheFileWas())
        return Setback{Setback::Step::Keeping, errno};
    return std::nullopt;
}

// Opens the new file beside the target. Returns 0, or the errno.
int PosixBinaryStream::openNewFile()
{
    const int folder = m_target.folder();
    // An unnamed file first: it vanishes by itself if the program dies
    // before the rename. Not every file system has them (FUSE, NFS).
    m_file.reset(retried([&] { return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); }));
    if (m_file)
        return 0;
    if (!SaveMethod::takesNamedNewFile(m_way))
        return errno;
    return takeFreshName(&m_tempName, [&](const QByteArray &name) {
        m_file.reset(retried([&] {
            return ::openat(folder, name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
        }));
        return bool(m_file);
    });
}

// Gives the new file the old one's owner and group, extended attributes,
// ACL and permission bits, in that order (a change of owner clears the
// set-id bits, and an ACL sets the group bits), with the libraries GNU's
// coreutils use. False when one of them cannot be given: only the old file
// itself then still has it all.
bool PosixBinaryStream::keepsWhatTheFileWas()
{
    const AttributeCopy *copy = AttributeCopy::loaded();
    if (!copy)
        return false;
    const struct stat &old = m_target.oldStat();
    const int oldFile = m_target.oldFile();
    const int file = m_file.get();
    struct stat made
    {
    };
    if (::fstat(file, &made) != 0)
        return false;
    if (Platform::current().changeOwner(file, made.st_uid == old.st_uid ? uid_t(-1) : old.st_uid,
                                        made.st_gid == old.st_gid ? gid_t(-1) : old.st_gid)
        != 0)
        return false;
    if (copy->copyAttributes("", oldFile, "", file, &mustBeKept, nullptr) != 0)
        return false;
    copy->copyAttributes("", oldFile, "", file, &keptWherePermitted, nullptr);
    // A file system without permission bits (FAT) refuses to set them, and
    // gives the new file the same as the old.
    if (copy->copyPermissions("", oldFile, "", file, nullptr) != 0
        && (copy->hasExtendedAcl(oldFile) == 1 || ::fstat(file, &made) != 0
            || (made.st_mode & 0777) != (old.st_mode & 0777)))
        return false;
    return keepSetIdBits(true);
}

// The new file's bytes written and synced, and the file named. Returns the
// setback, if any: until then the target is untouched.
std::optional<PosixBinaryStream::Setback> PosixBinaryStream::writeNewFile()
{
    // The bytes go to the disk in one write (the file is small).
    if (const int error = writeAll(m_file.get(), 0, bytes()))
        return Setback{Setback::Step::Writing, error};
    if (!keepSetIdBits(true))
        return Setback{Setback::Step::Writing, errno};
    if (dataSync(m_file.get()) != 0)
        return Setback{Setback::Step::Writing, errno};
    if (const int error = nameNewFile())
        return Setback{Setback::Step::Naming, error};
    return std::nullopt;
}

// The unnamed file gets a name now, while its descriptor is still open: it
// is what names it. Added straight under the target's name, or under a
// fresh temporary one that the rename then takes away. Returns 0, or the
// errno.
int PosixBinaryStream::nameNewFile()
{
    const int folder = m_target.folder();
    if (m_way == Way::Add)
        return Platform::current().nameAt(m_file.get(), folder, m_target.name()) == 0 ? 0 : errno;
    if (!m_tempName.isEmpty())
        return 0;
    return takeFreshName(&m_tempName, [&](const QByteArray &name) {
        return Platform::current().nameAt(m_file.get(), folder, name) == 0;
    });
}

// The named new file closed, checking the close, renamed over the target
// (Replace; Add named it there already) and its new name synced.
bool PosixBinaryStream::putNewFileInPlace()
{
    struct stat made
    {
    };
    if (::fstat(m_file.get(), &made) != 0)
        return failWith(SaveFailure::Step::Write, errno);
    // A second descriptor for the syncs that follow the rename.
    const FileDescriptor forSync(::fcntl(m_file.get(), F_DUPFD_CLOEXEC, 0));
    if (!forSync)
        return failWith(SaveFailure::Step::Write, errno);
    if (const int error = m_file.close())
        return failWith(SaveFailure::Step::Write, error);
    if (m_way == Way::Replace && !renameOverTarget(made))
        return false;
    return syncNewName(forSync.get());
}

// The new name lives in the folder's entry, which is on disk only once the
// folder is synced: without that a power cut can bring back the old file,
// or none. Where the entry is written with the file (FAT), or the file is
// logged under its new name only when it is synced itself (btrfs), the
// file is synced again first: with the folder first, a power cut between
// the two leaves an empty file under the name. On FAT the whole file
// system is synced too, before the folder, whose sync flushes the disk.
bool PosixBinaryStream::syncNewName(int file)
{
    const auto synced = [](int handle) {
        return retried([&] { return Platform::current().syncToDisk(handle); }) == 0
               || SaveMethod::syncMissing(errno);
    };
    const auto unsynced = [&](const QString &what) {
        const int error = errno;
        return fail(SaveFailure::Step::Write, error,
                    u"The file was saved, but %1 (%2): a power cut now could bring back the old file or "
                    "none."_s.arg(what, reason(error)));
    };
    if (needs().syncFileAgainAfterRename && !synced(file))
        return unsynced(u"it could not be synced to disk again"_s);
    if (needs().syncFileSystem && !fileSystemSynced(file))
        return unsynced(u"its file system could not be synced to disk"_s);
    if (!synced(m_target.folder()))
        return unsynced(u"its folder could not be synced to disk"_s);
    return true;
}

// Renames the temporary file (made) over the target. A rename reported as
// failed may still have happened (a network file system whose reply was
// lost): where the folder can tell for certain, it is asked which file the
// name now leads to, and the report says what the file holds.
bool PosixBinaryStream::renameOverTarget(const struct stat &made)
{
    const int folder = m_target.folder();
    const bool exists = m_target.exists();
    if (Platform::current().renameAt(folder, m_tempName, m_target.name()) == 0) {
        m_tempName.clear();
        return true;
    }
    const int error = errno;
    if (needs().answersAreCertain) {
        struct stat now
        {
        };
        const bool named = ::fstatat(folder, m_target.name().constData(), &now, AT_SYMLINK_NOFOLLOW) == 0;
        if (named && sameFile(now, made)) { // it did happen
            m_tempName.clear();
            return true;
        }
        if (named && exists && sameFile(now, m_target.oldStat()))
            return failWith(SaveFailure::Step::Write, error,
                            u"\nThe file still holds what it held before."_s);
        if (!named && !exists && errno == ENOENT)
            return failWith(SaveFailure::Step::Write, error);
    }
    return failWith(SaveFailure::Step::Write, error,
                    exists ? u"\nThe file may now hold its old contents or the new ones."_s
                           : u"\nThe file may or may not have been made, with the new contents."_s);
}

void PosixBinaryStream::dropNewFile()
{
    m_file.reset();
    if (!m_tempName.isEmpty())
        ::unlinkat(m_target.folder(), m_tempName.constData(), 0);
    m_tempName.clear();
}

// In place: nothing changes until close(), which needs the old bytes to
// put back if a write fails.
bool PosixBinaryStream::openInPlace()
{
    m_file.reset(retried([&] {
        return ::openat(m_target.folder(), m_target.name().constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    }));
    if (!m_file || !readAll(m_file.get(), &m_oldBytes))
        return failWith(SaveFailure::Step::Create, errno);
    return true;
}

bool PosixBinaryStream::commitInPlace()
{
    const auto undo = [&](int error) {
        const bool restored = putOldBytesBack();
        m_file.close();
        return failWith(SaveFailure::Step::Write, error,
                        restored ? u"\nThe file still holds what it held before."_s
                                 : u"\nIts earlier contents could not be put back: the file may "
                                   "now hold part of the new contents."_s);
    };
    const int file = m_file.get();
    // Reserve the room first: a full disk then refuses before any byte of
    // the old file has changed (a failed reservation may still have grown
    // the file: undo cuts it back). Not every file system can (FAT through
    // FUSE); there the old bytes are the only safety net.
    if (::fallocate(file, 0, 0, bytes().size()) != 0 && !SaveMethod::reservationMissing(errno))
        return undo(errno);
    if (const int error = writeAll(file, 0, bytes()))
        return undo(error);
    if (::ftruncate(file, bytes().size()) != 0)
        return undo(errno);
    // Where this process may not keep them, the system keeps them away.
    keepSetIdBits(false);
    // The file system first, where it keeps more than the file (FAT's count
    // of free clusters): the file's sync then flushes the disk's cache.
    if (needs().syncFileSystem && !fileSystemSynced(file))
        return undo(errno);
    if (dataSync(file) != 0)
        return undo(errno);
    if (const int error = m_file.close())
        return undo(error);
    return true;
}

// Writes the old bytes back over the file, reopening it if need be.
bool PosixBinaryStream::putOldBytesBack()
{
    if (!m_file)
        m_file.reset(
            ::openat(m_target.folder(), m_target.name().constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
    const int file = m_file.get();
    return m_file && writeAll(file, 0, m_oldBytes) == 0 && ::ftruncate(file, m_oldBytes.size()) == 0
           && dataSync(file) == 0;
}

// Gives the set-id and sticky bits of the old file back, as permission bits
// are copied without them and every write by a process that may not keep
// them (the owner, saving their own file) takes them away. Where required,
// false when they cannot be given.
bool PosixBinaryStream::keepSetIdBits(bool required) const
{
    const mode_t mode = m_target.oldStat().st_mode & 07777;
    if (!m_target.exists() || (mode & 07000) == 0)
        return true;
    return ::fchmod(m_file.get(), mode) == 0 || !required;
}

// Keeps the failure: the system's words for the error, and more where the
// save can tell what the file now holds.
bool PosixBinaryStream::failWith(SaveFailure::Step step, int error, const QString &more)
{
    return fail(step, error, reason(error) + more);
}

} // namespace framework
