// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Control.h"

#include <QPushButton>

namespace framework {

// The push button; raises its "Action" event once per press.
class BevelButton : public QPushButton, public Control
{
    Q_OBJECT // its own class name: the content area gives it a palette by class

public:
    explicit BevelButton(QWidget *parent);

protected:
    bool applyOwnProperty(const Property &property) override;

private:
    bool m_hasBackColor = false;
};

} // namespace framework
