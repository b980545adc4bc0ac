// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/types.h>
#include <typeinfo>

#ifndef Q_OS_WIN
struct statfs;
#endif

namespace framework {

// The services the program takes from outside itself: the person at the
// screen (where to save, the report of an error), the disk (the writes of
// a file's bytes, its owner, its naming and its rename into place, the sync
// of its folder, the kind of file system it is on, a folder's flags and
// what this user may do there, the picture decoder),
// the mounts (the table of them, and where the desktop mounts removable
// volumes), the process (where its executable is) and object creation,
// which may give none.
//
// The disk's calls and the mounts are each system's own: Linux's are
// those of POSIX and /proc, Windows' those of its file and device APIs.
//
// Product code asks for each through Platform::current(), so every call that
// a test may answer in the world's place reads as one. Tests and benchmarks
// replace services for one scope with a Platform::StandIn.
class Platform
{
public:
    // The file the user chose to save to, exactly as named; empty when they
    // cancelled. None until a SaveDialog (framework/savedialog/) is made,
    // as the runtime makes one: the dialog is built from the layer above.
    std::function<QString(const QString &mimeFilter, const QString &suggestedName)> askWhereToSave;
    // Tells the user of an error nothing handled.
    std::function<void(const QString &className, const QString &message)> report;
#ifdef Q_OS_WIN
    // Writes all of bytes to an open file (a HANDLE) at its position, as
    // the system's WriteFile does: 0, or the system's error code.
    std::function<unsigned long(void *file, QByteArrayView bytes)> writeFile;
    // Writes out what an open file holds, as the system's
    // FlushFileBuffers does: 0, or the system's error code.
    std::function<unsigned long(void *file)> flushFile;
    // Puts a new file in an existing one's place, keeping the old one's
    // security, attributes and streams, as the system's ReplaceFileW does:
    // 0, or the system's error code. Paths are native and may be long
    // (\\?\).
    std::function<unsigned long(const QString &target, const QString &replacement)> replaceFile;
    // Names a new file at a name nothing has yet, written through to the
    // disk, as the system's MoveFileExW with MOVEFILE_WRITE_THROUGH does: 0,
    // or the system's error code.
    std::function<unsigned long(const QString &from, const QString &to)> moveFile;
    // The roots of the removable drives there are now ("E:/"), in the
    // order of their letters.
    std::function<QStringList()> removableDrives;
    // Calls changed each time a drive or a volume comes or goes, as long as
    // the watch it makes (parent's child) lives; none where nothing can
    // watch.
    std::function<QObject *(QObject *parent, std::function<void()> changed)> watchDrives;
#else
    // Writes bytes to an open file at an offset, as the system's pwrite
    // does: the count written, or -1 with errno set.
    std::function<qint64(int handle, qint64 offset, QByteArrayView bytes)> writeAt;
    // Gives an open file with no name yet (O_TMPFILE) a name in an open
    // folder, as the system's linkat does: 0, or -1 with errno set.
    std::function<int(int file, int folder, const QByteArray &name)> nameAt;
    // Renames one entry of an open folder over another, as the system's
    // renameat does: 0, or -1 with errno set.
    std::function<int(int folder, const QByteArray &from, const QByteArray &to)> renameAt;
    // Gives an open file an owner and a group (-1 keeps one), as the
    // system's fchown does: 0, or -1 with errno set.
    std::function<int(int file, uid_t owner, gid_t group)> changeOwner;
    // Writes out what an open file or folder holds, entries included, as
    // the system's fsync does: 0, or -1 with errno set.
    std::function<int(int handle)> syncToDisk;
    // Writes out everything the file system holding an open file has
    // pending, as the system's syncfs does: 0, or -1 with errno set.
    std::function<int(int handle)> syncFileSystem;
    // Tells what file system an open file or folder is on (f_type, one of
    // <linux/magic.h>'s numbers), as the system's fstatfs does: 0, or -1
    // with errno set.
    std::function<int(int handle, struct statfs *into)> describeFileSystem;
    // Reads an open file's or folder's inode flags (chattr's: immutable,
    // append-only), as the system's ioctl(FS_IOC_GETFLAGS) does: 0, or -1
    // with errno set (ENOTTY where the file system keeps none).
    std::function<int(int handle, int *flags)> readInodeFlags;
    // Whether this process may use an entry of an open folder (mode as
    // access's: W_OK), judged by its effective ids as the system's
    // faccessat(AT_EACCESS) does: 0, or -1 with errno set.
    std::function<int(int folder, const QByteArray &name, int mode)> mayAccess;
    // The file systems mounted now, as the kernel's table tells them to
    // this process (the text of /proc/self/mountinfo); empty if unreadable.
    std::function<QByteArray()> mountTable;
    // Calls changed each time the mount table changes, as long as the
    // watch it makes (parent's child) lives; none where nothing can watch.
    std::function<QObject *(QObject *parent, std::function<void()> changed)> watchMountTable;
    // The folders where the desktop mounts the player's removable volumes.
    std::function<QStringList()> removableRoots;
#endif
    // A picture file's pixels; a null pixmap when it cannot be read as one.
    std::function<QPixmap(const QString &path)> decodePicture;
    // The running program's executable as the system names it; empty if
    // unknown.
    std::function<QString()> executablePath;
    // Whether an object of this type may be created.
    std::function<bool(const std::type_info &type)> mayCreate;

    // The services in force: the real ones unless a StandIn is alive.
    static const Platform &current();

    class StandIn;

private:
    static Platform &inForce();
    static Platform real();
    // The disk's and the mounts' services of this system (Platform_unix.cpp,
    // Platform_win.cpp).
    static void addSystemServices(Platform &services);
};

// Replaces some services while it lives, then puts back what was there.
// Stand-ins nest; they end in the reverse order of their start.
class Platform::StandIn
{
public:
    explicit StandIn(const std::function<void(Platform &services)> &replace);
    ~StandIn();
    StandIn(const StandIn &) = delete;
    StandIn &operator=(const StandIn &) = delete;

private:
    Platform m_previous;
};

} // namespace framework
