// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveMethod.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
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

bool mayWrite(const SaveMethod::Target &target)
{
    return ::faccessat(target.folder, target.name.constData(), W_OK, AT_EACCESS) == 0;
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

SaveMethod::Way SaveMethod::beforehand(const Target &target)
{
    const int flags = folderFlags(target.folder);
    if (!target.exists)
        return (flags & FS_APPEND_FL) && !(flags & FS_IMMUTABLE_FL) ? Way::Add : Way::Replace;
    if (target.old.st_nlink > 1 || (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)))
        return Way::InPlace;
    return Way::Replace;
}

SaveMethod::Way SaveMethod::afterFailure(const Target &target, int error, qint64 size)
{
    if (!target.exists || !mayWrite(target))
        return Way::Refuse;
    switch (error) {
    case EACCES:
    case EPERM:
        return folderRefusesNewFiles(target.folder) ? Way::InPlace : Way::Refuse;
    default:
        return dependsOnSize(error) && allocated(target.old) >= size ? Way::InPlace : Way::Refuse;
    }
}

bool SaveMethod::dependsOnSize(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

bool SaveMethod::syncsFileAfterRename(unsigned long fileSystemType)
{
    constexpr unsigned long kFat = 0x4d44; // vfat and msdos
    constexpr unsigned long kBtrfs = 0x9123683E;
    constexpr unsigned long kFuse = 0x65735546;
    return fileSystemType == kFat || fileSystemType == kBtrfs || fileSystemType == kFuse;
}

SaveMethod::Way SaveMethod::whenNotKept(const Target &)
{
    return Way::InPlace;
}

} // namespace framework
