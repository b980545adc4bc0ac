// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "SdlGamepads.h"

#include "KernelPadMapping.h"

#include "framework/core/LibraryCall.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QLoggingCategory>

#include <SDL2/SDL.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {

// The part of SDL2 the pads need, resolved from the library at run time.
struct SdlLibrary
{
    QLibrary library{u"SDL2-2.0"_s, 0};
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

struct SdlGamepads::Pad
{
    int id = -1; // SDL's instance id
    PadFamily family = PadFamily::Other;
    SDL_GameController *controller = nullptr;
    std::bitset<kPadInputCount> held;
    std::unique_ptr<QSocketNotifier> waker; // none: polled
};

namespace {

// Which pads were opened and how they are read and mapped, and what drives
// the pump, for a user reporting a fault: silent unless
// QT_LOGGING_RULES="framework.gamepad.debug=true" asks.
Q_LOGGING_CATEGORY(lcPads, "framework.gamepad", QtWarningMsg)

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

// Closes the descriptor under a waker, and the waker.
void closeWaker(std::unique_ptr<QSocketNotifier> &waker)
{
    if (!waker)
        return;
    const auto descriptor = int(waker->socket());
    waker.reset();
    ::close(descriptor);
}

// Reads whatever waits on a waker: the pad's own copy of its events (SDL
// reads its own), or inotify's records. False once it will never be
// readable again (the pad pulled, a stand-in's pipe closed).
bool drain(int descriptor)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0)
            continue;
        if (count < 0 && errno == EINTR)
            continue;
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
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

SdlGamepads::Wakers SdlGamepads::Wakers::system(const QByteArray &devices)
{
    Wakers wakers;
    wakers.forPad = [](const QByteArray &node) {
        // Only evdev nodes: a pad read through hidraw reports all the time,
        // and the kernel keeps only a few of its reports for each reader.
        if (!node.startsWith("/dev/input/event"))
            return -1;
        return ::open(node.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    };
    const QByteArray input = devices + "/input";
    wakers.forHotPlug = [devices, input] {
        // IN_ATTRIB: a node's access given or taken after it appeared. The
        // devices folder too: the hidraw nodes are there, they are few, and
        // the input folder is made there when the first input device comes.
        constexpr uint32_t kChanges = IN_CREATE | IN_DELETE | IN_MOVE | IN_ATTRIB;
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch >= 0 && ::inotify_add_watch(watch, devices.constData(), kChanges) < 0) {
            ::close(watch);
            return -1;
        }
        if (watch >= 0)
            ::inotify_add_watch(watch, input.constData(), kChanges);
        return watch;
    };
    wakers.inputFolderExists = [input] { return ::access(input.constData(), F_OK) == 0; };
    return wakers;
}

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
    closeWaker(m_hotPlug);
    if (!m_sdl)
        return;
    m_sdl->delEventWatch(&SdlGamepads::arrived, this);
    closeAllPads();
    m_sdl->quit();
}

void SdlGamepads::closeAllPads()
{
    for (const auto &[id, pad] : m_pads) {
        closeWaker(pad->waker);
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
    // Pads found through inotify, as SDL does in a sandbox: it tries a node
    // again when its access changes, where udev's one announcement would
    // leave a node made readable later unopened. The user's own setting
    // wins (a hint set here yields to the environment). SDL reads the
    // second, for pads it reads through hidraw, from the environment only:
    // set there once, before SDL starts, unless the user has set it.
    sdl->setHint("SDL_JOYSTICK_DISABLE_UDEV", "1");
    ::setenv("SDL_HIDAPI_JOYSTICK_DISABLE_UDEV", "1", 0);
    // Pads the kernel has a driver for are read through its evdev node,
    // which tells only of changes and so wakes the pump; through hidraw,
    // SDL's other way, a pad reports hundreds of times a second however
    // still it is, and the kernel keeps too few of those reports for a
    // waker to sleep on. The user's own setting wins here too.
    for (const KernelPadMapping::Driver &driver : KernelPadMapping::kDrivers)
        if (!driver.sdlHidapiHint.empty())
            sdl->setHint(driver.sdlHidapiHint.data(), "0");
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

void SdlGamepads::watch(std::unique_ptr<QSocketNotifier> &notifier, int descriptor)
{
    closeWaker(notifier);
    if (descriptor < 0)
        return;
    notifier = std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read);
    notifier->setEnabled(active());
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, raw = notifier.get()] { woken(raw); });
}

void SdlGamepads::woken(QSocketNotifier *notifier)
{
    const bool stillThere = drain(int(notifier->socket()));
    const bool hotPlug = notifier == m_hotPlug.get();
    if (!stillThere) {
        // A pad's node goes away when it is pulled: SDL hears of it through
        // udev, soon. The pad is polled until then.
        if (hotPlug)
            closeWaker(m_hotPlug);
        for (const auto &[id, pad] : m_pads)
            if (pad->waker.get() == notifier)
                closeWaker(pad->waker);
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

void SdlGamepads::mapByKernelDriver(int deviceIndex)
{
    if (!m_sdl->mapsPads)
        return;
    const char *node = m_sdl->pathForIndex(deviceIndex);
    const QByteArray driver = node ? KernelPadMapping::driverOf(node) : QByteArray();
    const std::optional<KernelPadMapping::Layout> layout = KernelPadMapping::layoutOf(driver);
    if (!layout)
        return;
    // Even SDL's line for this very bus, ids and version may have been made
    // for another driver (hid-generic's order, before the kernel had one for
    // the pad), so the kernel's codes decide. Added as the program's, which
    // SDL ranks above its database and below the user's own mappings
    // (SDL_GAMECONTROLLERCONFIG). SDL matches on the GUID without its
    // name's checksum (bytes 2 and 3).
    std::array<char, 33> guid{};
    m_sdl->guidString(m_sdl->deviceGuid(deviceIndex), guid.data(), int(guid.size()));
    std::fill(guid.begin() + 4, guid.begin() + 8, '0');
    const QByteArray key(guid.data());
    if (m_mapped.contains(key))
        return;
    const int opened = ::open(node, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (opened < 0)
        return;
    const KernelPadMapping::Codes codes = KernelPadMapping::codesOf(opened);
    ::close(opened);
    const QByteArray fields = KernelPadMapping::mapping(codes, *layout);
    if (!fields.isEmpty() && m_sdl->addMapping(key + ',' + driver + " pad," + fields) >= 0) {
        m_mapped.insert(key);
        qCDebug(lcPads) << "mapped" << node << "by the codes of its driver," << driver << ":" << fields;
    }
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
    closeWaker(found->second->waker);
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
    const auto follow = [active](QSocketNotifier *waker) {
        if (!waker)
            return;
        waker->setEnabled(active);
        if (active)
            drain(int(waker->socket()));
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
