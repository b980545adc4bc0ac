// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

class QWidget;

namespace framework {

// Where the X server's keyboard focus is, for deciding whether the program
// may take it: never from another program.
class XInputFocus
{
public:
    // True on X11 when no client holds the keyboard: the focus is on no
    // window, follows the pointer, or is on the root window (where it falls
    // when a focused window goes and no window manager is there to choose
    // the next). False elsewhere, and on other platforms.
    static bool heldByNobody();

    // Gives the window the X keyboard focus now, as of the server's own
    // time: Qt asks with the time of the last event it saw, which the
    // server ignores when another connection (a desktop's dialog in GTK's)
    // moved the focus later. Then activates it the usual way.
    static void giveTo(QWidget *window);
};

} // namespace framework
