// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SdlGamepads.h"

#include "SdlLibrary.h"

#include <QGuiApplication>
#include <QLoggingCategory>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {

Q_LOGGING_CATEGORY(lcPads, "framework.gamepad", QtWarningMsg)

struct SdlGamepads::Pad
{
    int id = -1; // SDL's instance id
    PadFamily family = PadFamily::Other;
    SDL_GameController *controller = nullptr;
    std::bitset<kPadInputCount> held;
    std::unique_ptr<Waker> waker; // none: polled
};

namespace {

const char *nameOf(PumpState::Mode mode)
{
    switch (mode) {
    case PumpState::Mode::Off:
        return "off";
    case PumpState::Mode::Asleep:
        return "asleep, woken by the pads' nodes and the hot-plug watch";
    case PumpState::Mode::Waiting:
        return "waiting for the application to be active";
    case PumpState::Mode::Bursting:
        return "pumped in a burst after a device came or went";
    case PumpState::Mode::Polling:
        return "polled for a pad without a device node to wake it";
    case PumpState::Mode::Looking:
        return "looking for pads, with nothing to watch";
    }
    return "?";
}

// SDL's buttons by position, and what each is here; the rest (Guide, the
// paddles, the touchpad) mean nothing to the program.
constexpr std::array<std::pair<SDL_GameControllerButton, PadInput>, 14> kButtons{{
    {SDL_CONTROLLER_BUTTON_A, PadInput::A},
    {SDL_CONTROLLER_BUTTON_B, PadInput::B},
    {SDL_CONTROLLER_BUTTON_X, PadInput::X},
    {SDL_CONTROLLER_BUTTON_Y, PadInput::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadInput::Back},
    {SDL_CONTROLLER_BUTTON_START, PadInput::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadInput::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadInput::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadInput::LeftBumper},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadInput::RightBumper},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadInput::DpadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadInput::DpadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadInput::DpadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadInput::DpadRight},
}};

// SDL's kinds of pad by how their buttons are printed; the rest print an
// Xbox pad's names, or none SDL knows.
constexpr std::array<std::pair<SDL_GameControllerType, PadFamily>, 9> kFamilies{{
    {SDL_CONTROLLER_TYPE_XBOX360, PadFamily::Xbox360},
    {SDL_CONTROLLER_TYPE_XBOXONE, PadFamily::Xbox},
    {SDL_CONTROLLER_TYPE_PS3, PadFamily::PlayStation3},
    {SDL_CONTROLLER_TYPE_PS4, PadFamily::PlayStation4},
    {SDL_CONTROLLER_TYPE_PS5, PadFamily::PlayStation5},
    {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO, PadFamily::Switch},
    {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT, PadFamily::Switch},
    {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT, PadFamily::Switch},
    {SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR, PadFamily::Switch},
}};

PadFamily familyOf(SDL_GameControllerType type)
{
    for (const auto &[sdlType, family] : kFamilies)
        if (sdlType == type)
            return family;
    return PadFamily::Other;
}

bool buttonInput(Uint8 button, PadInput *input)
{
    for (const auto &[sdlButton, padInput] : kButtons) {
        if (sdlButton == button) {
            *input = padInput;
            return true;
        }
    }
    return false;
}

// An axis's reach, of 32767, where it counts as pressed and let go.
constexpr int kPressAt = 16384;
constexpr int kReleaseUnder = 12288;

} // namespace

