// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveFileDialog.h"

#include "FolderItem.h"

#include <QApplication>
#include <QFileDialog>

namespace framework {
namespace {
SaveFileDialog::StandIn &standIn()
{
    // Made on first use and kept for the whole process; an empty function selects the real dialog.
    static SaveFileDialog::StandIn current;
    return current;
}
} // namespace

std::shared_ptr<FolderItem> SaveFileDialog::getSaveFolderItem(const QString &mimeFilter,
                                                              const QString &suggestedName)
{
    if (standIn())
        return standIn()(mimeFilter, suggestedName);

    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setMimeTypeFilters({mimeFilter});
    dialog.selectFile(suggestedName);
    // exec blocks in its own event loop, so timers and other events still run before it returns.
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    const QStringList chosen = dialog.selectedFiles();
    // constFirst needs a non-empty list.
    if (chosen.isEmpty())
        return nullptr;
    return std::make_shared<FolderItem>(chosen.constFirst());
}

SaveFileDialog::StandIn SaveFileDialog::setStandInForTesting(StandIn replacement)
{
    // Handing the returned function back to this call restores the earlier state.
    return std::exchange(standIn(), std::move(replacement));
}

} // namespace framework
