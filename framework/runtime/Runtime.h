// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include <array>
#include <exception>
#include <functional>
#include <memory>

class QApplication;
class QTranslator;

namespace framework {

class DialogFocusReturn;
class SaveDialog;

// The runtime under the program: owns the QApplication (unless one exists
// already, as in tests) and the open windows, makes Qt's save dialog the
// one the program asks with (SaveDialog), gives the activation back after
// a dialog closes (DialogFocusReturn), runs the event loop and computes
// the exit status.
class Runtime
{
public:
    // Runtime initialisation. Command-line arguments are deliberately not
    // passed on: only the program's own path reaches Qt, with the platform
    // plugin when a session has only a Wayland display. When Qt cannot start
    // its GUI at all, the process ends here with status 1 and one line on
    // standard error saying what is missing (GuiPlatform).
    explicit Runtime(const char *programPath);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // Framework initialisation: runs the start-up callback once, before the
    // event loop. An exception from it fails the run and comes back out to
    // the caller.
    void initialize(const std::function<void()> &startup);

    // Runs the event loop until the application quits. A fatal exception
    // carried out of a handler ends the loop, fails the run and is rethrown
    // here.
    void runEventLoop();

    // Runtime exit: releases the open windows and the application object,
    // then the QApplication it created, and returns the status the process
    // is to exit with (main returns it). It is the one place that decides
    // it: 1 when an exception failed the run, else what the event loop
    // returned (0 after a quit).
    int shutDown();

private:
    void startQt(const char *programPath);

    // QApplication keeps references to argc and argv for its whole life:
    // declared before it, they outlive it. The program's path, then the
    // platform option when one is needed.
    std::array<QByteArray, 3> m_arguments;
    std::array<char *, 4> m_argv{};
    int m_argc = 1;
    std::unique_ptr<QApplication> m_qtApplication;
    std::unique_ptr<QTranslator> m_qtTranslator; // declared after: goes first
    std::unique_ptr<DialogFocusReturn> m_focusReturn;
    std::unique_ptr<SaveDialog> m_saveDialog;
    int m_loopResult = 0;
    bool m_failed = false;
    bool m_exited = false;
};

} // namespace framework
