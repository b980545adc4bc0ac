// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DialogFocusReturn.h"

#include "XInputFocus.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

namespace framework {
namespace {

bool isDialog(const QWidget *widget)
{
    return widget->isWindow() && (widget->windowType() == Qt::Dialog || widget->windowType() == Qt::Sheet);
}

QWidget *firstVisibleWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowType() == Qt::Window)
            return widget;
    return nullptr;
}

// Marks a window that has been shown once.
constexpr char kShownOnce[] = "frameworkShownOnce";

// The window to go back to: the dialog still open, else the parent of the
// one that closed, else the first window; none if none is shown.
QWidget *nextToActivate(QWidget *parent)
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (parent && parent->isVisible())
        return parent;
    return firstVisibleWindow();
}

} // namespace

DialogFocusReturn::DialogFocusReturn(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    if (!watched->isWidgetType())
        return false;
    auto *widget = static_cast<QWidget *>(watched);
    // A window's first showing, where no window manager gives the
    // activation: once Qt has mapped it.
    if (event->type() == QEvent::Show && widget->isWindow() && widget->windowType() == Qt::Window
        && !widget->property(kShownOnce).toBool()) {
        widget->setProperty(kShownOnce, true);
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(widget)] {
            if (window && window->isVisible() && XInputFocus::heldByNobody())
                XInputFocus::giveTo(window);
        });
        return false;
    }
    // A desktop's dialog closing: Qt's stand-in for it, never shown itself,
    // hides. Qt was never told where the keyboard went.
    if (event->type() == QEvent::Hide && isDialog(widget) && widget->testAttribute(Qt::WA_DontShowOnScreen)) {
        QWidget *parentWindow = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
        QTimer::singleShot(0, this, [parent = QPointer<QWidget>(parentWindow)] {
            // Qt may still count the window it left as active: ask X.
            QWidget *next = nextToActivate(parent);
            if (next && XInputFocus::heldByNobody())
                XInputFocus::giveTo(next);
        });
        return false;
    }
    // A dialog closing while active loses the activation as it hides: Qt
    // tells it so at once (or, on X11, as soon as the server has moved the
    // focus), by which time it is marked hidden. One the user left for
    // another program was told so while still shown.
    if (event->type() != QEvent::WindowDeactivate)
        return false;
    if (!isDialog(widget) || !widget->testAttribute(Qt::WA_WState_Hidden))
        return false;
    // Once the dialog is gone and whatever it returned to has run: a report
    // opened right after it is then the one to activate.
    QWidget *parentWindow = widget->parentWidget() ? widget->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, this, [parent = QPointer<QWidget>(parentWindow)] {
        QWidget *active = QApplication::activeWindow();
        if (active && active->isVisible())
            return; // a window manager, or Qt, has seen to it
        if (QWidget *next = nextToActivate(parent))
            next->activateWindow();
    });
    return false;
}

} // namespace framework
