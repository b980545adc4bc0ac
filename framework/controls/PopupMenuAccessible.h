// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAccessibleWidget>

namespace framework {

class PopupMenu;

// What assistive technology sees of a drop-down: a combo box named by its
// caption, whose value is the chosen entry, with its list as its one child.
// Qt 6.4's own combo box lets a client select an entry in the open list but
// never choose it; here "Press" on an open drop-down chooses the entry
// selected in its list (as Return does from the keyboard) and closes it.
// (Selecting in a closed drop-down's list chooses at once: PopupMenu.)
class PopupMenuAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit PopupMenuAccessible(PopupMenu *popupMenu);

    // Makes every drop-down of the program use this interface. Idempotent.
    static void install();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text kind) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // The chosen entry as read-only text, all of it selected: where Qt 6.4
    // offers no selection interface, this is what screen readers read as a
    // combo box's value, and a change of it (PopupMenu reports the new text
    // as inserted) is spoken as the new entry.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    void selection(int, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int, int) override { }
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    PopupMenu *comboBox() const;
    bool listShown() const;
};

} // namespace framework
