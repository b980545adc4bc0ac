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
#include <QPointer>
#include <QTimer>

namespace padbinder {

GamepadSupport::GamepadSupport(Window1 &window, Start when)
    : QObject(&window)
    , m_pads(new framework::SdlGamepads(this))
{
    const QPointer<Window1> watched(&window);
    framework::GamepadNavigator::Hooks hooks;
    hooks.widgetFor = [watched](framework::PadInput control) -> QWidget * {
        return watched ? watched->popupMenuFor(control) : nullptr;
    };
    // Start is Submit's click: the same handler under the same exception
    // policy as the mouse and Ctrl+S.
    hooks.start = [watched] {
        if (watched)
            watched->BevelButton1()->click();
    };
    m_navigator = new framework::GamepadNavigator(std::move(hooks), this);
    connect(m_pads, &framework::SdlGamepads::pressed, m_navigator, &framework::GamepadNavigator::press);
    connect(m_pads, &framework::SdlGamepads::released, m_navigator, &framework::GamepadNavigator::release);
    connect(m_pads, &framework::SdlGamepads::releasedAll, m_navigator,
            &framework::GamepadNavigator::releaseAll);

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
    m_pads->start();
}

} // namespace padbinder
