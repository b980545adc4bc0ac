// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BinaryStream.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Qt's QSaveFile::commit() renames the temporary file into place even when
// its sync failed, so the data is synced here first and the result checked.
bool syncToDisk(QSaveFile &file, QString *error)
{
#if defined(Q_OS_UNIX)
    const int handle = file.handle();
    if (handle >= 0) {
#if defined(Q_OS_DARWIN)
        const int result = ::fsync(handle);
#else
        const int result = ::fdatasync(handle);
#endif
        if (result != 0) {
            *error = qt_error_string(errno);
            return false;
        }
    }
#else
    Q_UNUSED(file);
    Q_UNUSED(error);
#endif
    return true;
}

// After the rename the new name lives only in the folder's entry, which is
// on disk once the folder itself is synced: without this a power cut can
// bring back the old file, or none. Linux and the BSDs sync a folder through
// a read-only descriptor; elsewhere there is nothing to do.
bool syncFolder(const QString &file, QString *error)
{
#if defined(Q_OS_UNIX)
    const QByteArray folder = QFile::encodeName(QFileInfo(file).absolutePath());
    const int handle = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0 || ::fsync(handle) != 0) {
        *error = qt_error_string(errno);
        if (handle >= 0)
            ::close(handle);
        return false;
    }
    ::close(handle);
#else
    Q_UNUSED(file);
    Q_UNUSED(error);
#endif
    return true;
}

// The file a save to path writes: symbolic links followed, as QSaveFile
// follows them (a link stays a link and its target gets the bytes).
QString finalPath(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// Why a write or flush failed. After a short write Qt reports only "Unknown
// error", while errno still holds the system's reason (EFBIG, ENOSPC...).
QString failureReason(const QSaveFile &file, int savedErrno)
{
    return savedErrno != 0 ? qt_error_string(savedErrno) : file.errorString();
}

} // namespace

BinaryStream::BinaryStream(std::unique_ptr<QSaveFile> file)
    : m_file(std::move(file))
{ }

BinaryStream::~BinaryStream()
{
    if (!m_done)
        m_file->cancelWriting();
}

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, QString *error)
{
    // A device node, a pipe or a socket would be replaced by a regular file
    // (as root, even /dev/null). Only regular files, or links to them, are
    // saved over; folders get QSaveFile's own refusal below.
    const QFileInfo existing(path);
    if (existing.exists() && !existing.isFile() && !existing.isDir()) {
        if (error)
            *error = u"Not a regular file (a device, a pipe or a socket): it was left as it is."_s;
        return nullptr;
    }
    std::unique_ptr<QSaveFile> file = Platform::current().openSaveDevice(path);
    // Where the folder refuses a temporary file but the file itself may be
    // written, write it in place, as text editors do. That loses the
    // all-or-nothing promise: a failure midway leaves the file cut short.
    if (file)
        file->setDirectWriteFallback(true);
    if (!file || !file->open(QIODevice::WriteOnly)) {
        if (error)
            *error = file ? file->errorString() : u"The file could not be opened."_s;
        return nullptr;
    }
    return std::unique_ptr<BinaryStream>(new BinaryStream(std::move(file)));
}

void BinaryStream::write(QByteArrayView bytes)
{
    if (m_done)
        throw IOException(u"Cannot write file %1:\nThe file is already closed."_s.arg(
            QDir::toNativeSeparators(m_file->fileName())));
    errno = 0;
    if (m_file->write(bytes.data(), bytes.size()) != bytes.size())
        fail(failureReason(*m_file, errno));
}

void BinaryStream::close()
{
    if (m_done)
        return;
    // A buffered write only fills memory: flush reports what the disk said.
    errno = 0;
    if (!m_file->flush())
        fail(failureReason(*m_file, errno));
    QString syncError;
    if (!syncToDisk(*m_file, &syncError))
        fail(syncError);
    m_done = true;
    if (!m_file->commit())
        throw IOException(u"Cannot write file %1:\n%2"_s.arg(QDir::toNativeSeparators(m_file->fileName()),
                                                             m_file->errorString()));
    if (!syncFolder(finalPath(m_file->fileName()), &syncError))
        throw IOException(u"Cannot write file %1:\nThe file was saved, but its folder could not be synced "
                          "to disk (%2): a power cut now could bring back the old file or none."_s.arg(
                              QDir::toNativeSeparators(m_file->fileName()), syncError));
}

void BinaryStream::fail(const QString &reason)
{
    m_file->cancelWriting();
    m_done = true;
    throw IOException(
        u"Cannot write file %1:\n%2"_s.arg(QDir::toNativeSeparators(m_file->fileName()), reason));
}

} // namespace framework
