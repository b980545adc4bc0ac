// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveMethod.h"

#include "SaveTarget.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/magic.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace framework {
namespace {

// The folder's inode flags (chattr); none where the file system keeps
// none (FAT, FUSE, older tmpfs answer ENOTTY).
int folderFlags(int folder)
{
    int flags = 0; // the kernel reads and writes an int, whatever the macro says
    return ::ioctl(folder, FS_IOC_GETFLAGS, &flags) == 0 ? flags : 0;
}

bool mayWrite(const SaveTarget &target)
{
    return ::faccessat(target.folder(), target.name().constData(), W_OK, AT_EACCESS) == 0;
}

// Whether the folder refuses new files to this user, as opposed to one
// failed attempt: the permission bits, an ACL, or an immutable folder.
bool folderRefusesNewFiles(int folder)
{
    return ::faccessat(folder, ".", W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EPERM);
}

// Room the file system has already given the old file (st_blocks counts
// 512-byte units whatever the block size).
qint64 allocated(const struct stat &file)
{
    return qint64(file.st_blocks) * 512;
}

} // namespace

SaveMethod::Way SaveMethod::beforehand(const SaveTarget &target)
{
    const int flags = folderFlags(target.folder());
    if (!target.exists())
        return (flags & FS_APPEND_FL) && !(flags & FS_IMMUTABLE_FL) ? Way::Add : Way::Replace;
    if (target.oldStat().st_nlink > 1 || (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)))
        return Way::InPlace;
    return Way::Replace;
}

SaveMethod::Way SaveMethod::afterSetback(const SaveTarget &target, Setback setback, int error,
                                         std::optional<qint64> size)
{
    if (setback == Setback::Keeping)
        return Way::InPlace;
    if (!target.exists())
        return Way::Refuse;
    const bool forWantOfRoom = error == ENOSPC || error == EDQUOT;
    if (forWantOfRoom && !size)
        return Way::WhenSizeKnown;
    if (!mayWrite(target))
        return Way::Refuse;
    if (error == EACCES || error == EPERM)
        return folderRefusesNewFiles(target.folder()) ? Way::InPlace : Way::Refuse;
    return forWantOfRoom && allocated(target.oldStat()) >= *size ? Way::InPlace : Way::Refuse;
}

bool SaveMethod::syncsFileAfterRename(unsigned long fileSystemType)
{
    switch (fileSystemType) {
    case MSDOS_SUPER_MAGIC: // vfat and msdos
    case BTRFS_SUPER_MAGIC:
    case FUSE_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

bool SaveMethod::syncsFileSystem(unsigned long fileSystemType)
{
    return fileSystemType == MSDOS_SUPER_MAGIC;
}

bool SaveMethod::answersAreCertain(unsigned long fileSystemType)
{
    switch (fileSystemType) {
    case FUSE_SUPER_MAGIC:
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case CIFS_SUPER_MAGIC:
    case SMB2_SUPER_MAGIC:
    case V9FS_MAGIC:
    case CEPH_SUPER_MAGIC:
        return false;
    default:
        return true;
    }
}

} // namespace framework
