// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The player's removable volumes on Windows: its removable drives, each
// named in the dialog as Windows names it (its label and letter). Told of
// by the system as drives come and go.

#include "RemovableVolumes.h"

#include "framework/core/Platform.h"

namespace framework {

RemovableVolumes::RemovableVolumes(QObject *parent)
    : QObject(parent)
{
    // Drive letters stand in no folder of their own: no roots.
    Platform::current().watchDrives(this, [this] { Q_EMIT changed(); });
}

QList<QUrl> RemovableVolumes::urls() const
{
    QList<QUrl> volumes;
    for (const QString &root : Platform::current().removableDrives())
        volumes << QUrl::fromLocalFile(root);
    return volumes;
}

} // namespace framework
