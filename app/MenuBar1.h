// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/menus/MenuBar.h"

namespace padbinder {

// The program's one menu bar, shared by the application and Window1: File
// (Quit) and Edit (Undo, Cut, Copy, Paste, Delete, Select All).
class MenuBar1 : public framework::MenuBar
{
public:
    // Builds the menus. Throws NilObjectException when an item cannot be
    // created or its menu cannot be found.
    void Constructor();
    void Untitled0(); // the File menu
    void Untitled1(); // the Edit menu

private:
    void buildRows(int builtBy);
};

} // namespace padbinder
