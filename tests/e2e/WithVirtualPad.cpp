// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// padbinder as it ships, with one of SDL's virtual pads plugged in once its
// gamepad support is up: a pad for a real-window script on a machine with
// none (docs/make-screenshot). Usage: padbinder-with-pad [VENDOR PRODUCT],
// the pad's USB ids in hexadecimal (an Xbox pad's by default).
#include "VirtualPad.h"

#include "app/Startup.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <memory>

namespace {

Uint16 s_vendor = 0x045e;
Uint16 s_product = 0x0b13;

// SDL is started by the program after its first frame; the pad waits.
void plugOnceSdlIsUp()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        auto *pad = new std::unique_ptr<VirtualPad>(std::make_unique<VirtualPad>(s_vendor, s_product));
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [pad] { delete pad; });
        return;
    }
    QTimer::singleShot(10, qApp, &plugOnceSdlIsUp);
}

void startWatching()
{
    QTimer::singleShot(0, qApp, &plugOnceSdlIsUp);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3) {
        s_vendor = Uint16(std::strtoul(argv[1], nullptr, 16));
        s_product = Uint16(std::strtoul(argv[2], nullptr, 16));
    }
    qAddPreRoutine(&startWatching);
    return padbinder::MainRoutine(argv[0]);
}
