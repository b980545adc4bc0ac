// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The disk's and the mounts' services on Linux: POSIX's calls and /proc.

#include "Platform.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <linux/fs.h>
#include <pwd.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// The kernel marks its mount table with POLLPRI once after each change of
// a mount, and the poll that sees the mark clears it.
QObject *watchTheMountTable(QObject *parent, std::function<void()> changed)
{
    const int table = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (table < 0)
        return nullptr;
    auto *notifier = new QSocketNotifier(qintptr(table), QSocketNotifier::Exception, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [changed = std::move(changed)] { changed(); });
    QObject::connect(notifier, &QObject::destroyed, [table] { ::close(table); });
    return notifier;
}

// Where the desktop mounts the removable volumes of this process's user:
// udisks2 in /media/USER/, SteamOS and others in /run/media/USER/, and by
// hand in /mnt/.
QStringList desktopMountRoots()
{
    const struct passwd *user = ::getpwuid(::geteuid());
    if (!user)
        return {u"/mnt"_s};
    const QString name = QFile::decodeName(user->pw_name);
    return {u"/media/"_s + name, u"/run/media/"_s + name, u"/mnt"_s};
}

} // namespace

void Platform::addSystemServices(Platform &services)
{
    services.writeAt = [](int handle, qint64 offset, QByteArrayView bytes) -> qint64 {
        return ::pwrite(handle, bytes.data(), size_t(bytes.size()), off_t(offset));
    };
    services.nameAt = [](int file, int folder, const QByteArray &name) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file);
        return ::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW);
    };
    services.renameAt = [](int folder, const QByteArray &from, const QByteArray &to) {
        return ::renameat(folder, from.constData(), folder, to.constData());
    };
    services.changeOwner = [](int file, uid_t owner, gid_t group) { return ::fchown(file, owner, group); };
    services.syncToDisk = [](int handle) { return ::fsync(handle); };
    services.syncFileSystem = [](int handle) { return ::syncfs(handle); };
    services.describeFileSystem = [](int handle, struct statfs *into) { return ::fstatfs(handle, into); };
    services.readInodeFlags = [](int handle, int *flags) {
        // The kernel reads and writes an int, whatever the macro's type says.
        return ::ioctl(handle, FS_IOC_GETFLAGS, flags);
    };
    services.mayAccess = [](int folder, const QByteArray &name, int mode) {
        return ::faccessat(folder, name.constData(), mode, AT_EACCESS);
    };
    services.mountTable = [] {
        QFile table(u"/proc/self/mountinfo"_s);
        return table.open(QIODevice::ReadOnly) ? table.readAll() : QByteArray();
    };
    services.watchMountTable = &watchTheMountTable;
    services.removableRoots = &desktopMountRoots;
}

} // namespace framework
