// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Control.h"

#include <QLabel>

namespace framework {

// A caption: plain text, never markup.
class Label : public QLabel, public Control
{
public:
    explicit Label(QWidget *parent);

protected:
    bool applyOwnProperty(const Property &property) override;
};

} // namespace framework
