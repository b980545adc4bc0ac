// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

namespace padbinder {

// Submit: asks where to save the bind file and writes it there.
class BindFileExport
{
public:
    // Both the save dialog's filter and the new file's type name.
    static inline const QString kFileType = QStringLiteral("application/vnd.ms-excel");
    static inline const QString kSuggestedName = QStringLiteral("UserSettingsCode");

    // Cancel does nothing. Otherwise the file is written whole or not at all:
    // a failure raises NilObjectException (cannot create) or IOException
    // (cannot write or put in place), each naming the file and the reason,
    // and leaves whatever was at the path before untouched. Success is silent.
    static void run();
};

} // namespace padbinder
