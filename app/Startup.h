// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

namespace framework {
class Runtime;
}

namespace padbinder {

// The process: runtime initialisation, _Main, the final release, runtime
// exit. Returns the exit status: 0 after a normal quit, 1 when an exception
// ended the run. Command-line arguments are not read.
int MainRoutine(const char *programPath);

// Runs the start-up sequence and then the event loop of the runtime;
// whatever escapes either goes to the default report (the runtime, which saw
// it pass, then exits with status 1).
void _Main(framework::Runtime &runtime);

// The start-up sequence, in this order.
void _Startup();
void _InitFileTypes();
void _NewAppInstance();
void _ApplicationAddMenuHandlers();
void _MakeDefaultView();

// Lets go of the program's own references, the menu bar last.
void FinalRelease();

} // namespace padbinder
