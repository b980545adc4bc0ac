// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <SDL2/SDL.h>

// A pad that exists only inside this process, as SDL makes it; with a
// vendor and product, SDL takes it for that pad (its kind, its name).
class VirtualPad
{
public:
    explicit VirtualPad(Uint16 vendor = 0, Uint16 product = 0)
        : m_joystick(attach(vendor, product))
        , m_id(m_joystick ? SDL_JoystickInstanceID(m_joystick) : -1)
    { }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad &) = delete;
    VirtualPad &operator=(const VirtualPad &) = delete;

    bool plugged() const { return m_joystick != nullptr; }

    // The new state reaches readers only at SDL's next joystick update, such as an event pump; a
    // press and release set between two updates goes unseen.
    void button(SDL_GameControllerButton button, bool down)
    {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis axis, Sint16 value)
    {
        SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
    }

    // Does nothing when the attach failed or on a second call, so the destructor may follow an
    // explicit unplug.
    void unplug()
    {
        if (!m_joystick)
            return;
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        // Device indexes move as pads come and go: find this one's now.
        for (int index = 0; index < SDL_NumJoysticks(); ++index)
            if (SDL_JoystickGetDeviceInstanceID(index) == m_id)
                SDL_JoystickDetachVirtual(index);
    }

private:
    static SDL_Joystick *attach(Uint16 vendor, Uint16 product)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        return index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }

    // Declared before m_id, whose initializer reads it.
    SDL_Joystick *m_joystick = nullptr;
    // Kept after the handle is closed, since unplug() still needs it to find the device.
    SDL_JoystickID m_id = -1;
};
