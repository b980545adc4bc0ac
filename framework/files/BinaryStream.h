// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "FileDescriptor.h"
#include "SaveFailure.h"
#include "SaveMethod.h"
#include "SaveTarget.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace framework {

// A binary file being written: a stream whose bytes are saved at close(),
// after which the file holds the old bytes or the new ones, and is still
// the file it was.
//
// The file is the one the kernel names (SaveTarget). SaveMethod chooses the
// way the bytes go down, first and again after each setback; each way then
// runs from start to end:
// - Replace and Add: a new file in the target's folder (an unnamed one
//   where the file system offers it, else, for Replace, one with a short
//   fixed-length name, so that any name the file system accepts can be
//   saved over) is given everything the old file had (owner, group,
//   extended attributes and ACL, permission bits), written, synced and
//   closed, checking each step (a network file system may report a lost
//   upload only at its close), then renamed over the target (Replace) or
//   named at it (Add), and the folder is synced (and the file again first
//   where the folder's sync alone lost it: FAT, btrfs, FUSE). Until the
//   rename the target is untouched; a stream dropped before close() leaves
//   no new file.
// - InPlace: the space is reserved before the first byte changes, and if a
//   step fails the old bytes, kept in memory, are put back. A crash midway
//   through such a save can leave the file cut short.
// Either way the permission bits are given again after the last write,
// which takes the set-id bits away.
//
// Every failure is kept as one SaveFailure, whose message is what the user
// is shown; once failed, the stream stays failed. The calls whose failures
// a local disk cannot be made to show on demand (the write of the bytes,
// the owner, the naming of the unnamed file, the rename, the syncs and the
// file system's type) go through Platform::current(); the rest are the
// system's, called directly.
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
    // A step of a save by a new file that did not go through, and the
    // system's error.
    struct Setback
    {
        SaveMethod::Setback step = SaveMethod::Setback::Making;
        int error = 0;
    };

    explicit BinaryStream(const QString &path);
    [[noreturn]] void raise() const;
    void prepare(SaveMethod::Way way);
    bool commit();
    // Replace and Add.
    std::optional<Setback> makeNewFile();
    int openNewFile();
    bool keepsWhatTheFileWas();
    std::optional<Setback> writeNewFile();
    int nameNewFile();
    bool putNewFileInPlace();
    bool renameOverTarget(const struct stat &made);
    bool syncNewName(int file);
    void dropNewFile();
    // InPlace.
    bool openInPlace();
    bool commitInPlace();
    bool putOldBytesBack();
    // Both.
    bool keepSetIdBits(bool required) const;
    bool fail(SaveFailure::Step step, const QString &why);

    State m_state = State::Open;
    SaveFailure m_failure;
    SaveTarget m_target;
    SaveMethod::Way m_way = SaveMethod::Way::Replace;
    Setback m_deferred;    // what left the way to be chosen when the size is known
    FileDescriptor m_file; // the file the bytes go to: the new one, or in place the old one
    QByteArray m_tempName; // the new file's temporary name, once it has one
    QByteArray m_oldBytes; // in place: what the file held
    QByteArray m_bytes;    // the new contents, handed to the disk at close()
};

} // namespace framework
