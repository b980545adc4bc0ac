// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveMethod.h"

#include <cerrno>
#include <linux/magic.h>

namespace framework {
namespace {

using Facts = SaveMethod::Facts;
using Setback = SaveMethod::Setback;
using Way = SaveMethod::Way;
using Fallback = SaveMethod::Fallback;

// The first way: the first row that applies answers, else kOtherwise.
struct FirstRule
{
    bool (*applies)(const Facts &);
    Way way;
    const char *why;
};

constexpr FirstRule kFirst[] = {
    {[](const Facts &f) { return !f.exists && f.folderAppendOnly && !f.folderImmutable; }, Way::Add,
     "a new name in an append-only folder, where nothing can be renamed or removed"},
    {[](const Facts &f) { return !f.exists; }, Way::Replace, "a new name"},
    {[](const Facts &f) { return f.links > 1; }, Way::InPlace,
     "the file has other names, which a new file would leave with the old bytes"},
    {[](const Facts &f) { return f.folderImmutable; }, Way::InPlace,
     "the folder is immutable: no name in it can be replaced"},
    {[](const Facts &f) { return f.folderAppendOnly; }, Way::InPlace,
     "the folder is append-only: no name in it can be replaced"},
};
constexpr SaveMethod::Choice kOtherwise{Way::Replace, "a file with one name in an ordinary folder"};

// What a setback leaves: the first row that applies answers, else
// kOtherwiseAfterSetback.
struct Situation
{
    const Facts &facts;
    const Setback &setback;
    std::optional<qint64> size;

    bool forWantOfRoom() const { return setback.error == ENOSPC || setback.error == EDQUOT; }
    bool denied() const { return setback.error == EACCES || setback.error == EPERM; }
};

struct FallbackRule
{
    bool (*applies)(const Situation &);
    Fallback fallback;
    const char *why;
};

constexpr FallbackRule kAfterSetback[] = {
    {[](const Situation &s) { return s.setback.step == Setback::Step::Keeping; }, Fallback::InPlace,
     "the new file cannot be all the old one is, and the old file keeps it all"},
    {[](const Situation &s) { return !s.facts.exists; }, Fallback::Refuse,
     "there is no old file to write over"},
    {[](const Situation &s) { return s.forWantOfRoom() && !s.size; }, Fallback::WhenSizeKnown,
     "no room for a second copy: whether the old file's room takes the new bytes waits for their size"},
    {[](const Situation &s) { return !s.facts.fileWritable; }, Fallback::Refuse,
     "the old file may not be written either"},
    {[](const Situation &s) { return s.denied() && !s.facts.folderTakesNewFiles; }, Fallback::InPlace,
     "the folder refuses new files to this user, but the file itself may be written"},
    {[](const Situation &s) { return s.forWantOfRoom() && s.facts.allocated >= *s.size; }, Fallback::InPlace,
     "no room for a second copy, but the old file's own room takes the new bytes"},
};
constexpr SaveMethod::FallbackChoice kOtherwiseAfterSetback{Fallback::Refuse,
                                                            "saving in place would not get past it"};

// File systems that ask more of a save than a sync of the file and then of
// its folder; any other asks nothing more.
//
// The file synced again after the rename: after a rename and a sync of the
// folder alone, a power cut left an empty file on FAT, which writes a
// file's directory entry when it writes the file, and on btrfs, where the
// data synced while the file had no name did not come with the name. FUSE
// may be FAT too (fusefat), and an unknown file system may be any of them.
//
// The file system synced: FAT keeps its count of free clusters in a sector
// of its own (FSInfo) that no file's or folder's sync writes: a stick
// pulled after the save then read as damaged to fsck ("Free cluster summary
// wrong"), 3 times in 3 on a real kernel, and not once with the file system
// synced. exFAT came back clean either way.
//
// Answers not certain: network file systems and FUSE may make their inode
// numbers up on the client's side and cache their answers (sshfs showed a
// stale size for about 20 s after a lost reply).
struct FileSystemRow
{
    unsigned long type = 0;
    SaveMethod::FileSystemNeeds needs;
};

constexpr FileSystemRow kFileSystems[] = {
    {0, {.syncFileAgainAfterRename = true}},                                         // unknown
    {MSDOS_SUPER_MAGIC, {.syncFileAgainAfterRename = true, .syncFileSystem = true}}, // vfat and msdos
    {BTRFS_SUPER_MAGIC, {.syncFileAgainAfterRename = true}},
    {FUSE_SUPER_MAGIC, {.syncFileAgainAfterRename = true, .answersAreCertain = false}},
    {NFS_SUPER_MAGIC, {.answersAreCertain = false}},
    {SMB_SUPER_MAGIC, {.answersAreCertain = false}},
    {CIFS_SUPER_MAGIC, {.answersAreCertain = false}},
    {SMB2_SUPER_MAGIC, {.answersAreCertain = false}},
    {V9FS_MAGIC, {.answersAreCertain = false}},
    {CEPH_SUPER_MAGIC, {.answersAreCertain = false}},
};

} // namespace

SaveMethod::Choice SaveMethod::first(const Facts &facts)
{
    for (const FirstRule &rule : kFirst)
        if (rule.applies(facts))
            return {rule.way, rule.why};
    return kOtherwise;
}

SaveMethod::FallbackChoice SaveMethod::afterSetback(const Facts &facts, const Setback &setback,
                                                    std::optional<qint64> size)
{
    const Situation situation{facts, setback, size};
    for (const FallbackRule &rule : kAfterSetback)
        if (rule.applies(situation))
            return {rule.fallback, rule.why};
    return kOtherwiseAfterSetback;
}

bool SaveMethod::takesNamedNewFile(Way way)
{
    return way == Way::Replace;
}

SaveMethod::FileSystemNeeds SaveMethod::needsOf(unsigned long fileSystemType)
{
    for (const FileSystemRow &row : kFileSystems)
        if (row.type == fileSystemType)
            return row.needs;
    return {};
}

bool SaveMethod::syncMissing(int error)
{
    return error == EINVAL || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS;
}

bool SaveMethod::reservationMissing(int error)
{
    return error == EOPNOTSUPP || error == ENOSYS;
}

const char *SaveMethod::nameOf(Way way)
{
    switch (way) {
    case Way::Replace:
        return "a new file renamed over the old one";
    case Way::Add:
        return "a new file added under its name";
    case Way::InPlace:
        return "in place";
    }
    return "?";
}

const char *SaveMethod::nameOf(Fallback fallback)
{
    switch (fallback) {
    case Fallback::InPlace:
        return "in place";
    case Fallback::Refuse:
        return "refused";
    case Fallback::WhenSizeKnown:
        return "decided once the size is known";
    }
    return "?";
}

const char *SaveMethod::nameOf(Setback::Step step)
{
    switch (step) {
    case Setback::Step::Making:
        return "making the new file";
    case Setback::Step::Keeping:
        return "giving it what the old file had";
    case Setback::Step::Writing:
        return "writing it";
    case Setback::Step::Naming:
        return "naming it";
    }
    return "?";
}

} // namespace framework
