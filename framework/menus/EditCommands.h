// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

class QWidget;

namespace framework {

// The standard edit commands (EditUndo, EditCut, EditCopy, EditPaste,
// EditClear, EditSelectAll) as they apply to the focused text field.
class EditCommands
{
public:
    // False for a name that is no edit command, or when the focused widget
    // cannot take the command now.
    static bool canRun(const QString &name, QWidget *focus);
    static void run(const QString &name, QWidget *focus);
};

} // namespace framework
