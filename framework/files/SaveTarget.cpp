// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveTarget.h"

#include "SystemCall.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <climits>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

using systemCall::reason;
using systemCall::retried;
using systemCall::sameFile;

// A refusal as the stream opens: the system's error and its words, or
// words of the save's own (error 0) for what the system does not refuse.
bool refuse(SaveFailure *refusal, int error, const QString &why)
{
    refusal->step = SaveFailure::Step::Create;
    refusal->error = error;
    refusal->reason = why;
    return false;
}

bool refuse(SaveFailure *refusal, int error)
{
    return refuse(refusal, error, reason(error));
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

} // namespace

bool SaveTarget::resolve(const QString &path, SaveFailure *refusal)
{
    if (!locate(path, refusal))
        return false;
    if (!m_exists)
        return true;
    if (S_ISDIR(m_oldStat.st_mode))
        return refuse(refusal, EISDIR);
    // A device node, a pipe or a socket would be replaced by a regular file
    // (as root, even /dev/null).
    if (!S_ISREG(m_oldStat.st_mode))
        return refuse(refusal, 0,
                      u"Not a regular file (a device, a pipe or a socket): it was left as it is."_s);
    return openOldFile(refusal);
}

// Finds the file the kernel names by path: the folder it stands in, open,
// and its name there. Every link on the way is followed by the kernel, from
// the folder it really stands in and only where its link protections let
// this process follow it; a missing file's place is found the same way.
bool SaveTarget::locate(const QString &path, SaveFailure *refusal)
{
    const QByteArray given = QFile::encodeName(path);
    // A path-only descriptor: no device is opened, no pipe waited on.
    FileDescriptor file(retried([&] { return ::open(given.constData(), O_PATH | O_CLOEXEC); }));
    bool madeThroughLink = false;
    if (!file && errno != ENOENT)
        return refuse(refusal, errno);
    if (!file) {
        struct stat named
        {
        };
        if (::lstat(given.constData(), &named) != 0)
            return errno == ENOENT ? locateNew(path, given, refusal) : refuse(refusal, errno);
        // A link to a file not made yet: the kernel makes it where the link
        // leads (its protections included), which tells the place; then it
        // goes again, so that the file is saved as any new file is.
        file.reset(retried(
            [&] { return ::open(given.constData(), O_RDONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666); }));
        if (!file)
            return refuse(refusal, errno);
        madeThroughLink = true;
    }
    struct stat found
    {
    };
    if (::fstat(file.get(), &found) != 0)
        return refuse(refusal, errno);
    const QByteArray realPath = pathOf(file.get());
    if (realPath.isEmpty())
        return refuse(refusal, errno);
    file.reset();
    if (!locateIn(realPath, found, refusal))
        return false;
    if (madeThroughLink && found.st_size == 0) {
        ::unlinkat(folder(), m_name.constData(), 0);
        m_exists = false;
    }
    return true;
}

// The file found, at realPath: its folder opened by that path, and the name
// there checked to be that very file (nothing moved in between).
bool SaveTarget::locateIn(const QByteArray &realPath, const struct stat &file, SaveFailure *refusal)
{
    if (!openFolderOf(realPath))
        return refuse(refusal, errno);
    m_exists = ::fstatat(folder(), m_name.constData(), &m_oldStat, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_exists || !sameFile(m_oldStat, file))
        return refuse(refusal, 0, u"The file was moved while it was being saved."_s);
    return true;
}

// A name not yet in its folder: the folder as the kernel resolves it.
bool SaveTarget::locateNew(const QString &path, const QByteArray &given, SaveFailure *refusal)
{
    if (!openFolderOf(given)) {
        const int error = errno;
        return refuse(refusal, error,
                      u"The folder %1 cannot be opened: %2"_s.arg(
                          QDir::toNativeSeparators(QFileInfo(path).absolutePath()), reason(error)));
    }
    // The whole path as the kernel tells it, relative or not: one longer
    // than the system can name whole could still be reached piece by piece,
    // but nothing else (the dialog asking whether to replace the file, the
    // player's other tools) would find the file there.
    const QByteArray shown = pathOf(folder());
    if (shown.isEmpty() || shown.size() + 1 + m_name.size() >= PATH_MAX)
        return refuse(refusal, shown.isEmpty() ? errno : ENAMETOOLONG);
    m_exists = ::fstatat(folder(), m_name.constData(), &m_oldStat, AT_SYMLINK_NOFOLLOW) == 0;
    if (!m_exists && errno != ENOENT)
        return refuse(refusal, errno);
    // A name that turned up since the kernel found none is not followed.
    if (m_exists && S_ISLNK(m_oldStat.st_mode))
        return refuse(refusal, ELOOP);
    return true;
}

// The folder part of path opened, and the name there taken. False, with
// errno set, when the folder cannot be opened.
bool SaveTarget::openFolderOf(const QByteArray &path)
{
    const auto split = splitPath(path);
    m_folder.reset(
        retried([&] { return ::open(split.first.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    m_name = split.second;
    return bool(m_folder);
}

// Opened the way a program opens a file it may create: the kernel then
// refuses another user's file in a sticky world-writable folder where its
// protection is on (protected_regular). And the same file as the one
// looked at.
bool SaveTarget::openOldFile(SaveFailure *refusal)
{
    m_oldFile.reset(retried([&] {
        return ::openat(folder(), m_name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                        0666);
    }));
    struct stat opened
    {
    };
    if (!m_oldFile || ::fstat(oldFile(), &opened) != 0)
        return refuse(refusal, errno);
    if (!sameFile(opened, m_oldStat))
        return refuse(refusal, 0, u"The file was replaced while it was being saved."_s);
    return true;
}

} // namespace framework
