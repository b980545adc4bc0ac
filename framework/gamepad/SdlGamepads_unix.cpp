// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The pads on Linux: woken by their evdev nodes and an inotify watch on the
// devices folder, found through inotify, mapped by their kernel driver.

#include "SdlGamepads.h"

#include "DescriptorWaker.h"
#include "KernelPadMapping.h"
#include "SdlLibrary.h"

#include <QLoggingCategory>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace framework {
namespace {

std::unique_ptr<Waker> wakerOf(int descriptor)
{
    return descriptor < 0 ? nullptr : std::make_unique<DescriptorWaker>(descriptor);
}

} // namespace

SdlGamepads::Wakers SdlGamepads::Wakers::system(const QByteArray &devices)
{
    Wakers wakers;
    wakers.forPad = [](const QByteArray &node) {
        // Only evdev nodes: a pad read through hidraw reports all the time,
        // and the kernel keeps only a few of its reports for each reader.
        if (!node.startsWith("/dev/input/event"))
            return wakerOf(-1);
        return wakerOf(::open(node.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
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
            return wakerOf(-1);
        }
        if (watch >= 0)
            ::inotify_add_watch(watch, input.constData(), kChanges);
        return wakerOf(watch);
    };
    wakers.inputFolderExists = [input] { return ::access(input.constData(), F_OK) == 0; };
    return wakers;
}

void SdlGamepads::hintSystem(SdlLibrary &sdl)
{
    // Pads found through inotify, as SDL does in a sandbox: it tries a node
    // again when its access changes, where udev's one announcement would
    // leave a node made readable later unopened. The user's own setting
    // wins (a hint set here yields to the environment). SDL reads the
    // second, for pads it reads through hidraw, from the environment only:
    // set there once, before SDL starts, unless the user has set it.
    sdl.setHint("SDL_JOYSTICK_DISABLE_UDEV", "1");
    ::setenv("SDL_HIDAPI_JOYSTICK_DISABLE_UDEV", "1", 0);
    // Pads the kernel has a driver for are read through its evdev node,
    // which tells only of changes and so wakes the pump; through hidraw,
    // SDL's other way, a pad reports hundreds of times a second however
    // still it is, and the kernel keeps too few of those reports for a
    // waker to sleep on. The user's own setting wins here too.
    for (const KernelPadMapping::Driver &driver : KernelPadMapping::kDrivers)
        if (!driver.sdlHidapiHint.empty())
            sdl.setHint(driver.sdlHidapiHint.data(), "0");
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
    const std::optional<KernelPadMapping::Codes> codes = KernelPadMapping::codesOf(node);
    if (!codes)
        return;
    const QByteArray fields = KernelPadMapping::mapping(*codes, *layout);
    if (!fields.isEmpty() && m_sdl->addMapping(key + ',' + driver + " pad," + fields) >= 0) {
        m_mapped.insert(key);
        qCDebug(lcPads) << "mapped" << node << "by the codes of its driver," << driver << ":" << fields;
    }
}

} // namespace framework
