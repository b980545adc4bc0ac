// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace framework {

// While it lives, Qt's fatal message ends the process with status 1 and one
// line saying what is missing. Qt reports a GUI that cannot start (no
// display, a display that does not answer, a plugin that cannot load) only
// by that message, after warnings of its own ("could not connect to
// display", "Could not load the Qt platform plugin") and followed by
// abort() and advice to reinstall. Its other messages are held back while
// it tries, and passed on once it has started: the one line is all a
// person sees when it cannot. So is what the display libraries write to
// standard error themselves (libwayland: "XDG_RUNTIME_DIR is invalid or not
// set"): standard error goes to a file in memory meanwhile.
class DisplayFailureGuard
{
public:
    DisplayFailureGuard();
    ~DisplayFailureGuard();
    DisplayFailureGuard(const DisplayFailureGuard &) = delete;
    DisplayFailureGuard &operator=(const DisplayFailureGuard &) = delete;

private:
    struct Held
    {
        QtMsgType type;
        QByteArray file, function, category;
        int line;
        QString message;
    };

    // Puts the real standard error back, with what went to the file in
    // memory meanwhile in *written. False if it had not been replaced.
    static bool restoreStderr(QByteArray *written);
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message);

    static inline QtMessageHandler s_previous = nullptr;
    static inline int s_stderr = -1; // the real standard error, while replaced
    static inline std::vector<Held> s_held;
};

} // namespace framework
