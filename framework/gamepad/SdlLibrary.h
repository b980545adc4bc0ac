// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/LibraryCall.h"

#include <QLibrary>
#include <QLoggingCategory>

#include <SDL2/SDL.h>

namespace framework {

// Which pads were opened and how they are read and mapped, and what drives
// the pump, for a user reporting a fault: silent unless
// QT_LOGGING_RULES="framework.gamepad.debug=true" asks.
Q_DECLARE_LOGGING_CATEGORY(lcPads)

// The part of SDL2 the pads need, resolved from the library at run time.
struct SdlLibrary
{
    // SDL2-2.0.so.0 on Linux, SDL2.dll on Windows.
#ifdef Q_OS_WIN
    QLibrary library{QStringLiteral("SDL2")};
#else
    QLibrary library{QStringLiteral("SDL2-2.0"), 0};
#endif
    decltype(&SDL_SetHint) setHint = nullptr;
    decltype(&SDL_Init) init = nullptr;
    decltype(&SDL_Quit) quit = nullptr;
    decltype(&SDL_InitSubSystem) initSubSystem = nullptr;
    decltype(&SDL_QuitSubSystem) quitSubSystem = nullptr;
    decltype(&SDL_GetError) getError = nullptr;
    decltype(&SDL_PollEvent) pollEvent = nullptr;
    decltype(&SDL_GameControllerOpen) open = nullptr;
    decltype(&SDL_GameControllerClose) close = nullptr;
    decltype(&SDL_GameControllerGetJoystick) joystick = nullptr;
    decltype(&SDL_JoystickInstanceID) instanceId = nullptr;
    decltype(&SDL_AddEventWatch) addEventWatch = nullptr;
    decltype(&SDL_DelEventWatch) delEventWatch = nullptr;
    decltype(&SDL_GameControllerPath) path = nullptr;           // SDL 2.24 and later
    decltype(&SDL_JoystickPathForIndex) pathForIndex = nullptr; // the same
    decltype(&SDL_JoystickGetDeviceGUID) deviceGuid = nullptr;
    decltype(&SDL_JoystickGetGUIDString) guidString = nullptr;
    decltype(&SDL_GameControllerAddMapping) addMapping = nullptr;
    bool mapsPads = false;                               // the four above resolved
    decltype(&SDL_GameControllerGetType) type = nullptr; // SDL 2.0.12 and later

    bool load()
    {
        if (!(library.load() && resolveCall(library, setHint, "SDL_SetHint")
              && resolveCall(library, init, "SDL_Init") && resolveCall(library, quit, "SDL_Quit")
              && resolveCall(library, initSubSystem, "SDL_InitSubSystem")
              && resolveCall(library, quitSubSystem, "SDL_QuitSubSystem")
              && resolveCall(library, getError, "SDL_GetError")
              && resolveCall(library, pollEvent, "SDL_PollEvent")
              && resolveCall(library, open, "SDL_GameControllerOpen")
              && resolveCall(library, close, "SDL_GameControllerClose")
              && resolveCall(library, joystick, "SDL_GameControllerGetJoystick")
              && resolveCall(library, instanceId, "SDL_JoystickInstanceID")
              && resolveCall(library, addEventWatch, "SDL_AddEventWatch")
              && resolveCall(library, delEventWatch, "SDL_DelEventWatch")))
            return false;
        // Without it (before SDL 2.24) every pad is polled.
        resolveCall(library, path, "SDL_GameControllerPath");
        // Without it, every pad's buttons are named as an Xbox pad's.
        resolveCall(library, type, "SDL_GameControllerGetType");
        // Without these, SDL's own mappings only.
        mapsPads = resolveCall(library, pathForIndex, "SDL_JoystickPathForIndex")
                   && resolveCall(library, deviceGuid, "SDL_JoystickGetDeviceGUID")
                   && resolveCall(library, guidString, "SDL_JoystickGetGUIDString")
                   && resolveCall(library, addMapping, "SDL_GameControllerAddMapping");
        return true;
    }
};

} // namespace framework
