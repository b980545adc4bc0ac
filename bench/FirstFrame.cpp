// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// padbinder's real start-up, from the library the program is made of, ending
// at the window's first painted frame. Run by bench/startup.
#include "app/Startup.h"

#include "FirstPaintQuitter.h"

#include <QApplication>

int main(int /*argc*/, char **argv)
{
    // The same application object the runtime would make (the program path
    // only); the runtime uses it instead of making its own.
    int argc = 1;
    QApplication app(argc, argv);
    FirstPaintQuitter quitter(app);
    return padbinder::MainRoutine(argv[0]);
}
