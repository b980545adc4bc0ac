// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <optional>

namespace framework {

class SaveTarget;

// How a save puts its bytes on disk, decided in this one place for every
// reason there is, and what the file system's kind asks of it.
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
        Replace,       // a new file beside the old one, renamed over it
        Add,           // a new file named straight at the target's name: the
                       // folder takes new names but will neither rename nor
                       // remove one, so only an unnamed file can be made
        InPlace,       // the old file's own bytes written over
        Refuse,        // none: the setback's own error is the reason
        WhenSizeKnown, // none yet: it depends on the size of the new bytes,
                       // which close() knows
    };

    // The step of a save by a new file that did not go through.
    enum class Setback {
        Making,  // the new file could not be made
        Keeping, // it could not be given what the old one had (an owner, a
                 // group, an attribute)
        Writing, // its bytes could not be written or synced
        Naming,  // it could not be given a name in the folder
    };

    // Before anything is made. In place when the old file has other names
    // (they would keep the old bytes), and when the folder is immutable or
    // append-only (a name can then be neither replaced nor removed); a new
    // file in an append-only folder is added under its own name.
    static Way beforehand(const SaveTarget &target);

    // After a setback of a save by a new file, with the system's error and
    // the size of the new bytes once it is known. In place when the new
    // file cannot be what the old one was (the old one keeps it all), when
    // the folder refuses new files to this user but the file itself may be
    // written, and when the disk has no room for a second copy but the old
    // file's own space holds the new bytes; else refused.
    static Way afterSetback(const SaveTarget &target, Setback setback, int error, std::optional<qint64> size);

    // Whether a file renamed in a folder on a file system of this type
    // (statfs's f_type) must be synced again, before the folder, for the
    // file under its new name to be on disk. After a rename and a sync of
    // the folder alone, a power cut left an empty file on FAT, which writes
    // a file's directory entry when it writes the file, and on btrfs, where
    // the data synced while the file had no name did not come with the
    // name. FUSE may be FAT too (fusefat). Elsewhere the folder's sync is
    // enough, and a second sync costs.
    static bool syncsFileAfterRename(unsigned long fileSystemType);

    // Whether a save on a file system of this type must also sync the whole
    // file system, before the folder's sync (which flushes the disk's
    // cache). FAT keeps its count of free clusters in a sector of its own
    // (FSInfo) that no file's or folder's sync writes: a stick pulled after
    // the save then read as damaged to fsck ("Free cluster summary wrong"),
    // 3 times in 3 on a real kernel, and not once with the file system
    // synced. exFAT came back clean either way.
    static bool syncsFileSystem(unsigned long fileSystemType);

    // Whether what a folder on a file system of this type shows can be
    // trusted to tell which file a name leads to, after a rename reported
    // as failed. Not on network file systems and FUSE: their inode numbers
    // may be made up by the client and their answers cached (sshfs showed a
    // stale size for about 20 s after a lost reply).
    static bool answersAreCertain(unsigned long fileSystemType);
};

} // namespace framework
