// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

namespace framework {

// One save of a file's new contents, whole or not at all.
//
// The bytes go to a temporary file in the target's folder: an unnamed one
// where the file system offers it, else one with a short fixed-length name,
// so that any name the file system accepts can be saved over. commit()
// writes, syncs and closes it, checking each step (a network file system
// may report a lost upload only at close), then renames it over the target
// and syncs the folder. Until the rename the target is untouched; a save
// dropped before commit() leaves no temporary file.
//
// Where the folder refuses new files but the file itself may be written,
// the file is saved in place instead, as text editors do: the space is
// reserved before the first byte changes, and if a write fails the old
// bytes, kept in memory, are put back. A crash midway through such a save
// can still leave the file cut short.
//
// A symbolic link stays a link and its target gets the bytes; only a regular
// file is ever saved over (never a device, a pipe or a socket); an existing
// file keeps its permission bits.
class DurableSave
{
public:
    ~DurableSave();
    DurableSave(const DurableSave &) = delete;
    DurableSave &operator=(const DurableSave &) = delete;

    // Prepares a save to path; none, with *failure filled in, when the file
    // cannot be created there.
    static std::unique_ptr<DurableSave> begin(const QString &path, SaveFailure *failure);

    // Appends bytes to the new contents. False, with *failure filled in, when
    // the disk refused bytes already handed to it.
    bool write(QByteArrayView bytes, SaveFailure *failure);
    // Puts the new contents in place. False, with *failure filled in, when
    // the save did not happen; the reason then also says what the file holds.
    // Once a save has failed, every later call fails the same way.
    bool commit(SaveFailure *failure);

    // The file as the user named it, made absolute.
    const QString &path() const { return m_path; }

private:
    DurableSave() = default;

    bool flushPending(SaveFailure *failure);
    bool commitReplacing(SaveFailure *failure);
    bool commitInPlace(SaveFailure *failure);
    bool putOldBytesBack();
    bool failWrite(SaveFailure *failure, const QString &reason);

    QString m_path;        // the file as the user named it
    QByteArray m_fileName; // its name in its folder, links followed
    int m_folder = -1;
    int m_file = -1;
    QByteArray m_tempName; // the temporary file's name, once it has one
    bool m_inPlace = false;
    QByteArray m_oldBytes; // in place: what the file held
    QByteArray m_pending;  // bytes not yet handed to the disk
    qint64 m_written = 0;
    std::optional<SaveFailure> m_failed;
    bool m_committed = false;
};

} // namespace framework
