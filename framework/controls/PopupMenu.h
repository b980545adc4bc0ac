// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Applier.h"
#include "Control.h"

#include <QComboBox>

namespace framework {

// A drop-down list whose entries come from a carriage-return-separated text.
class PopupMenu : public QComboBox, public Control
{
    Q_OBJECT // its own class name: the content area gives it a palette by class

public:
    explicit PopupMenu(QWidget *parent);

    // The entries a carriage-return-separated text gives: every piece in
    // order, less the empty pieces the text's final returns leave at its end.
    static QStringList entriesOf(const QString &initialValue);

    // The drop-down's list, made on first use (only opening it or assistive
    // technology asks). From then on a selection in the closed list, which
    // only assistive technology can make, chooses that entry, as selecting
    // an item of a closed combo box does in other toolkits.
    QAbstractItemView *list();

    // The keys only a drop-down has, and what each does.
    static const std::span<const Applier<PopupMenu>> kAppliers;

protected:
    bool applyOwnProperty(const Property &property) override;

private:
    static const Applier<PopupMenu> kTable[];
    bool m_listWatched = false;
};

} // namespace framework
