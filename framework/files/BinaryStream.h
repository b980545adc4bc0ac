// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace framework {

// A binary file being written: a stream whose bytes are saved at close(),
// after which the file holds the old bytes or the new ones, and is still
// the file it was. Each system puts the bytes down its own way
// (PosixBinaryStream, WindowsBinaryStream); what they share is here: the
// bytes gathered until close(), and one failure kept.
//
// Every failure is kept as one SaveFailure, whose message is what the user
// is shown; once failed, the stream stays failed.
class BinaryStream
{
public:
    // Opens a new stream for the file at path; none, with *failure filled
    // in, when the file cannot be created there.
    static std::unique_ptr<BinaryStream> create(const QString &path, SaveFailure *failure);
    virtual ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    // Appends the bytes as they are to the new contents. Throws
    // IOException with the failure's message once the stream has failed or
    // is closed.
    void write(QByteArrayView bytes);
    // Puts the new contents in place. Throws IOException with the failure's
    // message, which also says what the file now holds, when they are not;
    // again on every later call. Closing again after a close does nothing.
    void close();

    // A short name for a save's new file beside the target, the same length
    // whatever the target's (a target at the file system's name limit
    // still fits), in letters every file system takes, in either case.
    static QString temporaryName();

    // The failure kept once the stream has failed: the report's words and
    // the system's code for the reason. None before.
    const SaveFailure *failure() const { return failed() ? &m_failure : nullptr; }

protected:
    // Reports name the file as the user named it, made absolute where the
    // working folder can be told.
    explicit BinaryStream(const QString &given);

    // Puts bytes() in place, once; false after fail().
    virtual bool commit() = 0;

    const QString &path() const { return m_failure.path; }
    const QByteArray &bytes() const { return m_bytes; }
    bool failed() const { return m_state == State::Failed; }
    // Keeps the failure: its step, the system's code for it and the words
    // the user reads (the system's own for the code, or more). The stream
    // is failed from now on. Always false.
    bool fail(SaveFailure::Step step, int error, const QString &why);

    // The end of each system's create(): the stream, or none with *failure
    // filled in when it failed as it opened.
    static std::unique_ptr<BinaryStream> opened(std::unique_ptr<BinaryStream> stream, SaveFailure *failure);

private:
    enum class State { Open, Failed, Done };
    [[noreturn]] void raise() const;

    State m_state = State::Open;
    SaveFailure m_failure;
    QByteArray m_bytes; // the new contents, handed to the disk at close()
};

} // namespace framework
