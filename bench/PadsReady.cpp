// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// padbinder's real start-up, run on until the gamepad support is ready (SDL2
// loaded and started, after the first frame). Run by bench/startup, which
// counts it apart from the first frame.
#include "app/Startup.h"

#include <QApplication>
#include <QTimer>

#include <dlfcn.h>

namespace {

// SDL2 is loaded and started in one step from the event loop: once the
// library is there and the loop turns again, the pads are ready.
void quitOnceSdlIsLoaded()
{
    if (void *sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_NOLOAD)) {
        ::dlclose(sdl);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return;
    }
    QTimer::singleShot(1, qApp, &quitOnceSdlIsLoaded);
}

void startWatching()
{
    QTimer::singleShot(0, qApp, &quitOnceSdlIsLoaded);
}

} // namespace

int main(int /*argc*/, char **argv)
{
    qAddPreRoutine(&startWatching);
    return padbinder::MainRoutine(argv[0]);
}
