// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "MenuItem.h"

namespace framework {

// The root of a menu tree; its children are the menus.
class MenuBar : public MenuItem
{
};

} // namespace framework
