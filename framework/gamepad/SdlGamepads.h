// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ButtonNames.h"
#include "PadInput.h"
#include "PumpState.h"
#include "Waker.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

union SDL_Event;

namespace framework {

struct SdlLibrary;

// The gamepads connected to the machine, through SDL2's game-controller
// API (its mapping database knows most pads; one it cannot map is ignored).
// SDL2 is loaded at run time by start(), so a program without it starts and
// runs as before, and its cost falls after the first frame.
//
// SDL has no file descriptor to wait on without its video subsystem, so the
// pump is woken from outside, and only while the application is active: a
// pad belongs to whichever window is active, and an inactive program never
// wakes for one. A pad's input wakes it through a second open of the pad's
// evdev node (the kernel gives every reader its own copy of each event); a
// device plugged in, pulled, or given access through an inotify watch on
// /dev/input (and /dev, for the hidraw nodes SDL reads some pads through),
// after which SDL is pumped in a short burst; a pad SDL makes itself (its
// virtual pads) through SDL's own event of its arrival. SDL is told to find
// pads through inotify too, not udev: udev's announcement comes once, and a
// node that was not readable then (access given later, a seat changing
// hands) would never be opened. Where /dev/input is not there yet, /dev is
// watched for it, and SDL started again once it comes. What has nothing to
// watch is polled by a timer: a pad without an evdev node (SDL's virtual
// pads, pads SDL reads through hidraw) once a frame, and the plugging in of
// pads once a second where /dev cannot be watched.
//
// Pads the kernel has a driver for (KernelPadMapping's table) are read
// through that driver's evdev node, not through hidraw, where SDL would
// have to be pumped once a frame; they are mapped by the driver's codes.
// Which of these drives the pump now is PumpState's one mode.
//
// On Windows SDL reads pads through its own backends there (XInput,
// DirectInput, RawInput and HIDAPI): a connected pad is polled once a
// frame, as Windows gives nothing to wait on for one; with none, nothing
// runs until Windows tells of a device interface that came.
//
// Several pads act as one: an input is pressed while any pad holds it.
class SdlGamepads : public QObject
{
    Q_OBJECT

public:
    // What wakes the pump when there is something for SDL; none when there
    // is nothing to watch (that is then polled).
    struct Wakers
    {
        // For the pad whose device node SDL names (empty when it names none).
        std::function<std::unique_ptr<Waker>(const QByteArray &node)> forPad;
        // For a device plugged in, pulled, or given access.
        std::function<std::unique_ptr<Waker>()> forHotPlug;
        // Whether the folder of input devices is there. Where it is not yet
        // (a container, a bare system), only the folder it will be made in
        // is watched, and SDL, which watches only what was there when it
        // started, is started again once it is.
        std::function<bool()> inputFolderExists;

        // The system's (tests give their own). On Linux, in the devices
        // folder: the pad's evdev node opened again, read-only; an inotify
        // watch on /dev/input, where it exists, and on /dev. On Windows
        // (devices unused): the system's news of device interfaces that
        // come and go; a pad itself is polled.
        static Wakers system(const QByteArray &devices = QByteArrayLiteral("/dev"));
    };

    explicit SdlGamepads(QObject *parent = nullptr, Wakers wakers = Wakers::system());
    ~SdlGamepads() override;
    SdlGamepads(const SdlGamepads &) = delete;
    SdlGamepads &operator=(const SdlGamepads &) = delete;

    // Loads SDL2 and opens the pads already connected. False when SDL2 is
    // missing or does not start: the program then goes on without pads, and
    // says nothing (it keeps no log).
    bool start();
    int padCount() const { return int(m_pads.size()); }
    // The kind of the pad used last, else of the one connected last (Other
    // with no pad, or where SDL cannot tell).
    PadFamily family() const;
    // The polling timer's interval now; 0 while it is stopped (nothing to
    // poll, the application inactive, or no SDL).
    int pumpInterval() const { return m_pump.isActive() ? m_pump.interval() : 0; }

    // Reads every event SDL holds. The timer and the wakers call it; tests
    // may too.
    void pump() { pump(PumpState::Pass::Delivering); }
    // Qt's applicationStateChanged drives this; a test may call it as the
    // platform would.
    void setApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void pressed(framework::PadInput input);
    void released(framework::PadInput input);
    // Everything let go at once: the application went inactive.
    void releasedAll();
    // A pad came or went, or one of another kind than the last was used.
    void padsChanged();

private:
    struct Pad;
    void set(Pad &pad, PadInput input, bool down);
    void moveAxis(Pad &pad, std::uint8_t axis, int value);
    // A mapping of the pad's own where its kernel driver lays it out by the
    // kernel's codes, once for each pad of that bus, ids and version.
    void mapByKernelDriver(int deviceIndex);
    void openPad(int deviceIndex);
    void closePad(int instanceId);
    void closeAllPads();
    void pump(PumpState::Pass pass);
    // What drives the pump, read now where it lives; and whether the pads
    // count (SDL up, the application active).
    PumpState::Facts facts() const;
    bool active() const { return m_sdl && m_active; }
    // The timer set as the facts and the burst ask.
    void schedule();
    // What this system tells SDL before it starts, and the mapping of a pad
    // of its own, if any (SdlGamepads_unix.cpp, SdlGamepads_win.cpp).
    static void hintSystem(SdlLibrary &sdl);
    void watch(std::unique_ptr<Waker> &slot, std::unique_ptr<Waker> waker);
    void woken(Waker *waker);
    void restartForInputFolder();
    static int arrived(void *self, SDL_Event *event);

    Wakers m_wakers;
    std::unique_ptr<SdlLibrary> m_sdl;
    std::map<int, std::unique_ptr<Pad>> m_pads; // by SDL instance id
    std::bitset<kPadInputCount> m_heldOnAnyPad;
    QTimer m_pump;
    std::unique_ptr<Waker> m_hotPlug;
    PumpState m_state;                    // the burst and the pass under way
    bool m_active = false;                // the application's state, as last told
    QSet<QByteArray> m_mapped;            // the GUIDs given a mapping of the kernel's codes
    bool m_waitingForInputFolder = false; // /dev/input not made yet
    int m_lastUsed = -1;                  // the instance id of the pad that pressed last
};

} // namespace framework
