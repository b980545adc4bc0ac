// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "FileDescriptor.h"
#include "SaveFailure.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

namespace framework {

// The file a save writes, as the kernel names it: the path is opened, not
// parsed, so every link is followed from the folder it really stands in,
// and only where the kernel's link protections let this process follow it
// (another user's link in a sticky world-writable folder is not). A link
// stays a link, and its final target is the file (where the kernel would
// make it, if it is not there yet). Only a regular file is ever a target
// to save over: never a folder, a device, a pipe or a socket.
class SaveTarget
{
public:
    // Finds the file path names. False, with *refusal's step, error and
    // reason set, when no file can be saved there.
    bool resolve(const QString &path, SaveFailure *refusal);

    // The folder it stands in, open, and its name there.
    int folder() const { return m_folder.get(); }
    const QByteArray &name() const { return m_name; }
    // Whether there is a file to save over.
    bool exists() const { return m_exists; }
    // The file saved over, as found.
    const struct stat &oldStat() const { return m_oldStat; }
    // The same file, open for reading (its attributes are copied from it)
    // until closeOldFile().
    int oldFile() const { return m_oldFile.get(); }
    void closeOldFile() { m_oldFile.reset(); }

private:
    bool locate(const QString &path, SaveFailure *refusal);
    bool locateIn(const QByteArray &realPath, const struct stat &file, SaveFailure *refusal);
    bool locateNew(const QString &path, const QByteArray &given, SaveFailure *refusal);
    bool openFolderOf(const QByteArray &path);
    bool openOldFile(SaveFailure *refusal);

    FileDescriptor m_folder;
    QByteArray m_name;
    bool m_exists = false;
    struct stat m_oldStat
    {
    };
    FileDescriptor m_oldFile;
};

} // namespace framework
