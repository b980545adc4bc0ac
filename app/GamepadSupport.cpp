// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "GamepadSupport.h"

#include "framework/controls/BevelButton.h"
#include "framework/controls/PopupMenu.h"
#include "framework/gamepad/GamepadNavigator.h"
#include "framework/gamepad/SdlGamepads.h"
#include "window/Window1.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

namespace padbinder {

GamepadSupport::GamepadSupport(Window1 &window, Start when)
    : QObject(&window)
{
    // Nothing else is made before the first frame.
    if (when == Start::Now)
        start();
    else
        QCoreApplication::instance()->installEventFilter(this); // whichever widget paints first
}

bool GamepadSupport::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        QCoreApplication::instance()->removeEventFilter(this);
        // The delay counts from the end of the frame (the zero timer runs
        // once the frame's events are done): by then it is on screen, and
        // loading SDL2 (about 16 M instructions) delays nothing the player
        // sees.
        QTimer::singleShot(0, this,
                           [this] { QTimer::singleShot(kStartDelayMs, this, &GamepadSupport::start); });
    }
    return QObject::eventFilter(watched, event);
}

void GamepadSupport::start()
{
    // The window is the parent: it outlives the pads and the navigator, and
    // with them these hooks.
    auto *window = static_cast<Window1 *>(parent());
    framework::GamepadNavigator::Hooks hooks;
    hooks.widgetFor = [window](framework::PadInput control) -> QWidget * {
        return window->popupMenuFor(control);
    };
    // Start is Submit's click: the same handler under the same exception
    // policy as the mouse and Ctrl+S.
    hooks.start = [window] { window->BevelButton1()->click(); };
    m_pads = new framework::SdlGamepads(this);
    m_navigator = new framework::GamepadNavigator(std::move(hooks), this);
    connect(m_pads, &framework::SdlGamepads::pressed, m_navigator, &framework::GamepadNavigator::press);
    connect(m_pads, &framework::SdlGamepads::released, m_navigator, &framework::GamepadNavigator::release);
    connect(m_pads, &framework::SdlGamepads::releasedAll, m_navigator,
            &framework::GamepadNavigator::releaseAll);
    m_pads->start();
}

} // namespace padbinder
