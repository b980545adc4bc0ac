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
// The calls whose failures
// a local disk cannot be made to show on demand (the write of the bytes,
// the owner, the naming of the unnamed file, the rename, the syncs and the
// file system's type) go through Platform::current(); the rest are the
// system's, called directly.
class PosixBinaryStream : public BinaryStream
{
public:
    explicit PosixBinaryStream(const QString &given);
    ~PosixBinaryStream() override;
    PosixBinaryStream(const PosixBinaryStream &) = delete;
    PosixBinaryStream &operator=(const PosixBinaryStream &) = delete;

private:
    // A step of a save by a new file that did not go through, and the
    // system's error.
    struct Setback
    {
        SaveMethod::Setback step = SaveMethod::Setback::Making;
        int error = 0;
    };

    void prepare(SaveMethod::Way way);
    bool commit() override;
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

    SaveTarget m_target;
    SaveMethod::Way m_way = SaveMethod::Way::Replace;
    Setback m_deferred;    // what left the way to be chosen when the size is known
    FileDescriptor m_file; // the file the bytes go to: the new one, or in place the old one
    QByteArray m_tempName; // the new file's temporary name, once it has one
    QByteArray m_oldBytes; // in place: what the file held
};

} // namespace framework
