// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

namespace framework {

// Which of Qt's platform plugins the GUI should start on, and what to tell
// the user when none can start. Reads only the three variables that decide
// it, handed in, so that the rules can be checked without a display.
class GuiPlatform
{
public:
    struct Environment
    {
        QByteArray qpaPlatform;    // QT_QPA_PLATFORM
        QByteArray display;        // DISPLAY
        QByteArray waylandDisplay; // WAYLAND_DISPLAY

        static Environment current();
    };

    // The plugin to ask for explicitly, or empty to leave the choice to Qt.
    // Qt 6.4 tries X11 first unless the session says otherwise, so a session
    // with only a Wayland display is named here.
    static QByteArray preferred(const Environment &environment);

    // The one line shown when Qt cannot start its GUI: what is missing and
    // how to run the program instead.
    static QString unavailableMessage(const QString &program, const Environment &environment);
};

} // namespace framework
