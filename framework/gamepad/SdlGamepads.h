// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "PadInput.h"

#include <QObject>
#include <QTimer>

#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

namespace framework {

struct SdlLibrary;

// The gamepads connected to the machine, through SDL2's game-controller
// API (its mapping database knows most pads; one it cannot map is ignored).
// SDL2 is loaded at run time by start(), so a program without it starts and
// runs as before, and its cost falls after the first frame.
//
// SDL has no file descriptor to wait on without its video subsystem, so its
// events are pumped by a timer, and only while the application is active:
// a pad belongs to whichever window is active, and an inactive program
// never wakes for one. The timer runs once a second while no pad is open
// (to notice a pad plugged in) and once a frame while one is.
//
// Several pads act as one: an input is pressed while any pad holds it.
class SdlGamepads : public QObject
{
    Q_OBJECT

public:
    static constexpr int kIdleIntervalMs = 1000;
    static constexpr int kFrameIntervalMs = 17; // at most 60 a second

    explicit SdlGamepads(QObject *parent = nullptr);
    ~SdlGamepads() override;
    SdlGamepads(const SdlGamepads &) = delete;
    SdlGamepads &operator=(const SdlGamepads &) = delete;

    // Loads SDL2 and opens the pads already connected. False when SDL2 is
    // missing or does not start: the program then goes on without pads, and
    // says nothing (it keeps no log).
    bool start();
    bool isReady() const { return m_sdl != nullptr; }
    int padCount() const { return int(m_pads.size()); }
    // The pump's interval now; 0 while it is stopped (the application
    // inactive, or no SDL).
    int pumpInterval() const { return m_pump.isActive() ? m_pump.interval() : 0; }

    // Reads every event SDL holds. The timer calls it; tests may too.
    void pump();
    // Qt's applicationStateChanged drives this; a test may call it as the
    // platform would.
    void setApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void pressed(framework::PadInput input);
    void released(framework::PadInput input);
    // Everything let go at once: the application went inactive.
    void releasedAll();

private:
    struct Pad;
    void set(Pad &pad, PadInput input, bool down);
    void moveAxis(Pad &pad, std::uint8_t axis, int value);
    void openPad(int deviceIndex);
    void closePad(int instanceId);
    void schedule();

    std::unique_ptr<SdlLibrary> m_sdl;
    std::map<int, std::unique_ptr<Pad>> m_pads; // by SDL instance id
    std::bitset<kPadInputCount> m_held;         // held on any pad
    QTimer m_pump;
    bool m_active = false;
    bool m_discarding = false; // events that arrived while inactive
};

} // namespace framework
