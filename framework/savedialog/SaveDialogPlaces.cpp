// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveDialogPlaces.h"

#include "QtFileDialogParts.h"

#include "RemovableVolumes.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QItemSelectionModel>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>

namespace framework {

SaveDialogPlaces::SaveDialogPlaces(QFileDialog *dialog)
    : QObject(dialog)
    , m_dialog(dialog)
    , m_sidebar(dialog->findChild<QListView *>(QtFileDialogParts::kSidebar))
    , m_volumes(new RemovableVolumes(this))
{
    const QString shown = QDir::cleanPath(dialog->directory().absolutePath());
    const bool lastGone = !s_lastShown.isEmpty() && !QFileInfo(s_lastShown).isDir();
    if (lastGone || !QFileInfo(shown).isDir() || m_volumes->roots().contains(shown))
        dialog->setDirectory(QDir::homePath());
    list();
    connect(m_volumes, &RemovableVolumes::changed, this, &SaveDialogPlaces::list);
    s_lastShown = QDir::cleanPath(dialog->directory().absolutePath());
    if (auto *folders = dialog->findChild<QFileSystemModel *>())
        connect(folders, &QFileSystemModel::rootPathChanged, this, &SaveDialogPlaces::followFolder);
    if (!m_sidebar)
        return; // a dialog of another make: nothing of Qt's to mend
    connect(m_sidebar->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    m_lastRow = placeOf(current.row());
                else // cleared by the dialog: put back once it is done
                    QMetaObject::invokeMethod(this, &SaveDialogPlaces::keepCurrentRow, Qt::QueuedConnection);
            });
}

void SaveDialogPlaces::list()
{
    if (!m_dialog)
        return;
    m_dialog->setSidebarUrls(m_volumes->urls() << QUrl::fromLocalFile(QDir::homePath()));
    widen();
    keepCurrentRow();
}

// Qt sizes the sidebar once, by its first row, and elides the rest.
void SaveDialogPlaces::widen()
{
    if (!m_sidebar || !m_sidebar->model())
        return;
    int widest = 0;
    for (int row = 0; row < m_sidebar->model()->rowCount(); ++row)
        widest = qMax(widest, m_sidebar->sizeHintForIndex(m_sidebar->model()->index(row, 0)).width());
    const QScrollBar *scrollBar = m_sidebar->verticalScrollBar();
    const int scrollBarWidth = scrollBar && scrollBar->isVisible() ? scrollBar->width() : 0;
    m_sidebar->setMinimumWidth(widest + 2 * m_sidebar->spacing() + 2 * m_sidebar->frameWidth()
                               + scrollBarWidth);
}

void SaveDialogPlaces::keepCurrentRow()
{
    if (!m_dialog || !m_sidebar || !m_sidebar->model() || m_lastRow.isEmpty())
        return;
    int found = -1;
    for (int row = 0; row < m_sidebar->model()->rowCount() && found < 0; ++row)
        if (placeOf(row) == m_lastRow)
            found = row;
    if (found < 0 || m_sidebar->currentIndex().row() == found)
        return;
    // Quietly: the sidebar opens the place of a row made current.
    const QSignalBlocker quiet(m_sidebar->selectionModel());
    m_sidebar->selectionModel()->setCurrentIndex(m_sidebar->model()->index(found, 0),
                                                 QItemSelectionModel::NoUpdate);
    m_sidebar->viewport()->update();
}

void SaveDialogPlaces::followFolder(const QString &shown)
{
    if (!shown.isEmpty()) {
        s_lastShown = shown;
        return;
    }
    // The computer itself, where Qt goes when the folder shown is unmounted
    // (a stick pulled): no place to save in, and a name typed there would
    // be a file in the root folder. Back to the folder, once Qt is done.
    if (s_lastShown.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this,
        [this, gone = s_lastShown] {
            if (m_dialog)
                m_dialog->setDirectory(gone);
        },
        Qt::QueuedConnection);
}

QUrl SaveDialogPlaces::placeOf(int row) const
{
    return m_sidebar->model()->index(row, 0).data(QtFileDialogParts::kPlaceRole).toUrl();
}

} // namespace framework
