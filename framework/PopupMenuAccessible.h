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
class PopupMenuAccessible : public QAccessibleWidget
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

private:
    PopupMenu *comboBox() const;
    bool listShown() const;
};

} // namespace framework
