// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "MenuBar1.h"

#include "framework/core/ObjectCreation.h"
#include "framework/core/RuntimeException.h"
#include "framework/menus/QuitMenuItem.h"

#include <array>
#include <optional>

using namespace Qt::StringLiterals;
using framework::MenuItem;

namespace padbinder {
namespace {

// Builds the menus from one constant table, in which a row holds an item's name, caption, shortcut
// and parent. Constructor runs the two groups in turn through buildRows, so table order within a
// group becomes menu order. An item finds its menu by name in this bar, which means the menu's row
// must stand earlier in the table and in the same group or one built before.
struct MenuRow
{
    QLatin1StringView name;
    bool quits = false;
    QLatin1StringView parent; // empty: the menu bar itself
    QLatin1StringView text;
    const char *shortcut = nullptr; // nullptr: not set at all (separators)
    int builtBy = 0;                // 0: Untitled0, 1: Untitled1
};

using L = QLatin1StringView;

// In build order; every menu comes before its items.
const std::array kMenuRows{
    MenuRow{L("FileMenu"), false, L(), L("&File"), "", 0},
    MenuRow{L("FileQuit"), true, L("FileMenu"), L("&Quit"), "Cmd+Q", 0},
    MenuRow{L("EditMenu"), false, L(), L("&Edit"), "", 1},
    MenuRow{L("EditUndo"), false, L("EditMenu"), L("&Undo"), "Cmd+Z", 1},
    MenuRow{L("UntitledMenu1"), false, L("EditMenu"), L("-"), nullptr, 1},
    MenuRow{L("EditCut"), false, L("EditMenu"), L("Cu&t"), "Cmd+X", 1},
    MenuRow{L("EditCopy"), false, L("EditMenu"), L("&Copy"), "Cmd+C", 1},
    MenuRow{L("EditPaste"), false, L("EditMenu"), L("&Paste"), "Cmd+V", 1},
    MenuRow{L("EditClear"), false, L("EditMenu"), L("&Delete"), "", 1},
    MenuRow{L("UntitledMenu0"), false, L("EditMenu"), L("-"), nullptr, 1},
    MenuRow{L("EditSelectAll"), false, L("EditMenu"), L("Select &All"), "Cmd+A", 1},
};

} // namespace

void MenuBar1::Constructor()
{
    Untitled0();
    Untitled1();
}

void MenuBar1::Untitled0()
{
    buildRows(0);
}

void MenuBar1::Untitled1()
{
    buildRows(1);
}

void MenuBar1::buildRows(int builtBy)
{
    for (const MenuRow &row : kMenuRows) {
        // Rows of the other group are passed over: buildRows(1) skips FileMenu and FileQuit and
        // builds the nine rows from EditMenu to EditSelectAll.
        if (row.builtBy != builtBy)
            continue;
        std::shared_ptr<MenuItem> item =
            row.quits ? framework::New<framework::QuitMenuItem>() : framework::New<MenuItem>();
        if (!item)
            throw framework::NilObjectException(u"The menu item %1 could not be created."_s.arg(row.name));
        item->Name = row.name;
        item->AutoEnable = true;
        item->Text = row.text;
        // Tests the pointer, not the text: EditClear's "" still sets an empty shortcut, while the
        // two separators leave theirs untouched.
        if (row.shortcut)
            item->KeyboardShortcut = QString::fromLatin1(row.shortcut);
        if (row.parent.isEmpty()) {
            Append(std::move(item));
        } else {
            // EditUndo, for example, looks up EditMenu, which an earlier turn of this loop
            // appended.
            const std::shared_ptr<MenuItem> menu = Child(row.parent);
            if (!menu)
                throw framework::NilObjectException(u"The menu %1 is missing."_s.arg(row.parent));
            menu->Append(std::move(item));
        }
    }
}

} // namespace padbinder
