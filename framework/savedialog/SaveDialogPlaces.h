// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

class QFileDialog;
class QListView;

namespace framework {

class RemovableVolumes;

// The places of Qt's save dialog, set for a player with a USB stick: the
// sidebar lists the removable volumes, the latest first, then the home
// folder, as volumes come and go while the dialog is open, and is as wide
// as its longest name, so that two sticks with the same label are told
// apart by their folders' names ("PLAYER ONE", "PLAYER ONE1").
//
// Qt's sidebar forgets its current row each time the dialog's folder
// changes (it clears the selection to mark the new folder), so the arrow
// keys, and the pad's d-pad, which sends them, would only ever reach the
// first row: the row last moved to is made current again, and the next
// arrow moves on from it. Until a row is moved to there is none, and Down
// goes to the first row, the newest stick, wherever the dialog opened (in
// home, the last row, too).
//
// The dialog opens in the folder it last showed while that exists; where
// that was a stick that is gone now, Qt would open the folder that held its
// mount point (the computer's own disk, where a player may not write), or,
// for a folder inside the stick, the working folder: it opens in the home
// folder instead.
//
// A folder unmounted while the dialog shows it (a stick pulled) makes Qt
// show the computer itself, an empty path under which a save would land in
// the root folder: the dialog never shows that, and stays on the folder
// that went, so that a save there is refused for the reason the system
// gives.
class SaveDialogPlaces : public QObject
{
    Q_OBJECT

public:
    // Sets the places of dialog, and lives as its child.
    explicit SaveDialogPlaces(QFileDialog *dialog);

private:
    void list();
    void widen();
    void keepCurrentRow();
    QUrl placeOf(int row) const;
    void followFolder(const QString &shown);

    QPointer<QFileDialog> m_dialog;
    QPointer<QListView> m_sidebar;
    RemovableVolumes *m_volumes = nullptr;
    QUrl m_lastRow; // the place of the row last current
    // The folder last shown that was there, by this dialog or the last one
    // of this run (one is open at a time): Qt opens the next one in the
    // working folder where it is gone, and says nothing of it.
    static inline QString s_lastShown;
};

} // namespace framework
