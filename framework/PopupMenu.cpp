// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PopupMenu.h"

#include "PopupMenuAccessible.h"

#include "PropertySchema.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include "PropertyValues.h"

namespace framework {

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
    , Control(*this, PropertySchema::popupMenu())
{
    PopupMenuAccessible::install();
    // While the list is closed only assistive technology can select in it
    // (the entries' own "Toggle" action): a selection there chooses the entry,
    // as selecting an item of a closed combo box does in other toolkits.
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (view()->isVisible())
            return;
        const QModelIndexList rows = view()->selectionModel()->selectedRows();
        if (!rows.isEmpty() && rows.constFirst().row() != currentIndex())
            setCurrentIndex(rows.constFirst().row());
    });
}

QStringList PopupMenu::entriesOf(const QString &initialValue)
{
    QStringList entries = initialValue.split(u'\r');
    while (!entries.isEmpty() && entries.constLast().isEmpty())
        entries.removeLast();
    // An empty first piece is an entry of its own (a blank choice); the loop
    // above may have taken it only when the whole text is returns.
    if (entries.isEmpty() && !initialValue.isEmpty())
        entries.append(QString());
    return entries;
}

bool PopupMenu::applyOwnProperty(const Property &p)
{
    const QByteArray &key = p.key;
    if (key == "InitialValue") {
        clear();
        addItems(entriesOf(values::text(p)));
    } else if (key == "ListIndex") {
        setCurrentIndex(values::integer(p));
    } else {
        return false;
    }
    return true;
}

} // namespace framework
