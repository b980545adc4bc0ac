// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The disk's and the drives' services on Windows: its file API, its drive
// letters and its news of devices.

#include "Platform.h"

#include "DeviceChangeWatch.h"

#include <windows.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Fills the Platform table with calls that report failure as a Windows error code, 0 meaning
// success, and with two functions for removable drives. GetLastError() is read straight after a
// failed call, before another can overwrite it. The drive watch only tells that something changed;
// removableDriveRoots() lists the drives afresh at each call.
unsigned long writeWhole(void *file, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        // WriteFile counts in a DWORD, so 5 GiB goes as 2147483647, 2147483647 and 1073741826
        // bytes if each write is whole.
        const auto chunk = DWORD(qMin<qsizetype>(bytes.size(), std::numeric_limits<DWORD>::max() / 2));
        DWORD written = 0;
        if (!WriteFile(static_cast<HANDLE>(file), bytes.data(), chunk, &written, nullptr))
            return GetLastError();
        // Without this, a write that succeeds with no progress would loop forever.
        if (written == 0)
            return ERROR_DISK_FULL;
        bytes = bytes.sliced(written);
    }
    return 0;
}

QStringList removableDriveRoots()
{
    QStringList roots;
    const DWORD letters = GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        // Bit 0 stands for A, so a mask of 0b1100 means C and D.
        if ((letters & (1u << letter)) == 0)
            continue;
        const QString root = QChar(u'A' + letter) + u":\\"_s;
        if (GetDriveTypeW(qUtf16Printable(root)) == DRIVE_REMOVABLE)
            roots << QChar(u'A' + letter) + u":/"_s;
    }
    return roots;
}

QObject *watchTheDrives(QObject *parent, std::function<void()> changed)
{
    auto *watch = new DeviceChangeWatch(parent);
    if (!watch->watching()) {
        delete watch;
        return nullptr;
    }
    // With the watch as context, deleting it also ends the connection.
    QObject::connect(watch, &DeviceChangeWatch::changed, watch,
                     [changed = std::move(changed)] { changed(); });
    return watch;
}

} // namespace

void Platform::addSystemServices(Platform &services)
{
    services.writeFile = &writeWhole;
    services.flushFile = [](void *file) -> unsigned long {
        return FlushFileBuffers(static_cast<HANDLE>(file)) ? 0 : GetLastError();
    };
    services.replaceFile = [](const QString &target, const QString &replacement) -> unsigned long {
        return ReplaceFileW(qUtf16Printable(target), qUtf16Printable(replacement), nullptr,
                            REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)
                   ? 0
                   : GetLastError();
    };
    // No flag allows replacing, so an existing file at the destination makes the move fail.
    services.moveFile = [](const QString &from, const QString &to) -> unsigned long {
        return MoveFileExW(qUtf16Printable(from), qUtf16Printable(to), MOVEFILE_WRITE_THROUGH)
                   ? 0
                   : GetLastError();
    };
    services.removableDrives = &removableDriveRoots;
    services.watchDrives = &watchTheDrives;
}

} // namespace framework
