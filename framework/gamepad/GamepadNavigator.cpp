// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "GamepadNavigator.h"

#include "framework/savedialog/QtFileDialogParts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStyleHints>
#include <QWidget>

#include <limits>
#include <utility>

namespace framework {
namespace {

// A held key repeats after this long, then at the desktop's key rate.
constexpr int kRepeatDelayMs = 400;

using Press = GamepadNavigator::Press;

// A press as the answers know it: the directions of the d-pad and of the
// left stick alike; none for the rest (Back, X, Y, the triggers, the sticks'
// clicks), which do nothing but with Back held.
std::optional<Press> pressOf(PadInput input)
{
    switch (input) {
    case PadInput::DpadUp:
    case PadInput::StickUp:
        return Press::Up;
    case PadInput::DpadDown:
    case PadInput::StickDown:
        return Press::Down;
    case PadInput::DpadLeft:
    case PadInput::StickLeft:
        return Press::Left;
    case PadInput::DpadRight:
    case PadInput::StickRight:
        return Press::Right;
    case PadInput::A:
        return Press::A;
    case PadInput::B:
        return Press::B;
    case PadInput::LeftBumper:
        return Press::LeftBumper;
    case PadInput::RightBumper:
        return Press::RightBumper;
    case PadInput::Start:
        return Press::Start;
    default:
        return std::nullopt;
    }
}

bool isDirection(Press press)
{
    return press == Press::Up || press == Press::Down || press == Press::Left || press == Press::Right;
}

// The inputs that stand for one of the pad's fourteen controls (Back held
// and one of these finds its widget).
bool isControl(PadInput input)
{
    switch (input) {
    case PadInput::Back:
    case PadInput::Start:
    case PadInput::StickUp:
    case PadInput::StickDown:
    case PadInput::StickLeft:
    case PadInput::StickRight:
        return false;
    default:
        return true;
    }
}

// A key pressed and let go on the widget with the keyboard focus, as the
// keyboard would: posted, so that whatever it opens runs from the event
// loop and not from inside the pad's pump.
void postKey(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (!target)
        return;
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, key, modifiers));
}

QWidget *keyboardTarget(QWidget *window)
{
    QWidget *focus = window->focusWidget();
    return focus ? focus : window;
}

int arrowKey(Press direction)
{
    switch (direction) {
    case Press::Up:
        return Qt::Key_Up;
    case Press::Down:
        return Qt::Key_Down;
    case Press::Left:
        return Qt::Key_Left;
    default:
        return Qt::Key_Right;
    }
}

bool takesFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
}

// Nothing focused yet: the first step lands where Tab would.
QWidget *firstInTabOrder(QWidget *window)
{
    for (QWidget *widget = window->nextInFocusChain(); widget && widget != window;
         widget = widget->nextInFocusChain())
        if (takesFocus(widget))
            return widget;
    return nullptr;
}

