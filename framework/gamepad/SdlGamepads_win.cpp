// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The pads on Windows, through SDL's own backends there (XInput,
// DirectInput, RawInput, and HIDAPI, SDL's way to PlayStation and Switch
// pads on Windows). A connected pad is polled once a frame (Windows gives
// no handle to wait on for one); with none connected nothing runs until
// Windows tells of a device that came.

#include "SdlGamepads.h"

#include "DeviceChangeWaker.h"
#include "SdlLibrary.h"

namespace framework {

SdlGamepads::Wakers SdlGamepads::Wakers::system(const QByteArray & /*devices*/)
{
    Wakers wakers;
    wakers.forHotPlug = []() -> std::unique_ptr<Waker> {
        auto waker = std::make_unique<DeviceChangeWaker>();
        if (!waker->watching())
            return nullptr;
        return waker;
    };
    return wakers;
}

// SDL's defaults are Windows' own.
void SdlGamepads::hintSystem(SdlLibrary & /*sdl*/) { }

// Windows has no kernel drivers to map pads by.
void SdlGamepads::mapByKernelDriver(int /*deviceIndex*/) { }

} // namespace framework
