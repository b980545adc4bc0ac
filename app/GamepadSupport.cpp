// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "GamepadSupport.h"

#include "framework/controls/BevelButton.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/PopupMenu.h"
#include "framework/core/ExceptionPolicy.h"
#include "framework/gamepad/GamepadNavigator.h"
#include "framework/gamepad/PadLegend.h"
#include "framework/gamepad/SdlGamepads.h"
#include "window/Window1.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace padbinder {
namespace {

// Watches the window's first expose: the frame is painted while Qt handles
// it, so a zero timer started here runs once the frame is on screen. The
// delay counts from there: started here, it would count the paint too,
// which on a slow machine can take longer, and SDL2 would load straight
// after the frame.
class FirstFrameWatch : public QObject
{
public:
    explicit FirstFrameWatch(Window1 &window)
        : QObject(&window)
        , m_window(&window)
    {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QTimer::singleShot(GamepadSupport::kStartDelayMs, this, [this] {
                    if (m_window)
                        new GamepadSupport(*m_window);
                    deleteLater();
                });
            });
        }
        return false;
    }

private:
    QPointer<Window1> m_window;
};

} // namespace

GamepadSupport::GamepadSupport(Window1 &window, framework::SdlGamepads::Wakers wakers)
    : QObject(&window)
    , m_window(&window)
{
    auto *pads = new framework::SdlGamepads(this, std::move(wakers));
    if (!pads->start()) {
        delete pads;
        return;
    }
    m_pads = pads;

    // The hooks run from the navigator's timers: like every handler, under
    // the exception policy, so that nothing thrown crosses the event loop.
    framework::GamepadNavigator::Hooks hooks;
    hooks.widgetFor = [this](framework::PadInput control) {
        QWidget *widget = nullptr;
        framework::ExceptionPolicy::invoke([&] {
            if (m_window)
                widget = m_window->popupMenuFor(control);
        });
        return widget;
    };
    // Start is Submit's click: the same handler under the same exception
    // policy as the mouse and Ctrl+S.
    hooks.mainCommand = [this] {
        framework::ExceptionPolicy::invoke([&] {
            if (m_window)
                m_window->BevelButton1()->click();
        });
    };
    auto *navigator = new framework::GamepadNavigator(std::move(hooks), this);
    connect(pads, &framework::SdlGamepads::pressed, navigator, &framework::GamepadNavigator::press);
    connect(pads, &framework::SdlGamepads::released, navigator, &framework::GamepadNavigator::release);
    connect(pads, &framework::SdlGamepads::releasedAll, navigator, &framework::GamepadNavigator::releaseAll);

    // What the pad's buttons do, in white as the captions, in the window's
    // free corner: shown only while a pad is there.
    auto *legend = new QLabel(&window.contentArea());
    legend->setGeometry(Window1::kFreeLowerLeft);
    legend->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    QPalette palette = legend->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    legend->setPalette(palette);
    new framework::PadLegend(*pads, *legend, this);
}

void GamepadSupport::startAfterFirstFrame(Window1 &window)
{
    new FirstFrameWatch(window);
}

} // namespace padbinder