SdlGamepads::SdlGamepads(QObject *parent, Wakers wakers)
    : QObject(parent)
    , m_wakers(std::move(wakers))
{
    m_pump.setTimerType(Qt::CoarseTimer);
    connect(&m_pump, &QTimer::timeout, this, [this] { pump(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &SdlGamepads::setApplicationState);
}

SdlGamepads::~SdlGamepads()
{
    m_hotPlug.reset();
    if (!m_sdl)
        return;
    m_sdl->delEventWatch(&SdlGamepads::arrived, this);
    closeAllPads();
    m_sdl->quit();
}

void SdlGamepads::closeAllPads()
{
    for (const auto &[id, pad] : m_pads) {
        pad->waker.reset();
        m_sdl->close(pad->controller);
    }
    m_pads.clear();
}

bool SdlGamepads::start()
{
    if (m_sdl)
        return true;
    auto sdl = std::make_unique<SdlLibrary>();
    if (!sdl->load()) {
        qCDebug(lcPads) << "no pads: SDL2 not loaded:" << sdl->library.errorString();
        return false;
    }
    // SDL would otherwise take SIGINT and SIGTERM for itself, and the
    // program would no longer end on them.
    sdl->setHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Buttons by position, also on pads whose labels are laid out otherwise.
    sdl->setHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    hintSystem(*sdl);
    if (sdl->init(SDL_INIT_GAMECONTROLLER) != 0) {
        qCDebug(lcPads) << "no pads: SDL did not start:" << sdl->getError();
        return false;
    }
    m_sdl = std::move(sdl);
    m_sdl->addEventWatch(&SdlGamepads::arrived, this);
    m_active = QGuiApplication::applicationState() == Qt::ApplicationActive;
    m_waitingForInputFolder = m_wakers.inputFolderExists && !m_wakers.inputFolderExists();
    if (m_wakers.forHotPlug)
        watch(m_hotPlug, m_wakers.forHotPlug());
    // The pads already connected arrive as added devices.
    pump();
    schedule();
    return true;
}

void SdlGamepads::pump(PumpState::Pass pass)
{
    if (!m_sdl)
        return;
    m_state.passBegins(pass);
    const bool delivering = pass == PumpState::Pass::Delivering;
    // Always drain the queue to the end: a loop left early in SDL 2.26
    // leaves a sentinel behind that stops the next one before new events.
    SDL_Event event;
    while (m_sdl->pollEvent(&event)) {
        switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            openPad(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const auto pad = m_pads.find(event.cbutton.which);
            PadInput input{};
            if (delivering && pad != m_pads.end() && buttonInput(event.cbutton.button, &input))
                set(*pad->second, input, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const auto pad = m_pads.find(event.caxis.which);
            if (delivering && pad != m_pads.end())
                moveAxis(*pad->second, event.caxis.axis, event.caxis.value);
            break;
        }
        default:
            break;
        }
    }
    m_state.passEnds();
    schedule();
}

int SdlGamepads::arrived(void *self, SDL_Event *event)
{
    // A pad SDL made outside a pump (a virtual one) has nothing for the
    // wakers to see: its arrival is the one sign, and the pump that opens it
    // is queued, since SDL may call from any thread and holds a lock here.
    auto *pads = static_cast<SdlGamepads *>(self);
    if (event->type == SDL_CONTROLLERDEVICEADDED && pads->m_state.pass() == PumpState::Pass::None) {
        QMetaObject::invokeMethod(
            pads,
            [pads] {
                if (pads->active())
                    pads->pump();
            },
            Qt::QueuedConnection);
    }
    return 0; // a watch's answer is not read
}

void SdlGamepads::watch(std::unique_ptr<Waker> &slot, std::unique_ptr<Waker> waker)
{
    slot = std::move(waker);
    if (!slot)
        return;
    slot->setEnabled(active());
    connect(slot.get(), &Waker::woken, this, [this, raw = slot.get()] { woken(raw); });
}

void SdlGamepads::woken(Waker *waker)
{
    const bool stillThere = waker->drain();
    const bool hotPlug = waker == m_hotPlug.get();
    if (!stillThere) {
        // A pad's node goes away when it is pulled: SDL hears of it through
        // udev, soon. The pad is polled until then.
        if (hotPlug)
            m_hotPlug.reset();
        for (const auto &[id, pad] : m_pads)
            if (pad->waker.get() == waker)
                pad->waker.reset();
    }
    if (hotPlug || !stillThere)
        m_state.devicesChanged();
    if (hotPlug && m_waitingForInputFolder && m_wakers.inputFolderExists())
        QMetaObject::invokeMethod(this, &SdlGamepads::restartForInputFolder, Qt::QueuedConnection);
    pump();
}

// The first input device made /dev/input: watched from now on, by SDL too,
// which looks only where it could look when it started. SDL's pads go with
// it (SDL's virtual ones, which no player has, included); it finds the
// others again as it starts.
void SdlGamepads::restartForInputFolder()
{
    if (!m_sdl || !m_waitingForInputFolder)
        return;
    m_waitingForInputFolder = false;
    watch(m_hotPlug, m_wakers.forHotPlug());
    closeAllPads();
    Q_EMIT padsChanged();
    if (m_heldOnAnyPad.any()) {
        m_heldOnAnyPad.reset();
        Q_EMIT releasedAll();
    }
    // The event watch goes with SDL's events, which end with the pads.
    m_sdl->delEventWatch(&SdlGamepads::arrived, this);
    m_sdl->quitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (m_sdl->initSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        m_sdl->quit();
        m_sdl.reset(); // the program goes on without pads
        m_state.stopped();
        schedule();
        return;
    }
    m_sdl->addEventWatch(&SdlGamepads::arrived, this);
    m_state.devicesChanged();
    pump();
}

void SdlGamepads::moveAxis(Pad &pad, Uint8 axis, int value)
{
    // Pressed past half the reach, let go under three eighths, so that an
    // axis resting near the line does not chatter. A stick's two directions
    // are two inputs, the negative one measured the other way.
    const auto reach = [&](PadInput input, int along) {
        const bool held = pad.held[std::size_t(input)];
        set(pad, input, along >= kPressAt || (held && along >= kReleaseUnder));
    };
    switch (axis) {
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        reach(PadInput::LeftTrigger, value);
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        reach(PadInput::RightTrigger, value);
        break;
    case SDL_CONTROLLER_AXIS_LEFTX:
        reach(PadInput::StickRight, value);
        reach(PadInput::StickLeft, -value);
        break;
    case SDL_CONTROLLER_AXIS_LEFTY: // SDL's y grows downwards
        reach(PadInput::StickDown, value);
        reach(PadInput::StickUp, -value);
        break;
    default:
        break;
    }
}

void SdlGamepads::set(Pad &pad, PadInput input, bool down)
{
    const auto bit = std::size_t(input);
    if (pad.held[bit] == down)
        return;
    pad.held[bit] = down;
    if (down && pad.id != m_lastUsed) {
        const PadFamily before = family();
        m_lastUsed = pad.id;
        if (family() != before)
            Q_EMIT padsChanged();
    }
    bool anyPad = false;
    for (const auto &[id, other] : m_pads)
        anyPad = anyPad || other->held[bit];
    if (anyPad == m_heldOnAnyPad[bit])
        return;
    m_heldOnAnyPad[bit] = anyPad;
    if (anyPad)
        Q_EMIT pressed(input);
    else
        Q_EMIT released(input);
}

void SdlGamepads::openPad(int deviceIndex)
{
    mapByKernelDriver(deviceIndex);
    SDL_GameController *controller = m_sdl->open(deviceIndex);
    if (!controller)
        return; // unplugged again already, or not a pad SDL can map
    const int id = m_sdl->instanceId(m_sdl->joystick(controller));
    if (m_pads.count(id)) {
        m_sdl->close(controller); // SDL counts opens: one is enough
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->id = id;
    pad->controller = controller;
    pad->family = m_sdl->type ? familyOf(m_sdl->type(controller)) : PadFamily::Other;
    if (m_wakers.forPad) {
        const char *node = m_sdl->path ? m_sdl->path(controller) : nullptr;
        watch(pad->waker, m_wakers.forPad(node ? QByteArray(node) : QByteArray()));
    }
    qCDebug(lcPads) << "opened pad" << id << "," << ButtonNames::of(pad->family).pads.data() << "pad,"
                    << (pad->waker ? "woken by its node" : "polled, no node to wake it");
    m_pads.emplace(id, std::move(pad));
    Q_EMIT padsChanged();
}

void SdlGamepads::closePad(int instanceId)
{
    const auto found = m_pads.find(instanceId);
    if (found == m_pads.end())
        return;
    // Whatever the pad held was let go already: SDL sends a release for
    // every button and axis of a pad before its removal.
    found->second->waker.reset();
    m_sdl->close(found->second->controller);
    m_pads.erase(found);
    qCDebug(lcPads) << "closed pad" << instanceId;
    Q_EMIT padsChanged();
}

PadFamily SdlGamepads::family() const
{
    if (m_pads.empty())
        return PadFamily::Other;
    const auto used = m_pads.find(m_lastUsed);
    // SDL's instance ids only grow: the last in the map came last.
    return (used != m_pads.end() ? used->second : m_pads.rbegin()->second)->family;
}

void SdlGamepads::setApplicationState(Qt::ApplicationState state)
{
    if (!m_sdl)
        return;
    const bool active = state == Qt::ApplicationActive;
    m_active = active;
    // Wakers sleep while another program is active. On the way back, what
    // they hold is dropped: what the pads did meanwhile was meant for that
    // program, and a pad plugged in meanwhile is opened by the pump below.
    const auto follow = [active](Waker *waker) {
        if (!waker)
            return;
        waker->setEnabled(active);
        if (active)
            waker->drain();
    };
    follow(m_hotPlug.get());
    for (const auto &[id, pad] : m_pads)
        follow(pad->waker.get());
    if (active) {
        pump(PumpState::Pass::Discarding);
    } else {
        for (const auto &[id, pad] : m_pads)
            pad->held.reset();
        m_heldOnAnyPad.reset();
        Q_EMIT releasedAll();
    }
    schedule();
}

PumpState::Facts SdlGamepads::facts() const
{
    const auto withoutWaker =
        std::count_if(m_pads.begin(), m_pads.end(), [](const auto &pad) { return !pad.second->waker; });
    return {m_sdl != nullptr, m_active, int(withoutWaker), m_hotPlug != nullptr};
}

void SdlGamepads::schedule()
{
    const PumpState::Mode mode = PumpState::modeOf(facts(), m_state.burstLeft());
    const int interval = PumpState::intervalOf(mode);
    if (interval != m_pump.interval() || m_pump.isActive() != (interval != 0))
        qCDebug(lcPads, "the pump: %s%s", nameOf(mode),
                interval ? qPrintable(QStringLiteral(", every %1 ms").arg(interval)) : "");
    if (interval == 0)
        m_pump.stop();
    else if (!m_pump.isActive() || m_pump.interval() != interval)
        m_pump.start(interval);
}

} // namespace framework
