// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

// Steps run one after another from a timer, each when it is ready: a modal
// dialog runs its own event loop, and only a timer reaches inside it.
class DialogScript : public QObject
{
public:
    using Step = std::function<bool()>; // true once done

    DialogScript(std::initializer_list<Step> steps)
        : DialogScript(std::vector<Step>(steps))
    { }
    explicit DialogScript(std::vector<Step> steps)
        : m_steps(std::move(steps))
    {
        m_timer.callOnTimeout(this, [this] {
            // A step that waits turns the event loop, and with it this timer.
            if (m_busy || m_next == m_steps.size())
                return;
            m_busy = true;
            if (m_steps[m_next]())
                ++m_next;
            m_busy = false;
        });
        m_timer.start(20);
    }
    bool finished() const { return m_next == m_steps.size(); }
    std::size_t stepsDone() const { return m_next; }

    // Whether a modal dialog of that kind is up.
    template<class Dialog> static bool dialogUp()
    {
        return qobject_cast<Dialog *>(QApplication::activeModalWidget()) != nullptr;
    }

private:
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
};
