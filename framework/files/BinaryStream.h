// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"
#include "SaveMethod.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>

namespace framework {

// A binary file being written: a stream whose bytes are saved at close(),
// after which the file holds the old bytes or the new ones, and is still
// the file it was.
//
// The file is the one the kernel names: the path is opened, not parsed, so
// every link is followed from the folder it really stands in and only where
// the kernel's link protections let this process follow it. A link stays a
// link and its final target gets the bytes (made, if it is not there yet,
// where the kernel makes it); only a regular file is ever saved over (never
// a device, a pipe or a socket).
//
// SaveMethod decides how the bytes go down. Mostly: a temporary file in the
// target's folder (an unnamed one where the file system offers it, else one
// with a short fixed-length name, so that any name the file system accepts
// can be saved over) is given everything the old file had (owner, group,
// extended attributes and ACL, permission bits), written, synced and closed,
// checking each step (a network file system may report a lost upload only
// at its close), then renamed over the target, and the folder is synced
// (and the file again where the folder's sync alone lost it: FAT, btrfs).
// Until the rename the target is untouched; a stream dropped before close()
// leaves no temporary file. Otherwise the file is saved in place: the space
// is reserved before the first byte changes, and if a step fails the old
// bytes, kept in memory, are put back. A crash midway through such a save
// can leave the file cut short. Either way the permission bits are given
// again after the last write, which takes the set-id bits away.
//
// Every failure is kept as one SaveFailure, whose message is what the user
// is shown; once failed, the stream stays failed. The calls whose failures
// a local disk cannot be made to show on demand (the write of the bytes,
// the owner, the naming of the unnamed file, the rename and the folder's
// sync) go through Platform::current(); the rest are the system's, called
// directly.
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
    bool locate(const QString &path);
    bool locateIn(const QByteArray &realPath, const struct stat &file);
    bool locateNew(const QString &path, const QByteArray &given);
    bool proceed(SaveMethod::Way way, int error);
    int openTemporary();
    void dropTemporary();
    bool keepsWhatTheFileWas();
    bool keepSetIdBits(bool required) const;
    void prepareInPlace();
    bool commitReplacing();
    int nameNewFile();
    bool renameOverTarget(const struct stat &made);
    bool syncNewName();
    bool commitInPlace();
    bool putOldBytesBack();
    bool fail(SaveFailure::Step step, const QString &reason);

    State m_state = State::Open;
    SaveFailure m_failure;
    SaveMethod::Target m_target;
    SaveMethod::Way m_way = SaveMethod::Way::Replace;
    int m_old = -1;         // the file saved over, open for reading
    int m_file = -1;        // the file being written
    int m_pendingError = 0; // the new file could not be made for want of room
    QByteArray m_tempName;  // the temporary file's name, once it has one
    QByteArray m_oldBytes;  // in place: what the file held
    QByteArray m_bytes;     // the new contents, handed to the disk at close()
};

} // namespace framework
