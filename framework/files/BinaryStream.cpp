// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BinaryStream.h"

#include "DurableSave.h"

#include "framework/core/RuntimeException.h"

using namespace Qt::StringLiterals;

namespace framework {

BinaryStream::BinaryStream(std::unique_ptr<DurableSave> save)
    : m_save(std::move(save))
{ }

BinaryStream::~BinaryStream() = default;

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, SaveFailure *failure)
{
    std::unique_ptr<DurableSave> save = DurableSave::begin(path, failure);
    if (!save)
        return nullptr;
    return std::unique_ptr<BinaryStream>(new BinaryStream(std::move(save)));
}

void BinaryStream::write(QByteArrayView bytes)
{
    if (m_done)
        fail({SaveFailure::Step::Write, m_save->path(), u"The file is already closed."_s});
    SaveFailure failure;
    if (!m_save->write(bytes, &failure))
        fail(failure);
}

void BinaryStream::close()
{
    if (m_done)
        return;
    SaveFailure failure;
    if (!m_save->commit(&failure))
        fail(failure);
    m_done = true;
}

void BinaryStream::fail(const SaveFailure &failure)
{
    m_done = true;
    throw IOException(failure.message());
}

} // namespace framework
