// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "PadInput.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QFileDialog;
class QWidget;

namespace framework {

// Turns a pad's presses into what the keyboard would do, through Qt's own
// focus and key paths, so that everything that follows the keyboard (a
// screen reader included) follows the pad too:
//  - in the window: the d-pad and the left stick move the focus to the
//    nearest focusable widget in that direction as they stand on screen; A
//    presses the focused widget as Space does (a drop-down opens its list);
//    Start runs the window's main command; holding Back and pressing a
//    control finds that control's widget;
//  - in an open list: up and down move, A chooses, B closes it unchanged;
//  - in a file dialog: the d-pad moves within the focused part and the
//    bumpers between parts (as Tab and Shift+Tab); A does what Return or
//    Space does to the focused part (a button is pressed, a folder in the
//    list or a place in the sidebar opened, the name field or a file saved
//    to), B cancels;
//  - in any other dialog (a question, a report): left and right move between
//    its buttons, A presses the focused one, B answers as Escape does.
// A held direction repeats as a held key does.
//
// Whatever opens a dialog or closes one (Start, A and B in a dialog, A on
// a button) is queued, never run inside the pump, and runs with Qt's own
// dialogs, which the pad can drive (a desktop's GTK or portal dialog
// cannot be reached by Qt's key events). One queued action at a time: a
// second Start while the first one's dialog opens or is open does nothing,
// and so does any action queued while another waits to run.
class GamepadNavigator : public QObject
{
    Q_OBJECT

public:
    struct Hooks
    {
        // The widget that stands for a control of the pad; none if none does.
        std::function<QWidget *(PadInput control)> widgetFor;
        // The window's main command (Start).
        std::function<void()> mainCommand;
    };

    // Where the pad is: what has the keyboard now.
    enum class Context { Window, List, FileDialog, Dialog };
    // The pad's presses as the answers know them: a direction of the d-pad
    // or of the left stick, a button.
    enum class Press { Up, Down, Left, Right, A, B, LeftBumper, RightBumper, Start };
    // What a press does there: a key the keyboard would press, or what the
    // key stands for.
    enum class Answer {
        MoveFocus,    // to the nearest widget in that direction, as they stand
        Arrow,        // the arrow key of that direction
        NextPart,     // Tab
        PreviousPart, // Shift+Tab
        Return,
        Escape,
        Space,
        Press,      // the focused part's own action: a button clicked, a folder
                    // or place opened, a list opened, the name field saved
        Reject,     // the dialog cancelled
        MainCommand // the window's (Start)
    };
    struct Rule
    {
        Context context;
        Press press;
        Answer answer;
    };
    // Every answer there is; a press with none in a context does nothing
    // there. The README's table of the pad says the same (tst_gamepad
    // holds the two together).
    static const std::array<Rule, 22> kRules;
    static std::optional<Answer> answerFor(Context context, Press press);

    explicit GamepadNavigator(Hooks hooks, QObject *parent = nullptr);

    void press(framework::PadInput input);
    void release(framework::PadInput input);
    void releaseAll();
    // Whether a held direction is repeating now. A test may ask.
    bool repeating() const { return m_repeat.isActive(); }

private:
    void act(PadInput input);
    void answer(Answer answer, Context context, QWidget *where, Press press);
    void pressInFileDialog(QFileDialog *dialog, QWidget *target);
    void queueClick(QAbstractButton *button);
    void queueOpen(QFileDialog *dialog, QAbstractItemView *view);
    void repeat();
    void queue(const std::function<void()> &action);

    Hooks m_hooks;
    bool m_backHeld = false;
    std::optional<PadInput> m_repeating; // the direction held, repeating
    QTimer m_repeat;
    bool m_actionWaiting = false;      // queued, not yet running
    bool m_mainCommandRunning = false; // Start's command, its dialog included
};

} // namespace framework
