// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <sys/stat.h>

namespace framework {

// How a save puts its bytes on disk, decided in this one place for every
// reason there is.
//
// The safe way is to write a new file beside the old one and rename it over
// it: until the rename the old file is whole. A rename makes a new file, so
// where the new file cannot be all the old one was, or the folder cannot
// take it, the save writes over the old file's own bytes instead, as text
// editors do (the old bytes are kept to put back if a write fails).
class SaveMethod
{
public:
    enum class Way {
        Replace, // a new file beside the old one, renamed over it
        Add,     // a new file named straight at the target's name: the folder
                 // takes new names but will neither rename nor remove one
        InPlace, // the old file's own bytes written over
        Refuse,  // none: the step's own error is the reason
    };

    // The file a save writes, as the kernel resolved it.
    struct Target
    {
        int folder = -1; // the folder it stands in, open
        QByteArray name; // its name there
        bool exists = false;
        struct stat old
        {
        }; // the file saved over, when it exists
    };

    // Before anything is made. In place when the old file has other names
    // (they would keep the old bytes), and when the folder is immutable or
    // append-only (a name can then be neither replaced nor removed); a new
    // file in an append-only folder is added under its own name.
    static Way beforehand(const Target &target);

    // When the new file beside the old one could not be made, written or
    // named, with error. In place when the folder refuses new files to this
    // user but the file itself may be written, or when the disk has no room
    // for a second copy but the old file's own space holds size bytes; else
    // refused.
    static Way afterFailure(const Target &target, int error, qint64 size);
    // Whether the way after error depends on the size of the new bytes:
    // one found before they are all written is then decided at the end.
    static bool dependsOnSize(int error);

    // Whether a file renamed in a folder on a file system of this type
    // (statfs's f_type) must be synced again, before the folder, for the
    // file under its new name to be on disk. After a rename and a sync of
    // the folder alone, a power cut left an empty file on FAT, which writes
    // a file's directory entry when it writes the file, and on btrfs, where
    // the data synced while the file had no name did not come with the
    // name. FUSE may be FAT too (fusefat). Elsewhere the folder's sync is
    // enough, and a second sync costs.
    static bool syncsFileAfterRename(unsigned long fileSystemType);

    // When the new file cannot be given what the old one had (an owner, a
    // group, an attribute): in place, the old file keeps it all.
    static Way whenNotKept(const Target &target);
};

} // namespace framework
