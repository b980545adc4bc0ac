// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QSocketNotifier;

namespace framework {

// The file systems a player plugs in: those mounted directly in one of the
// roots where the desktop mounts removable media (udisks2 in
// /media/USER/, SteamOS and others in /run/media/USER/, and by hand in
// /mnt/), each named by its mount point, which the desktop names by the
// volume's label. Tells when one is mounted or unmounted, woken by the
// kernel (the mount table polls as changed), never by a timer.
class RemovableVolumes : public QObject
{
    Q_OBJECT

public:
    // The roots for this process's user.
    static QStringList defaultRoots();

    // Watches the given roots (tests give their own).
    explicit RemovableVolumes(QStringList roots = defaultRoots(), QObject *parent = nullptr);
    ~RemovableVolumes() override;
    RemovableVolumes(const RemovableVolumes &) = delete;
    RemovableVolumes &operator=(const RemovableVolumes &) = delete;

    // The volumes mounted now, the latest mounted first.
    QList<QUrl> urls() const;

Q_SIGNALS:
    // A file system was mounted or unmounted anywhere.
    void changed();

private:
    QStringList m_roots;
    int m_mountTable = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace framework
