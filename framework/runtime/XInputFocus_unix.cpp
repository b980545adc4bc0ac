// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "XInputFocus.h"

#include "framework/core/LibraryCall.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace framework {

namespace {

xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The few calls of libxcb this needs, from the copy Qt's X11 platform has
// loaded already. Linked instead, the library would stand in the way of
// every symbol the dynamic linker looks up at each start, on Wayland and
// offscreen too: about 1 M instructions before the first frame.
struct Xcb
{
    decltype(&xcb_get_input_focus) getInputFocus = nullptr;
    decltype(&xcb_get_input_focus_reply) getInputFocusReply = nullptr;
    decltype(&xcb_get_setup) getSetup = nullptr;
    decltype(&xcb_setup_roots_iterator) setupRootsIterator = nullptr;
    decltype(&xcb_set_input_focus) setInputFocus = nullptr;
    decltype(&xcb_flush) flush = nullptr;

    bool complete = false; // every call found
};

// Only once there is an X connection, so only where the library is loaded.
const Xcb &xcb()
{
    static const Xcb calls = [] {
        QLibrary library(QStringLiteral("xcb"), 1);
        Xcb found;
        found.complete = resolveCall(library, found.getInputFocus, "xcb_get_input_focus")
                         && resolveCall(library, found.getInputFocusReply, "xcb_get_input_focus_reply")
                         && resolveCall(library, found.getSetup, "xcb_get_setup")
                         && resolveCall(library, found.setupRootsIterator, "xcb_setup_roots_iterator")
                         && resolveCall(library, found.setInputFocus, "xcb_set_input_focus")
                         && resolveCall(library, found.flush, "xcb_flush");
        return found;
    }();
    return calls;
}

// The X connection, where the calls on it can be made.
xcb_connection_t *usableConnection()
{
    xcb_connection_t *connection = xConnection();
    return connection && xcb().complete ? connection : nullptr;
}

} // namespace

bool XInputFocus::heldByNobody()
{
    xcb_connection_t *connection = usableConnection();
    if (!connection)
        return false;
    const Xcb &x = xcb();
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        x.getInputFocusReply(connection, x.getInputFocus(connection), nullptr), &std::free);
    if (!reply)
        return false;
    const xcb_window_t root = x.setupRootsIterator(x.getSetup(connection)).data->root;
    return reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT || reply->focus == root;
}

void XInputFocus::giveTo(QWidget *window)
{
    if (xcb_connection_t *connection = usableConnection(); connection && window->isVisible()) {
        xcb().setInputFocus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()),
                            XCB_CURRENT_TIME);
        xcb().flush(connection);
    }
    window->activateWindow();
}

} // namespace framework
