// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SaveDialog.h"

#include "SaveDialogPlaces.h"

#include <QApplication>
#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace framework {

SaveDialog::SaveDialog()
    : m_service([](Platform &services) { services.askWhereToSave = &SaveDialog::ask; })
{ }

QString SaveDialog::ask(const QString &mimeFilter, const QString &suggestedName)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The caller's type, and beside it every file, chosen: files without an
    // extension (a bind file saved earlier) are then listed, and can be
    // picked to save over.
    const QString everyFile = u"application/octet-stream"_s; // Qt's "All files (*)"
    dialog.setMimeTypeFilters({mimeFilter, everyFile});
    dialog.selectMimeTypeFilter(everyFile);
    dialog.selectFile(suggestedName);
    // Beside the home folder, the player's USB sticks and other removable
    // volumes (Qt's own dialog lists only the home folder and "Computer").
    new SaveDialogPlaces(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

} // namespace framework
