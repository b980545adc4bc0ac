// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BinaryStream.h"

#include "framework/core/RuntimeException.h"

namespace framework {

BinaryStream::BinaryStream(const QString &path)
    : m_save(path)
{ }

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, SaveFailure *failure)
{
    std::unique_ptr<BinaryStream> stream(new BinaryStream(path));
    if (stream->m_save.failed()) {
        *failure = stream->m_save.failure();
        return nullptr;
    }
    return stream;
}

void BinaryStream::write(QByteArrayView bytes)
{
    if (!m_save.write(bytes))
        fail();
}

void BinaryStream::close()
{
    if (!m_save.commit())
        fail();
}

void BinaryStream::fail() const
{
    throw IOException(m_save.failure().message());
}

} // namespace framework
