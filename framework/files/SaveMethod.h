// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtGlobal>

#include <optional>
#include <sys/types.h>

namespace framework {

// How a save puts its bytes on disk, decided here from the facts alone:
// every rule is a row of one of the tables in SaveMethod.cpp, each with the
// reason it gives (which the save's log shows), and nothing here asks the
// system anything.
//
// The safe way is to write a new file beside the old one and rename it over
// it: until the rename the old file is whole. A rename makes a new file, so
// where the new file cannot be all the old one was, or the folder cannot
// take it, the save writes over the old file's own bytes instead, as text
// editors do (the old bytes are kept to put back if a write fails).
class SaveMethod
{
public:
    // What a save knows of the file and its folder before it chooses its way,
    // gathered once as the stream opens.
    struct Facts
    {
        bool exists = false;              // there is a file to save over
        nlink_t links = 0;                // its names
        bool fileWritable = false;        // this user may write it
        qint64 allocated = 0;             // the room the file system gave it
        bool folderImmutable = false;     // chattr +i: no name changes
        bool folderAppendOnly = false;    // chattr +a: names added, never removed
        bool folderTakesNewFiles = true;  // this user may make files in it
        unsigned long fileSystemType = 0; // statfs's f_type; 0 where unknown
    };

    // The step of a save by a new file that did not go through, and the
    // system's error (an errno).
    struct Setback
    {
        enum class Step {
            Making,  // the new file could not be made
            Keeping, // it could not be given what the old one had (an owner, a
                     // group, an attribute)
            Writing, // its bytes could not be written or synced
            Naming,  // it could not be given a name in the folder
        };
        Step step = Step::Making;
        int error = 0;
    };

    enum class Way {
        Replace, // a new file beside the old one, renamed over it
        Add,     // a new file named straight at the target's name: the
                 // folder takes new names but will neither rename nor
                 // remove one, so only an unnamed file can be made
        InPlace, // the old file's own bytes written over
    };
    struct Choice
    {
        Way way;
        const char *why;
    };

    // After a setback of a save by a new file: there is no other new file
    // to try, so the save goes on in place or stops.
    enum class Fallback {
        InPlace,
        Refuse,        // the setback's own error is the reason
        WhenSizeKnown, // it depends on the size of the new bytes, which
                       // close() knows; never the answer once it is known
    };
    struct FallbackChoice
    {
        Fallback fallback;
        const char *why;
    };

    // What the file system asks of a save beyond the file's own sync.
    struct FileSystemNeeds
    {
        // The file synced again after its rename, before the folder.
        bool syncFileAgainAfterRename = false;
        // The whole file system synced, before the folder.
        bool syncFileSystem = false;
        // Whether the folder can be trusted to tell which file a name leads
        // to after a rename reported as failed.
        bool answersAreCertain = true;
    };

    // Before anything is made.
    static Choice first(const Facts &facts);

    // After a setback of a save by a new file, with the size of the new
    // bytes once it is known.
    static FallbackChoice afterSetback(const Facts &facts, const Setback &setback,
                                       std::optional<qint64> size);

    // Whether the way may make its new file under a temporary name where the
    // file system has no unnamed files. Replace may: its rename takes the
    // name away. Add may not: the folder would keep the temporary name.
    static bool takesNamedNewFile(Way way);

    // What a file system of this type (statfs's f_type) asks of a save.
    static FileSystemNeeds needsOf(unsigned long fileSystemType);

    // Whether a failed sync's error says the file system has no such sync
    // (and so nothing there to sync), rather than a sync that failed.
    static bool syncMissing(int error);

    // Whether a failed reservation of room says the file system cannot
    // reserve (FAT through FUSE), rather than that there is no room.
    static bool reservationMissing(int error);

    static const char *nameOf(Way way);
    static const char *nameOf(Fallback fallback);
    static const char *nameOf(Setback::Step step);
};

} // namespace framework
