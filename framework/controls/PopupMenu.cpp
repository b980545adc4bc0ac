// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PopupMenu.h"

#include "PopupMenuAccessible.h"

#include "framework/settings/PropertySchema.h"
#include "framework/settings/PropertyValues.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>

namespace framework {

PopupMenu::PopupMenu(QWidget *parent)
    : QComboBox(parent)
    , Control(*this, PropertySchema::popupMenu())
{
    PopupMenuAccessible::install();
    // Screen readers hear a new choice as its text inserted, and selected,
    // which is how they tell a change of value from typing. The blank entry
    // has no text to insert; a removal would be heard as "selection deleted".
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &chosen) {
        if (!chosen.isEmpty() && QAccessible::isActive()) {
            QAccessibleTextInsertEvent event(this, 0, chosen);
            QAccessible::updateAccessibility(&event);
        }
    });
}

QAbstractItemView *PopupMenu::list()
{
    if (!m_listWatched) {
        m_listWatched = true;
        connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            if (view()->isVisible())
                return;
            const QModelIndexList rows = view()->selectionModel()->selectedRows();
            if (!rows.isEmpty() && rows.constFirst().row() != currentIndex())
                setCurrentIndex(rows.constFirst().row());
        });
    }
    return view();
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

const Applier<PopupMenu> PopupMenu::kTable[] = {
    {"InitialValue",
     [](PopupMenu &menu, const Property &p) {
         // A window's drop-downs mostly carry the same list: it is split once
         // and its entries shared.
         static QString lastText;
         static QStringList lastEntries;
         if (values::text(p) != lastText || lastText.isNull()) {
             lastText = values::text(p);
             lastEntries = PopupMenu::entriesOf(lastText);
         }
         menu.clear();
         menu.addItems(lastEntries);
     }},
    {"ListIndex", [](PopupMenu &menu, const Property &p) { menu.setCurrentIndex(values::integer(p)); }},
};

const std::span<const Applier<PopupMenu>> PopupMenu::kAppliers = kTable;

bool PopupMenu::applyOwnProperty(const Property &p)
{
    return applyFrom(kAppliers, *this, p);
}

} // namespace framework
