// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "BinaryStream.h"
#include "FileDescriptor.h"
#include "SaveMethod.h"
#include "SaveTarget.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace framework {

// The save on Linux and other POSIX systems.
//
// The file is the one the kernel names (SaveTarget). The facts SaveMethod
// decides from are gathered once as the stream opens; it chooses the first
// way, and after a setback of a new file at most one more, in place or
// none. Each way then runs from start to end:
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
// The calls whose failures or answers a local disk cannot be made to show
// on demand (the write of the bytes, the owner, the naming of the unnamed
// file, the rename, the syncs, the file system's type, the folder's flags
// and what this user may do) go through Platform::current(); the rest are
// the system's, called directly.
class PosixBinaryStream : public BinaryStream
{
public:
    explicit PosixBinaryStream(const QString &given);
    ~PosixBinaryStream() override;
    PosixBinaryStream(const PosixBinaryStream &) = delete;
    PosixBinaryStream &operator=(const PosixBinaryStream &) = delete;

private:
    using Setback = SaveMethod::Setback;

    void prepare();
    bool commit() override;
    // After a setback of a new file, the way SaveMethod falls back to,
    // taken: true once the file is open in place.
    bool fallBack(const Setback &setback, std::optional<qint64> size, SaveFailure::Step step);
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
    bool failWith(SaveFailure::Step step, int error, const QString &more = {});
    SaveMethod::FileSystemNeeds needs() const { return SaveMethod::needsOf(m_facts.fileSystemType); }

    SaveTarget m_target;
    SaveMethod::Facts m_facts;
    SaveMethod::Way m_way = SaveMethod::Way::Replace;
    std::optional<Setback> m_deferred; // a setback whose fallback waits for the size
    FileDescriptor m_file;             // the file the bytes go to: the new one, or in place the old one
    QByteArray m_tempName;             // the new file's temporary name, once it has one
    QByteArray m_oldBytes;             // in place: what the file held
};

} // namespace framework
