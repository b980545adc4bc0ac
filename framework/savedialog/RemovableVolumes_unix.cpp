// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "RemovableVolumes.h"

#include "framework/core/Platform.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// A field of the table as the kernel escaped it (fs/proc_namespace.c:
// mangle() writes " \t\n\\" as a backslash and three octal digits).
QByteArray unescaped(QByteArrayView field)
{
    QByteArray name;
    name.reserve(field.size());
    for (qsizetype at = 0; at < field.size(); ++at) {
        const auto digit = [&](qsizetype i) { return field[i] - '0'; };
        const auto octal = [&](qsizetype i) { return digit(i) >= 0 && digit(i) <= 7; };
        // A backslash without three octal digits after it is kept as it stands.
        if (field[at] == '\\' && at + 3 < field.size() && octal(at + 1) && octal(at + 2) && octal(at + 3)) {
            // For \040: 0 * 64 + 4 * 8 + 0 = 32, a space.
            name.append(char(digit(at + 1) * 64 + digit(at + 2) * 8 + digit(at + 3)));
            // The loop's own step passes the fourth character.
            at += 3;
        } else {
            name.append(field[at]);
        }
    }
    return name;
}

} // namespace

QStringList RemovableVolumes::mountPoints(QByteArrayView mountinfo)
{
    // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw":
    // the mount point is the fifth field.
    QStringList points;
    while (!mountinfo.isEmpty()) {
        const qsizetype end = mountinfo.indexOf('\n');
        const QByteArrayView line = end < 0 ? mountinfo : mountinfo.first(end);
        // A last line without a newline leaves an empty view, which ends the loop.
        mountinfo = end < 0 ? QByteArrayView() : mountinfo.sliced(end + 1);
        qsizetype start = 0;
        // Each round moves past one space; in the line above, start goes 3, 6, 11, 17, where
        // /mnt/parent begins.
        for (int field = 0; field < 4 && start >= 0; ++field) {
            start = line.indexOf(' ', start);
            if (start >= 0)
                ++start;
        }
        // A line with fewer than four spaces has no fifth field and is skipped.
        if (start < 0)
            continue;
        const qsizetype stop = line.indexOf(' ', start);
        // Unescaped only after the cut, since a decoded space would look like the field's end.
        points << QFile::decodeName(unescaped(line.sliced(start, (stop < 0 ? line.size() : stop) - start)));
    }
    return points;
}

RemovableVolumes::RemovableVolumes(QObject *parent)
    : QObject(parent)
    , m_roots(Platform::current().removableRoots())
{
    Platform::current().watchMountTable(this, [this] { Q_EMIT changed(); });
}

QList<QUrl> RemovableVolumes::urls() const
{
    QList<QUrl> volumes;
    for (const QString &point : mountPoints(Platform::current().mountTable())) {
        // Only a direct child of a root counts: /mnt/stick gives /mnt, but /mnt/stick/sub gives
        // /mnt/stick. A point listed twice is kept once, at its first place in the order.
        const QString parent = QDir::cleanPath(point + u"/.."_s);
        if (m_roots.contains(parent) && !volumes.contains(QUrl::fromLocalFile(point)))
            volumes.prepend(QUrl::fromLocalFile(point));
    }
    return volumes;
}

} // namespace framework
