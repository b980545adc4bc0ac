// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "MenuItem.h"

namespace framework {

// The quit command: always enabled; its Action ends the event loop.
class QuitMenuItem : public MenuItem
{
public:
    bool canRun(QWidget *focus) const override;
    void Action(QWidget *focus) override;
};

} // namespace framework
