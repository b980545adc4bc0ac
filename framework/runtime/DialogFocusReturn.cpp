// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DialogFocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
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

} // namespace

DialogFocusReturn::DialogFocusReturn(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool DialogFocusReturn::eventFilter(QObject *watched, QEvent *event)
{
    // A dialog closing while active loses the activation as it hides: Qt
    // tells it so at once (or, on X11, as soon as the server has moved the
    // focus), by which time it is marked hidden. One the user left for
    // another program was told so while still shown.
    if (event->type() != QEvent::WindowDeactivate || !watched->isWidgetType())
        return false;
    auto *closing = static_cast<QWidget *>(watched);
    if (!isDialog(closing) || !closing->testAttribute(Qt::WA_WState_Hidden))
        return false;
    // Once the dialog is gone and whatever it returned to has run: a report
    // opened right after it is then the one to activate.
    QWidget *parentWindow = closing->parentWidget() ? closing->parentWidget()->window() : nullptr;
    QTimer::singleShot(0, this, [parent = QPointer<QWidget>(parentWindow)] {
        QWidget *active = QApplication::activeWindow();
        if (active && active->isVisible())
            return; // a window manager, or Qt, has seen to it
        QWidget *next = QApplication::activeModalWidget();
        if (!next && parent && parent->isVisible())
            next = parent;
        if (!next)
            next = firstVisibleWindow();
        if (next)
            next->activateWindow();
    });
    return false;
}

} // namespace framework
