// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Control.h"

#include <QComboBox>

namespace framework {

// A drop-down list whose entries come from a carriage-return-separated text.
class PopupMenu : public QComboBox, public Control
{
public:
    explicit PopupMenu(QWidget *parent);

    // The entries a carriage-return-separated text gives: every piece in
    // order, less the empty pieces the text's final returns leave at its end.
    static QStringList entriesOf(const QString &initialValue);

protected:
    bool applyOwnProperty(const Property &property) override;
};

} // namespace framework
