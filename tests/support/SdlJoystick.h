// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

#include <SDL2/SDL.h>

// The installed SDL's own joystick for an evdev node (/dev/input/eventN),
// open while this lives: the program's SDL, loaded at run time, is the
// same library the test links, so this is how SDL itself reads the pad the
// program took. None where SDL has no joystick on that node.
class SdlJoystick
{
public:
    explicit SdlJoystick(const QByteArray &node)
    {
        for (int index = 0; index < SDL_NumJoysticks() && !m_joystick; ++index)
            if (const char *path = SDL_JoystickPathForIndex(index); path && node == path)
                m_joystick = SDL_JoystickOpen(index);
    }
    ~SdlJoystick()
    {
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
    }
    SdlJoystick(const SdlJoystick &) = delete;
    SdlJoystick &operator=(const SdlJoystick &) = delete;

    SDL_Joystick *get() const { return m_joystick; }

private:
    SDL_Joystick *m_joystick = nullptr;
};
