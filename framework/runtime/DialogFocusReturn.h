// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

namespace framework {

// Gives the activation back to the program's window when one of its dialogs
// (the save dialog, its replace question, a report) closes while it has the
// activation. A window manager does that; without one (a kiosk session, a
// bare X server, a compositor that manages focus its own way) the X input
// focus falls to the root window, and the keyboard and the pads would go
// nowhere. The next window is the dialog still open under the closed one,
// else the closed one's parent, else the program's first visible window. A
// dialog that was no longer active when it closed (the user had gone to
// another program) hands nothing back: nothing is taken from that program.
//
// The same holds for a desktop's own dialog (GTK's, a portal's), which Qt
// stands for with a hidden dialog: when it closes and no program holds the
// X keyboard focus, the window takes it. And a window shown for the first
// time takes the activation where nobody holds the focus, as a window
// manager would give it: with none, the pads would be dead from the start.
//
// Watches the application's events while it lives.
class DialogFocusReturn : public QObject
{
public:
    explicit DialogFocusReturn(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace framework
