// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "XInputFocus.h"

#include <QGuiApplication>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace framework {

namespace {

// Talks to the X server over Qt's own connection to learn who holds the keyboard focus and to move
// it. Without an X11 connection, heldByNobody answers false and giveTo only activates the window.
xcb_connection_t *xConnection()
{
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

bool XInputFocus::heldByNobody()
{
    xcb_connection_t *connection = xConnection();
    if (!connection)
        return false;
    // This waits for the server's answer. xcb allocates the reply with malloc, hence std::free as
    // the deleter.
    const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> reply(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr), &std::free);
    if (!reply)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    return reply->focus == XCB_NONE || reply->focus == XCB_INPUT_FOCUS_POINTER_ROOT || reply->focus == root;
}

void XInputFocus::giveTo(QWidget *window)
{
    // X refuses the focus to a window that is not viewable.
    if (xcb_connection_t *connection = xConnection(); connection && window->isVisible()) {
        xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, xcb_window_t(window->winId()),
                            XCB_CURRENT_TIME);
        // xcb buffers requests; the flush sends this one before the activation follows.
        xcb_flush(connection);
    }
    window->activateWindow();
}

} // namespace framework
