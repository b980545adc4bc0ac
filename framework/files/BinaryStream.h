// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

#include <sys/stat.h>

namespace framework {

// A binary file being written: a stream whose bytes are saved at close(),
// after which the file holds the old bytes or the new ones, and is still
// the file it was.
//
// Where it can, the save writes a temporary file in the target's folder (an
// unnamed one where the file system offers it, else one with a short
// fixed-length name, so that any name the file system accepts can be saved
// over), gives it everything the old file had (owner, group, extended
// attributes and ACL, permission bits), writes, syncs and closes it,
// checking each step (a network file system may report a lost upload only
// at its close), then renames it over the target and syncs the folder. Until
// the rename the target is untouched; a stream dropped before close()
// leaves no temporary file.
//
// A new file cannot be all the old one was when the old one has other hard
// links, when its owner or group cannot be given back, when an attribute
// cannot be copied, or when the folder refuses new files. Then the file is
// saved in place, as text editors do: the space is reserved before the
// first byte changes, and if a step fails the old bytes, kept in memory,
// are put back. A crash midway through such a save can leave the file cut
// short.
//
// A symbolic link stays a link and its target gets the bytes; only a
// regular file is ever saved over (never a device, a pipe or a socket).
//
// Every failure is kept as one SaveFailure, whose message is what the user
// is shown; once failed, the stream stays failed. The three calls whose
// failures a local disk cannot be made to show on demand (the write of the
// bytes, the naming of the unnamed file and the rename) go through
// Platform::current(); the rest are the system's, called directly.
class BinaryStream
{
public:
    // Opens a new stream for the file at path; none, with *failure filled
    // in, when the file cannot be created there.
    static std::unique_ptr<BinaryStream> create(const QString &path, SaveFailure *failure);
    ~BinaryStream();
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

private:
    enum class State { Open, Failed, Done };

    explicit BinaryStream(const QString &path);
    [[noreturn]] void raise() const;
    void prepare(const QString &path);
    int openTemporary();
    void dropTemporary();
    bool keepsWhatTheFileWas();
    void prepareInPlace();
    bool commitReplacing();
    bool renameOverTarget(const struct stat &made);
    bool commitInPlace();
    bool putOldBytesBack();
    bool fail(SaveFailure::Step step, const QString &reason);

    State m_state = State::Open;
    SaveFailure m_failure;
    QByteArray m_fileName; // the target's name in its folder, links followed
    int m_folder = -1;
    int m_file = -1;
    bool m_exists = false;
    struct stat m_old
    {
    };                     // the file saved over, when it exists
    QByteArray m_tempName; // the temporary file's name, once it has one
    bool m_inPlace = false;
    QByteArray m_oldBytes; // in place: what the file held
    QByteArray m_bytes;    // the new contents, handed to the disk at close()
};

} // namespace framework
