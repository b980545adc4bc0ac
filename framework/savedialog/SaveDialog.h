// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Platform.h"

#include <QString>

namespace framework {

// Qt's save dialog as the program shows it: the caller's file type and
// every file, the suggested name, and the player's places beside the home
// folder (SaveDialogPlaces).
//
// While one lives it is the platform's askWhereToSave: the runtime holds
// one for the program's run, and a test that shows the program's dialog
// without the runtime holds its own. Stand-ins made after it nest inside.
class SaveDialog
{
public:
    SaveDialog();
    SaveDialog(const SaveDialog &) = delete;
    SaveDialog &operator=(const SaveDialog &) = delete;

    // The file the user chose, exactly as named; empty when they cancelled.
    static QString ask(const QString &mimeFilter, const QString &suggestedName);

private:
    Platform::StandIn m_service;
};

} // namespace framework
