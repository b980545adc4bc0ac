#include "BinaryStream.h"

#include "RuntimeException.h"

#include <QDir>
#include <QSaveFile>

#include <cerrno>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace framework {
namespace {

BinaryStream::DeviceFactory &deviceFactory()
{
    static BinaryStream::DeviceFactory factory;
    return factory;
}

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
    std::unique_ptr<QSaveFile> file =
        deviceFactory() ? deviceFactory()(path) : std::make_unique<QSaveFile>(path);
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
}

void BinaryStream::fail(const QString &reason)
{
    m_file->cancelWriting();
    m_done = true;
    throw IOException(
        u"Cannot write file %1:\n%2"_s.arg(QDir::toNativeSeparators(m_file->fileName()), reason));
}

BinaryStream::DeviceFactory BinaryStream::setDeviceFactoryForTesting(DeviceFactory factory)
{
    return std::exchange(deviceFactory(), std::move(factory));
}

} // namespace framework
