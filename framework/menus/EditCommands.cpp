// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "EditCommands.h"

#include <QComboBox>
#include <QLineEdit>

#include <array>

namespace framework {
namespace {

// Pairs each command name with a test of whether a line edit can take it now and a function that
// does it. EditCommands::canRun looks the name up, turns the focused widget into a line edit and
// asks the test. EditCommands::run calls canRun again before acting, so a command that has become
// impossible since it was last checked does nothing.
struct Command
{
    QLatin1StringView name;
    bool (*canRun)(const QLineEdit &) = nullptr;
    void (*run)(QLineEdit &) = nullptr;
};

bool editable(const QLineEdit &e)
{
    return !e.isReadOnly();
}
// A password field, whose echo mode is not Normal, refuses cut and copy even with text selected.
// EditClear asks only for a selection, so it still works there.
bool selectionVisible(const QLineEdit &e)
{
    return e.hasSelectedText() && e.echoMode() == QLineEdit::Normal;
}

const std::array kCommands{
    Command{QLatin1StringView("EditUndo"),
            [](const QLineEdit &e) { return editable(e) && e.isUndoAvailable(); },
            [](QLineEdit &e) { e.undo(); }},
    Command{QLatin1StringView("EditCut"),
            [](const QLineEdit &e) { return editable(e) && selectionVisible(e); },
            [](QLineEdit &e) { e.cut(); }},
    Command{QLatin1StringView("EditCopy"), [](const QLineEdit &e) { return selectionVisible(e); },
            [](QLineEdit &e) { e.copy(); }},
    Command{QLatin1StringView("EditPaste"), [](const QLineEdit &e) { return editable(e); },
            [](QLineEdit &e) { e.paste(); }},
    Command{QLatin1StringView("EditClear"),
            [](const QLineEdit &e) { return editable(e) && e.hasSelectedText(); },
            [](QLineEdit &e) { e.del(); }},
    Command{QLatin1StringView("EditSelectAll"), [](const QLineEdit &e) { return !e.text().isEmpty(); },
            [](QLineEdit &e) { e.selectAll(); }},
};

const Command *find(const QString &name)
{
    for (const Command &command : kCommands) {
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

// An editable combo box takes the focus for its inner line edit, hence the second cast. The result
// is null for a null focus, another kind of widget, or a combo box that is not editable.
QLineEdit *textField(QWidget *focus)
{
    if (auto *field = qobject_cast<QLineEdit *>(focus))
        return field;
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    return nullptr;
}

} // namespace

bool EditCommands::canRun(const QString &name, QWidget *focus)
{
    const Command *command = find(name);
    const QLineEdit *field = textField(focus);
    // The null checks come first because the table's test takes the field by reference.
    return command && field && field->isEnabled() && command->canRun(*field);
}

void EditCommands::run(const QString &name, QWidget *focus)
{
    if (!canRun(name, focus))
        return;
    // Neither pointer can be null here: canRun has just succeeded with the same arguments.
    find(name)->run(*textField(focus));
}

} // namespace framework
