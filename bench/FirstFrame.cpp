// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// padbinder's real start-up, from the library the program is made of, ending
// at the window's first painted frame. Run by bench/startup. The runtime makes
// the application object itself, as in the program (the display check and
// Qt's translations included); the quitter is installed as soon as it exists.
#include "app/Startup.h"

#include "FirstPaintQuitter.h"

#include <QApplication>

namespace {
void installFirstPaintQuitter()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (app)
        new FirstPaintQuitter(*app, app);
}
} // namespace

int main(int /*argc*/, char **argv)
{
    // Runs as the application object is made, before the window is.
    qAddPreRoutine(&installFirstPaintQuitter);
    return padbinder::MainRoutine(argv[0]);
}