// The nearest widget that takes the keyboard focus in that direction from
// the focused one, by their centres on screen: within 45 degrees of the
// direction, the straightest and closest first. None at an edge.
QWidget *neighbour(QWidget *window, QWidget *from, Press direction)
{
    const QPoint origin = from->mapTo(window, from->rect().center());
    QWidget *best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    for (QWidget *candidate : window->findChildren<QWidget *>()) {
        if (candidate == from || !takesFocus(candidate))
            continue;
        const QPoint offset = candidate->mapTo(window, candidate->rect().center()) - origin;
        int along = 0;
        int across = 0;
        switch (direction) {
        case Press::Up:
            along = -offset.y(), across = offset.x();
            break;
        case Press::Down:
            along = offset.y(), across = offset.x();
            break;
        case Press::Left:
            along = -offset.x(), across = offset.y();
            break;
        default:
            along = offset.x(), across = offset.y();
            break;
        }
        across = std::abs(across);
        if (along <= 0 || across > along)
            continue;
        const int score = along + 2 * across;
        if (score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

} // namespace

GamepadNavigator::GamepadNavigator(Hooks hooks, QObject *parent)
    : QObject(parent)
    , m_hooks(std::move(hooks))
{
    m_repeat.setSingleShot(true);
    connect(&m_repeat, &QTimer::timeout, this, &GamepadNavigator::repeat);
}

void GamepadNavigator::press(PadInput input)
{
    if (input == PadInput::Back) {
        m_backHeld = true;
        return;
    }
    if (m_backHeld) {
        // Find by pressing: only in the window itself, where the widgets are.
        QWidget *widget = isControl(input) && m_hooks.widgetFor ? m_hooks.widgetFor(input) : nullptr;
        if (widget && !QApplication::activePopupWidget() && !QApplication::activeModalWidget()
            && widget->window() == QApplication::activeWindow())
            widget->setFocus(Qt::TabFocusReason);
        return;
    }
    act(input);
    if (const std::optional<Press> pressed = pressOf(input); pressed && isDirection(*pressed)) {
        m_repeating = input;
        m_repeat.start(kRepeatDelayMs);
    }
}

void GamepadNavigator::release(PadInput input)
{
    if (input == PadInput::Back)
        m_backHeld = false;
    if (m_repeating == input) {
        m_repeating.reset();
        m_repeat.stop();
    }
}

void GamepadNavigator::releaseAll()
{
    m_backHeld = false;
    m_repeating.reset();
    m_repeat.stop();
}

void GamepadNavigator::repeat()
{
    if (!m_repeating)
        return;
    act(*m_repeating);
    const int rate = qMax(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
    m_repeat.start(1000 / rate);
}

// What each press does where: the table the README's table of the pad is.
const std::array<GamepadNavigator::Rule, 22> GamepadNavigator::kRules{{
    // The window: the focus moves between the drop-downs as they stand, A
    // presses the focused one as Space does (its list opens), Start runs
    // the main command.
    {Context::Window, Press::Up, Answer::MoveFocus},
    {Context::Window, Press::Down, Answer::MoveFocus},
    {Context::Window, Press::Left, Answer::MoveFocus},
    {Context::Window, Press::Right, Answer::MoveFocus},
    {Context::Window, Press::A, Answer::Space},
    {Context::Window, Press::Start, Answer::MainCommand},
    // An open list: up and down move, A chooses, B closes it unchanged.
    {Context::List, Press::Up, Answer::Arrow},
    {Context::List, Press::Down, Answer::Arrow},
    {Context::List, Press::A, Answer::Return},
    {Context::List, Press::B, Answer::Escape},
    // Qt's file dialog: the d-pad within the focused part, the bumpers
    // between parts; A does what Return or Space does to the focused part,
    // without Return's side effect of reaching the dialog's default button
    // (which saved whatever had the focus); B cancels.
    {Context::FileDialog, Press::Up, Answer::Arrow},
    {Context::FileDialog, Press::Down, Answer::Arrow},
    {Context::FileDialog, Press::Left, Answer::Arrow},
    {Context::FileDialog, Press::Right, Answer::Arrow},
    {Context::FileDialog, Press::RightBumper, Answer::NextPart},
    {Context::FileDialog, Press::LeftBumper, Answer::PreviousPart},
    {Context::FileDialog, Press::A, Answer::Press},
    {Context::FileDialog, Press::B, Answer::Reject},
    // A question or a report: left and right between the buttons, A
    // presses the focused one, B answers as Escape does.
    {Context::Dialog, Press::Right, Answer::NextPart},
    {Context::Dialog, Press::Left, Answer::PreviousPart},
    {Context::Dialog, Press::A, Answer::Press},
    {Context::Dialog, Press::B, Answer::Escape},
}};

std::optional<GamepadNavigator::Answer> GamepadNavigator::answerFor(Context context, Press press)
{
    for (const Rule &rule : kRules)
        if (rule.context == context && rule.press == press)
            return rule.answer;
    return std::nullopt;
}

void GamepadNavigator::act(PadInput input)
{
    const std::optional<Press> press = pressOf(input);
    if (!press)
        return;
    // An open list takes every key, as it does from the keyboard.
    Context context = Context::Window;
    QWidget *where = nullptr;
    if (QWidget *popup = QApplication::activePopupWidget())
        context = Context::List, where = popup;
    else if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
        context = Context::FileDialog, where = dialog;
    else if (QWidget *modal = QApplication::activeModalWidget())
        context = Context::Dialog, where = modal;
    else if (QWidget *window = QApplication::activeWindow())
        where = window;
    if (!where)
        return;
    if (const std::optional<Answer> found = answerFor(context, *press))
        answer(*found, context, where, *press);
}

void GamepadNavigator::answer(Answer answer, Context context, QWidget *where, Press press)
{
    QWidget *target = keyboardTarget(where);
    switch (answer) {
    case Answer::MoveFocus: {
        QWidget *from = where->focusWidget();
        QWidget *next = from ? neighbour(where, from, press) : firstInTabOrder(where);
        if (next)
            next->setFocus(Qt::TabFocusReason);
        break;
    }
    case Answer::Arrow:
        postKey(target, arrowKey(press));
        break;
    case Answer::NextPart:
        postKey(target, Qt::Key_Tab);
        break;
    case Answer::PreviousPart:
        postKey(target, Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Answer::Return:
        postKey(target, Qt::Key_Return);
        break;
    case Answer::Escape:
        postKey(target, Qt::Key_Escape);
        break;
    case Answer::Space:
        postKey(target, Qt::Key_Space);
        break;
    case Answer::Reject:
        queue([dialog = QPointer<QDialog>(qobject_cast<QDialog *>(where))] {
            if (dialog)
                dialog->reject();
        });
        break;
    case Answer::Press:
        if (context == Context::FileDialog)
            pressInFileDialog(static_cast<QFileDialog *>(where), target);
        else if (auto *button = qobject_cast<QAbstractButton *>(target))
            queueClick(button);
        else
            postKey(target, Qt::Key_Return);
        break;
    case Answer::MainCommand:
        if (!m_hooks.mainCommand || m_mainCommandRunning)
            break;
        queue([this] {
            m_mainCommandRunning = true;
            const auto done = qScopeGuard([this] { m_mainCommandRunning = false; });
            m_hooks.mainCommand();
        });
        break;
    }
}

// A in Qt's file dialog, by the part it is on: a button is pressed, a
// folder in the list or a place in the sidebar opened, a list opened, and
// the name field saves under the name it shows.
void GamepadNavigator::pressInFileDialog(QFileDialog *dialog, QWidget *target)
{
    if (auto *button = qobject_cast<QAbstractButton *>(target))
        queueClick(button);
    else if (auto *view = qobject_cast<QAbstractItemView *>(target))
        queueOpen(dialog, view);
    else if (qobject_cast<QComboBox *>(target))
        postKey(target, Qt::Key_Space); // its list opens
    else
        queue([dialog = QPointer<QDialog>(dialog)] {
            if (dialog)
                dialog->accept(); // QFileDialog's, which asks before replacing
        });
}

void GamepadNavigator::queueClick(QAbstractButton *button)
{
    queue([button = QPointer<QAbstractButton>(button)] {
        if (button && button->isVisible() && button->isEnabled())
            button->click();
    });
}

// Opens the folder current in one of the file dialog's views, as Return
// does: the place of a row of the sidebar, or the entry of the folder list
// (a file there is saved over, a folder entered).
void GamepadNavigator::queueOpen(QFileDialog *dialog, QAbstractItemView *view)
{
    queue([dialog = QPointer<QFileDialog>(dialog), view = QPointer<QAbstractItemView>(view)] {
        if (!dialog || !view || !view->currentIndex().isValid())
            return;
        const QModelIndex current = view->currentIndex();
        if (view->objectName() == QtFileDialogParts::kSidebar)
            dialog->setDirectoryUrl(current.data(QtFileDialogParts::kPlaceRole).toUrl());
        else
            Q_EMIT view->activated(current);
    });
}

void GamepadNavigator::queue(const std::function<void()> &action)
{
    if (m_actionWaiting)
        return;
    m_actionWaiting = true;
    QTimer::singleShot(0, this, [this, action] {
        m_actionWaiting = false;
        // Qt's own dialogs for whatever the action opens; the keyboard and
        // the mouse keep the desktop's.
        const bool nativeBefore = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        const auto restore = qScopeGuard(
            [nativeBefore] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, !nativeBefore); });
        action();
    });
}

} // namespace framework
