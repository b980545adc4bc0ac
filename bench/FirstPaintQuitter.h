// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>

// Ends the event loop once the first frame of a window has been painted:
// at the first paint event, a zero timer queues the quit behind the rest of
// the frame.
class FirstPaintQuitter : public QObject
{
public:
    explicit FirstPaintQuitter(QApplication &app, QObject *parent = nullptr)
        : QObject(parent)
    {
        app.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [] { QCoreApplication::quit(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
