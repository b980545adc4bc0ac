// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BinaryStream.h"

#include "SaveLog.h"

#include "framework/core/RuntimeException.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <utility>

using namespace Qt::StringLiterals;

namespace framework {

// Keeps a stream's state and gathers its bytes, which a subclass's commit() puts in place when
// close() runs. A stream leaves Open for Done or Failed. fail() records the failure and returns
// false; raise() turns that record into the IOException that write() and close() throw.
Q_LOGGING_CATEGORY(lcSave, "framework.save", QtWarningMsg)

BinaryStream::BinaryStream(const QString &given)
{
    const QFileInfo named(given);
    m_failure.path = named.isAbsolute() || !QDir::currentPath().isEmpty() ? named.absoluteFilePath() : given;
}

BinaryStream::~BinaryStream() = default;

QString BinaryStream::temporaryName()
{
    static constexpr char16_t kLetters[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString name = u".save-XXXXXX"_s;
    // The array has 37 units with its terminator, and bounded() excludes its limit: indexes run
    // from 0 to 35.
    for (qsizetype i = name.size() - 6; i < name.size(); ++i)
        name[i] = QChar(kLetters[QRandomGenerator::global()->bounded(int(std::size(kLetters)) - 1)]);
    return name;
}

std::unique_ptr<BinaryStream> BinaryStream::opened(std::unique_ptr<BinaryStream> stream, SaveFailure *failure)
{
    if (stream->failed()) {
        *failure = stream->m_failure;
        return nullptr;
    }
    return stream;
}

void BinaryStream::write(QByteArrayView bytes)
{
    // fail() turns Done into Failed, so the next test throws, and so does a later close().
    if (m_state == State::Done)
        fail(SaveFailure::Step::Write, 0, u"The file is closed already."_s);
    if (m_state == State::Failed)
        raise();
    m_bytes.append(bytes);
}

void BinaryStream::close()
{
    // commit() runs only from Open; when it returns false, the state is not Done and raise()
    // follows.
    if (m_state == State::Open && commit())
        m_state = State::Done;
    if (m_state != State::Done)
        raise();
}

void BinaryStream::raise() const
{
    throw IOException(m_failure.message());
}

bool BinaryStream::fail(SaveFailure::Step step, int error, const QString &why)
{
    m_state = State::Failed;
    m_failure.step = step;
    m_failure.error = error;
    m_failure.reason = why;
    qCDebug(lcSave) << "not saved:" << why;
    return false;
}

} // namespace framework
