// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace framework {

// The file systems a player plugs in: those mounted directly in one of the
// roots where the desktop mounts removable media (udisks2 in
// /media/USER/, SteamOS and others in /run/media/USER/, and by hand in
// /mnt/), each named by its mount point, which the desktop names by the
// volume's label. Tells when one is mounted or unmounted, woken by the
// kernel (the mount table polls as changed), never by a timer.
//
// The roots and the table's text come through Platform::current()
// (removableRoots: /media/USER, /run/media/USER and /mnt for this process's
// user; mountTable), so a test can list volumes of its own.
//
// On Windows (RemovableVolumes_win.cpp) the volumes are the removable
// drives, by their letters in order, named in the dialog as Windows names
// them (the label and the letter), told of by Windows' news of drives
// (Platform's removableDrives and watchDrives); there are no roots, and
// the static below is Linux's alone.
class RemovableVolumes : public QObject
{
    Q_OBJECT

public:
    // The mount points in a mount table in the kernel's mountinfo format,
    // in the order they were mounted, their names decoded (the kernel
    // writes a space, a tab, a newline and a backslash as \ and three
    // octal digits).
    static QStringList mountPoints(QByteArrayView mountinfo);

    explicit RemovableVolumes(QObject *parent = nullptr);
    RemovableVolumes(const RemovableVolumes &) = delete;
    RemovableVolumes &operator=(const RemovableVolumes &) = delete;

    // The folders volumes are mounted in.
    const QStringList &roots() const { return m_roots; }
    // The volumes mounted now, the latest mounted first.
    QList<QUrl> urls() const;

Q_SIGNALS:
    // A file system was mounted or unmounted anywhere.
    void changed();

private:
    QStringList m_roots;
};

} // namespace framework
