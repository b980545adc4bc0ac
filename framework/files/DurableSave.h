// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <sys/stat.h>

namespace framework {

// One save of a file's new contents: the file afterwards holds the old bytes
// or the new ones, and is still the file it was.
//
// Where it can, the save writes a temporary file in the target's folder (an
// unnamed one where the file system offers it, else one with a short
// fixed-length name, so that any name the file system accepts can be saved
// over), gives it everything the old file had (owner, group, extended
// attributes and ACL, permission bits), writes, syncs and closes it,
// checking each step (a network file system may report a lost upload only
// at close), then renames it over the target and syncs the folder. Until
// the rename the target is untouched; a save dropped before commit() leaves
// no temporary file.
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
// Every failure is kept as a SaveFailure; once failed, the save stays
// failed. The three calls whose failures a local disk cannot be made to
// show on demand (the write of the bytes, the naming of the unnamed file
// and the rename) go through Platform::current(); the rest are the
// system's, called directly.
class DurableSave
{
public:
    // Prepares a save to path; failure() says whether the file can be
    // created there.
    explicit DurableSave(const QString &path);
    ~DurableSave();
    DurableSave(const DurableSave &) = delete;
    DurableSave &operator=(const DurableSave &) = delete;

    // Appends bytes to the new contents. False once the save has failed or
    // is done.
    bool write(QByteArrayView bytes);
    // Puts the new contents in place. False when the save did not happen;
    // failure() then also says what the file holds. Once done, true again.
    bool commit();

    bool failed() const { return m_state == State::Failed; }
    const SaveFailure &failure() const { return m_failure; }

private:
    enum class State { Open, Failed, Done };

    void prepare(const QString &path);
    bool openTemporary(int *error);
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
    QByteArray m_bytes;    // the new contents, handed to the disk at commit()
};

} // namespace framework
