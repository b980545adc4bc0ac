// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PopupMenuAccessible.h"

#include "PopupMenu.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace framework {
namespace {

// Qt offers its factories objects of other kinds too; null lets it go on looking. The cast tests
// the object itself, so the class name is not needed.
QAccessibleInterface *forPopupMenu(const QString & /*className*/, QObject *object)
{
    if (auto *popup = dynamic_cast<PopupMenu *>(object))
        return new PopupMenuAccessible(popup);
    return nullptr;
}

} // namespace

PopupMenuAccessible::PopupMenuAccessible(PopupMenu *popupMenu)
    : QAccessibleWidget(popupMenu, QAccessible::ComboBox)
{ }

void PopupMenuAccessible::install()
{
    // Each PopupMenu constructor calls install, but a local static is initialised once, so the
    // factory is registered once.
    static const bool installed = [] {
        QAccessible::installFactory(&forPopupMenu);
        return true;
    }();
    Q_UNUSED(installed);
}

PopupMenu *PopupMenuAccessible::comboBox() const
{
    // The cast holds because the constructor accepts nothing but a PopupMenu.
    return static_cast<PopupMenu *>(widget());
}

bool PopupMenuAccessible::listShown() const
{
    // Asks view() and not list(), so that merely reading the state does not start PopupMenu's
    // selection watch.
    return comboBox()->view()->isVisible();
}

int PopupMenuAccessible::childCount() const
{
    return 1;
}

QAccessibleInterface *PopupMenuAccessible::child(int index) const
{
    // Going through list() starts that watch before a client gets hold of the list; without it,
    // selecting in the closed list would choose nothing.
    return index == 0 ? QAccessible::queryAccessibleInterface(comboBox()->list()) : nullptr;
}

int PopupMenuAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Compares the underlying objects, not the interface pointers.
    return child && child->object() == comboBox()->list() ? 0 : -1;
}

QString PopupMenuAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Value)
        return comboBox()->currentText();
    return QAccessibleWidget::text(kind);
}

QAccessible::State PopupMenuAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = listShown();
    state.collapsed = !listShown();
    return state;
}

QStringList PopupMenuAccessible::actionNames() const
{
    return {showMenuAction(), pressAction()};
}

void PopupMenuAccessible::doAction(const QString &actionName)
{
    if (actionName != showMenuAction() && actionName != pressAction()) {
        QAccessibleWidget::doAction(actionName);
        return;
    }
    // Either action opens a closed list, and nothing is chosen yet.
    if (!listShown()) {
        comboBox()->showPopup();
        return;
    }
    // With entry 0 current and row 3 selected in the open list, Press makes 3 current and closes
    // the list; the show-menu action closes it and leaves 0. With no row selected, Press only
    // closes.
    if (actionName == pressAction()) {
        const QModelIndexList selected = comboBox()->view()->selectionModel()->selectedRows();
        if (!selected.isEmpty())
            comboBox()->setCurrentIndex(selected.constFirst().row());
    }
    comboBox()->hidePopup();
}

void *PopupMenuAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast must name the interface: a void pointer keeps no type, and this base may lie at
    // another address than the object itself.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString PopupMenuAccessible::text(int startOffset, int endOffset) const
{
    const QString chosen = comboBox()->currentText();
    // A negative or too large end means the end of the text. It is settled before the start, which
    // is then held between 0 and it: for "Large", 2 and -1 give "rge", while 9 and 5 give an empty
    // string.
    if (endOffset < 0 || endOffset > chosen.size())
        endOffset = int(chosen.size());
    startOffset = qBound(0, startOffset, endOffset);
    return chosen.mid(startOffset, endOffset - startOffset);
}

int PopupMenuAccessible::characterCount() const
{
    return int(comboBox()->currentText().size());
}

int PopupMenuAccessible::selectionCount() const
{
    // The whole text counts as selected, matching the selected insertion PopupMenu announces; a
    // blank entry has no selection.
    return characterCount() > 0 ? 1 : 0;
}

void PopupMenuAccessible::selection(int, int *startOffset, int *endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
}

QRect PopupMenuAccessible::characterRect(int) const
{
    return {};
}

int PopupMenuAccessible::offsetAtPoint(const QPoint &) const
{
    return -1;
}

QString PopupMenuAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    // No attributes, over an empty range at the offset asked for.
    return {};
}

} // namespace framework
