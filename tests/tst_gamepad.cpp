// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The whole task with a gamepad: SDL's virtual pads drive the real window
// through the program's own pad support, as a player's pad would.
#include "DialogScript.h"
#include "OpenWindow.h"
#include "PlayerFolders.h"
#include "VirtualPad.h"

#include "app/GamepadSupport.h"
#include "export/BindSegment.h"
#include "framework/controls/BevelButton.h"
#include "framework/controls/PopupMenu.h"
#include "framework/core/Platform.h"
#include "framework/gamepad/GamepadNavigator.h"
#include "framework/gamepad/SdlGamepads.h"
#include "framework/runtime/Runtime.h"
#include "window/Window1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <SDL2/SDL.h>

#include <algorithm>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// One input of the pad: a button, or an axis pushed to a value.
using Input = std::variant<SDL_GameControllerButton, std::pair<SDL_GameControllerAxis, Sint16>>;

Input stickLeft()
{
    return std::pair{SDL_CONTROLLER_AXIS_LEFTX, Sint16(-30000)};
}
Input stickDown()
{
    return std::pair{SDL_CONTROLLER_AXIS_LEFTY, Sint16(30000)};
}

QString focusedName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : u"(none)"_s;
}

} // namespace

Q_DECLARE_METATYPE(Input)

class GamepadTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void theReadmesTableIsTheNavigatorsOwn();
    void sdlIsToldWhatThePadsNeed_data();
    void sdlIsToldWhatThePadsNeed();
    void backAndAControlFindsItsDropDown_data();
    void backAndAControlFindsItsDropDown();
    void directionsMoveAsTheDropDownsStand_data();
    void directionsMoveAsTheDropDownsStand();
    void heldDirectionRepeatsToTheEdge();
    void aTapMovesOneStepAHeldDirectionRepeatsAfterTheDelay();
    void triggerPressedPastHalfLetGoUnderThreeEighths();
    void bumpersMoveBetweenTheFileDialogsParts();
    void pickFromAList_data();
    void pickFromAList();
    void wholeTaskByPadAlone();
    void startThenBWritesNothing();
    void aPressesWhatHasTheFocusInTheSaveDialog_data();
    void aPressesWhatHasTheFocusInTheSaveDialog();
    void toAStickMountedWhileTheDialogIsOpen();
    void toEveryPlaceOfTheSidebar_data();
    void toEveryPlaceOfTheSidebar();
    void bInAListOfTheSaveDialogClosesTheList();
    void saveOverAFileAnsweredByThePad();
    void reportOfAFailedSaveAnsweredByThePad();
    void twoStartsInOnePumpOpenOneDialog();
    void padStartedSaveGetsQtsOwnDialog();
    void inactiveApplicationIgnoresThePad();
    void backHeldWhenTheApplicationWentInactiveIsLetGo();
    void padsComeAndGoMidTask();
    void padPulledWhileAListIsOpen();
    void screenReadersHearThePadAsTheKeyboard();

private:
    // Sets the input on the pad, then lets the program's pump see it and
    // Qt deliver what it posted.
    void set(VirtualPad &pad, const Input &input, bool down);
    void tap(VirtualPad &pad, const Input &input);
    framework::PopupMenu *popup(const QString &name) const;
    // Taps the button once a dialog of that kind is up.
    template<class Dialog> DialogScript::Step tapIn(SDL_GameControllerButton button);
    // Runs the script, with a watchdog that closes what it left open.
    void run(DialogScript &script);

    std::unique_ptr<framework::Runtime> m_runtime; // the program's, around this test's QApplication
    std::unique_ptr<OpenWindow> m_window;
    padbinder::GamepadSupport *m_support = nullptr;
    std::unique_ptr<VirtualPad> m_pad;
    // Presses counted from Start on, each once the save dialog is up.
    DialogScript::Step pressInDialog(SDL_GameControllerButton button, int *presses);

    // The player's folders and the removable volumes the dialog lists:
    // those mounted in the test's own media folder, and the extra lines of
    // the mount table a case adds.
    std::unique_ptr<PlayerFolders> m_folders;
    QByteArray m_extraMounts;
};

void GamepadTest::initTestCase()
{
    m_folders = std::make_unique<PlayerFolders>([this] { return m_extraMounts; });
    QVERIFY(m_folders->isValid());
    m_runtime = std::make_unique<framework::Runtime>(nullptr);
    m_window = std::make_unique<OpenWindow>();
    (*m_window)->show();
    (*m_window)->activateWindow(); // a display without a window manager
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
    m_support = new padbinder::GamepadSupport(*m_window->get());
    QVERIFY2(m_support->pads(), "SDL2 did not start");
    m_pad = std::make_unique<VirtualPad>();
    QVERIFY(m_pad->plugged());
    m_support->pads()->pump();
    QCOMPARE(m_support->pads()->padCount(), 1);
    QCOMPARE(m_support->pads()->pumpInterval(), framework::PumpState::kFrameIntervalMs);
}

void GamepadTest::cleanupTestCase()
{
    m_pad.reset();
    m_window.reset(); // the pads close and SDL shuts down with the window
    m_runtime.reset();
    m_folders.reset();
}

void GamepadTest::init()
{
    // Whatever a failed case left open is closed, and every case starts
    // from the first drop-down with every drop-down blank.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QCoreApplication::processEvents();
    }
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    for (auto *menu : (*m_window)->findChildren<framework::PopupMenu *>())
        menu->setCurrentIndex(0);
    QDir::setCurrent(m_folders->path());
    // The save dialog opens where the last one stood: here.
    QFileDialog().setDirectory(m_folders->path());
    m_extraMounts.clear();
    (*m_window)->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
    popup(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedName(), u"PopupMenu5"_s);
}

void GamepadTest::set(VirtualPad &pad, const Input &input, bool down)
{
    if (const auto *button = std::get_if<SDL_GameControllerButton>(&input))
        pad.button(*button, down);
    else {
        const auto &[axis, value] = std::get<std::pair<SDL_GameControllerAxis, Sint16>>(input);
        // At rest a stick stands in the middle of its axis, a trigger at
        // the end of it.
        const bool trigger =
            axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        pad.axis(axis, down ? value : Sint16(trigger ? -32768 : 0));
    }
    // The program's pump, as its timer runs it; what it posts is delivered
    // by the event loop of whoever waits next.
    m_support->pads()->pump();
}

void GamepadTest::tap(VirtualPad &pad, const Input &input)
{
    set(pad, input, true);
    set(pad, input, false);
}

DialogScript::Step GamepadTest::pressInDialog(SDL_GameControllerButton button, int *presses)
{
    return [this, button, presses] {
        if (!DialogScript::dialogUp<QFileDialog>())
            return false;
        ++*presses;
        tap(*m_pad, button);
        return true;
    };
}

template<class Dialog> DialogScript::Step GamepadTest::tapIn(SDL_GameControllerButton button)
{
    return [this, button] {
        if (!DialogScript::dialogUp<Dialog>())
            return false;
        tap(*m_pad, button);
        return true;
    };
}

void GamepadTest::run(DialogScript &script)
{
    QTimer::singleShot(10000, &script, [] {
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // a broken flow fails instead of hanging
    });
    const auto where = [&script] {
        QWidget *modal = QApplication::activeModalWidget();
        return u"stopped before step %1; the modal widget: %2; the focus: %3"_s.arg(
            QString::number(script.stepsDone() + 1),
            modal ? QString::fromLatin1(modal->metaObject()->className()) : u"none"_s, focusedName());
    };
    QTRY_VERIFY2_WITH_TIMEOUT(script.finished(), qPrintable(where()), 12000);
}

framework::PopupMenu *GamepadTest::popup(const QString &name) const
{
    return (*m_window)->findChild<framework::PopupMenu *>(name);
}

void GamepadTest::theReadmesTableIsTheNavigatorsOwn()
{
    // The README's table of what the pad does where: a cell says something
    // exactly where the navigator's table has an answer for one of the
    // row's presses in the column's context (Back held + a control, which
    // only the window knows, aside).
    using Navigator = framework::GamepadNavigator;
    using Press = Navigator::Press;
    QFile readme(QStringLiteral(PADBINDER_SOURCE_DIR "/README.md"));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    const auto header = std::find_if(
        lines.begin(), lines.end(), [](const QString &line) { return line.startsWith(u"| on the pad |"_s); });
    QVERIFY(header != lines.end());
    const std::array contexts{Navigator::Context::Window, Navigator::Context::List,
                              Navigator::Context::FileDialog, Navigator::Context::Dialog};
    const std::map<QString, std::vector<Press>> rows{
        {u"**D-pad**, **left stick**"_s, {Press::Up, Press::Down, Press::Left, Press::Right}},
        {u"**A**"_s, {Press::A}},
        {u"**B**"_s, {Press::B}},
        {u"**LB**, **RB**"_s, {Press::LeftBumper, Press::RightBumper}},
        {u"**Start**"_s, {Press::Start}},
    };
    int checked = 0;
    for (auto line = header + 2; line != lines.end() && line->startsWith(u'|'); ++line) {
        const QStringList cells = line->split(u'|');
        QCOMPARE(cells.size(), 7); // the empty ends and five columns
        const QString control = cells[1].trimmed();
        const auto row = rows.find(control);
        if (row == rows.end()) {
            QVERIFY2(control.startsWith(u"**Back** held"_s), qPrintable(control));
            continue;
        }
        for (std::size_t column = 0; column < contexts.size(); ++column) {
            const bool said = !cells[int(column) + 2].trimmed().isEmpty();
            const bool answered = std::any_of(row->second.begin(), row->second.end(), [&](Press press) {
                return Navigator::answerFor(contexts[column], press).has_value();
            });
            QVERIFY2(said == answered,
                     qPrintable(u"%1, column %2: the README %3"_s.arg(control)
                                    .arg(column + 2)
                                    .arg(said ? u"says what the navigator does not"_s : u"is silent"_s)));
        }
        ++checked;
    }
    QCOMPARE(checked, int(rows.size()));
}

void GamepadTest::sdlIsToldWhatThePadsNeed_data()
{
    QTest::addColumn<QByteArray>("hint");
    QTest::addColumn<QByteArray>("value");

    // Buttons by position, whatever a pad prints on them: with labels,
    // SDL's database swaps A and B, X and Y on the 8BitDo and Nintendo pads.
    QTest::newRow("buttons by position") << QByteArray(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS) << "0"_ba;
    // Pads found through inotify, which sees access given later; not udev.
    QTest::newRow("no udev") << "SDL_JOYSTICK_DISABLE_UDEV"_ba
                             << "1"_ba;
    // The pads the kernel has a driver for, read through it, never hidraw.
    QTest::newRow("DualSense by its driver") << "SDL_JOYSTICK_HIDAPI_PS5"_ba
                                             << "0"_ba;
    QTest::newRow("DualShock by its driver") << "SDL_JOYSTICK_HIDAPI_PS4"_ba
                                             << "0"_ba;
    QTest::newRow("Switch pads by their driver") << "SDL_JOYSTICK_HIDAPI_SWITCH"_ba
                                                 << "0"_ba;
    QTest::newRow("Steam pads by their driver") << "SDL_JOYSTICK_HIDAPI_STEAM"_ba
                                                << "0"_ba;
    // And SIGINT and SIGTERM still end the program.
    QTest::newRow("no signal handlers") << QByteArray(SDL_HINT_NO_SIGNAL_HANDLERS) << "1"_ba;
}

void GamepadTest::sdlIsToldWhatThePadsNeed()
{
    // Asked of the SDL the program loaded and started, the very library.
    QFETCH(QByteArray, hint);
    QFETCH(QByteArray, value);
    QCOMPARE(QByteArray(SDL_GetHint(hint.constData())), value);
}

void GamepadTest::backAndAControlFindsItsDropDown_data()
{
    QTest::addColumn<Input>("control");
    QTest::addColumn<QString>("dropDown");

    QTest::newRow("A") << Input(SDL_CONTROLLER_BUTTON_A) << u"PopupMenu5"_s;
    QTest::newRow("B") << Input(SDL_CONTROLLER_BUTTON_B) << u"PopupMenu6"_s;
    QTest::newRow("X") << Input(SDL_CONTROLLER_BUTTON_X) << u"PopupMenu7"_s;
    QTest::newRow("Y") << Input(SDL_CONTROLLER_BUTTON_Y) << u"PopupMenu8"_s;
    QTest::newRow("Left Bumper") << Input(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) << u"PopupMenu9"_s;
    QTest::newRow("Right Bumper") << Input(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) << u"PopupMenu10"_s;
    QTest::newRow("Left Trigger past half")
        << Input(std::pair{SDL_CONTROLLER_AXIS_TRIGGERLEFT, Sint16(20000)}) << u"PopupMenu11"_s;
    QTest::newRow("Right Trigger past half")
        << Input(std::pair{SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Sint16(20000)}) << u"PopupMenu4"_s;
    QTest::newRow("Dpad Up") << Input(SDL_CONTROLLER_BUTTON_DPAD_UP) << u"PopupMenu12"_s;
    QTest::newRow("Dpad Down") << Input(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << u"PopupMenu13"_s;
    QTest::newRow("Dpad Left") << Input(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << u"PopupMenu14"_s;
    QTest::newRow("Dpad Right") << Input(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << u"PopupMenu15"_s;
    QTest::newRow("Left Stick click") << Input(SDL_CONTROLLER_BUTTON_LEFTSTICK) << u"PopupMenu16"_s;
    QTest::newRow("Right Stick click") << Input(SDL_CONTROLLER_BUTTON_RIGHTSTICK) << u"PopupMenu17"_s;
}

void GamepadTest::backAndAControlFindsItsDropDown()
{
    QFETCH(Input, control);
    QFETCH(QString, dropDown);

    // Start from a drop-down that is none of them, unless it is the one.
    popup(dropDown == u"PopupMenu17"_s ? u"PopupMenu16"_s : u"PopupMenu17"_s)->setFocus(Qt::TabFocusReason);
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, true);
    tap(*m_pad, control);
    QTRY_COMPARE(focusedName(), dropDown);
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, false);
    QCOMPARE(focusedName(), dropDown); // letting go of Back changes nothing
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(popup(dropDown)->currentIndex(), 0); // finding picks nothing
}

void GamepadTest::directionsMoveAsTheDropDownsStand_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<Input>("direction");
    QTest::addColumn<QString>("to");

    // Top rows: A B LB RB LS over X Y LT RT RS; the square: Up Down over
    // Left Right, below RT and RS.
    QTest::newRow("A, right: B") << u"PopupMenu5"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)
                                 << u"PopupMenu6"_s;
    QTest::newRow("A, down: X") << u"PopupMenu5"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_DOWN)
                                << u"PopupMenu7"_s;
    QTest::newRow("A, left: the edge")
        << u"PopupMenu5"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << u"PopupMenu5"_s;
    QTest::newRow("A, up: the edge") << u"PopupMenu5"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_UP)
                                     << u"PopupMenu5"_s;
    QTest::newRow("Left Stick, right: the edge")
        << u"PopupMenu16"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << u"PopupMenu16"_s;
    QTest::newRow("Y, up: B") << u"PopupMenu8"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_UP) << u"PopupMenu6"_s;
    QTest::newRow("Right Trigger, down: Dpad Up")
        << u"PopupMenu4"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << u"PopupMenu12"_s;
    QTest::newRow("Right Stick, down: Dpad Down")
        << u"PopupMenu17"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << u"PopupMenu13"_s;
    QTest::newRow("Dpad Up, right: Dpad Down")
        << u"PopupMenu12"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) << u"PopupMenu13"_s;
    QTest::newRow("Dpad Left, up: Dpad Up")
        << u"PopupMenu14"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_UP) << u"PopupMenu12"_s;
    QTest::newRow("Dpad Right, down: the edge")
        << u"PopupMenu15"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_DOWN) << u"PopupMenu15"_s;
    QTest::newRow("Dpad Left, left: the edge")
        << u"PopupMenu14"_s << Input(SDL_CONTROLLER_BUTTON_DPAD_LEFT) << u"PopupMenu14"_s;
    QTest::newRow("stick left, from B: A") << u"PopupMenu6"_s << stickLeft() << u"PopupMenu5"_s;
    QTest::newRow("stick down, from Left Bumper: Left Trigger")
        << u"PopupMenu9"_s << stickDown() << u"PopupMenu11"_s;
}

void GamepadTest::directionsMoveAsTheDropDownsStand()
{
    QFETCH(QString, from);
    QFETCH(Input, direction);
    QFETCH(QString, to);

    popup(from)->setFocus(Qt::TabFocusReason);
    tap(*m_pad, direction);
    QCOMPARE(focusedName(), to);
    QCOMPARE(popup(to)->currentIndex(), 0); // moving picks nothing
}

void GamepadTest::heldDirectionRepeatsToTheEdge()
{
    // Held from A: B at once, then Left Bumper, Right Bumper and Left Stick
    // as the repeat goes on (the program's own pump reads the pad), and
    // there it stays.
    m_pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    QTRY_COMPARE(focusedName(), u"PopupMenu6"_s);
    QTRY_COMPARE_WITH_TIMEOUT(focusedName(), u"PopupMenu16"_s, 3000);
    m_pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    m_support->pads()->pump();
    QCOMPARE(focusedName(), u"PopupMenu16"_s);
}

void GamepadTest::aTapMovesOneStepAHeldDirectionRepeatsAfterTheDelay()
{
    // As a held key: a tap of 200 ms, a player's ordinary one, moves one
    // drop-down; held, the next move comes only after the repeat delay.
    // Each move's time since the press is kept, so a poll that comes late
    // (the repeats after the delay are only 33 ms apart) still sees when
    // each one came, and a machine that stalls the tap past the delay is
    // told apart from a repeat that came early.
    QElapsedTimer held;
    QList<qint64> moves;
    const QMetaObject::Connection counting =
        connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
            if (now != nullptr)
                moves.append(held.elapsed());
        });
    const auto stopCounting = qScopeGuard([&] { disconnect(counting); });
    const auto movesBefore = [&moves](qint64 ms) {
        return std::count_if(moves.cbegin(), moves.cend(), [ms](qint64 at) { return at < ms; });
    };
    // 400 ms, less the 5 % a coarse timer may fire early.
    constexpr qint64 kDelayMs = 380;

    held.start();
    set(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    while (held.elapsed() < 200)
        QTest::qWait(10);
    set(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    const qint64 letGoAt = held.elapsed();
    QCoreApplication::processEvents();
    QCOMPARE(movesBefore(kDelayMs), 1);
    if (letGoAt < kDelayMs) {
        QCOMPARE(moves.size(), 1);
        QCOMPARE(focusedName(), u"PopupMenu6"_s);
    }

    popup(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    moves.clear();
    held.restart();
    set(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    const auto letGo = qScopeGuard([&] { set(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); });
    QCOMPARE(moves.size(), 1); // at once
    QTRY_VERIFY_WITH_TIMEOUT(moves.size() >= 2, 2000);
    QVERIFY2(moves.value(1) >= kDelayMs, qPrintable(u"repeated after %1 ms"_s.arg(moves.value(1))));
}

void GamepadTest::triggerPressedPastHalfLetGoUnderThreeEighths()
{
    // A trigger resting near half its travel must not press again and
    // again: Back + Left Trigger finds its drop-down once.
    // SDL reports a trigger from 0 to 32767, read from the whole range of
    // the pad's axis.
    const auto trigger = [this](int value) {
        m_pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, Sint16(2 * value - 32768));
        m_support->pads()->pump();
    };
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, true);
    const auto letGo = qScopeGuard([&] {
        trigger(0); // at rest
        set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, false);
    });
    trigger(20000);
    QCOMPARE(focusedName(), u"PopupMenu11"_s);
    popup(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    trigger(14000); // under half, over three eighths: still pressed
    trigger(20000);
    QCOMPARE(focusedName(), u"PopupMenu5"_s);
    trigger(10000); // under three eighths: let go
    trigger(20000);
    QCOMPARE(focusedName(), u"PopupMenu11"_s);
}

void GamepadTest::pickFromAList_data()
{
    QTest::addColumn<SDL_GameControllerButton>("answer");
    QTest::addColumn<int>("expected");

    QTest::newRow("A chooses") << SDL_CONTROLLER_BUTTON_A << 2;
    QTest::newRow("B closes it unchanged") << SDL_CONTROLLER_BUTTON_B << 0;
}

void GamepadTest::pickFromAList()
{
    QFETCH(SDL_GameControllerButton, answer);
    QFETCH(int, expected);

    framework::PopupMenu *menu = popup(u"PopupMenu6"_s);
    menu->setFocus(Qt::TabFocusReason);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    QTRY_COMPARE(menu->view()->currentIndex().row(), 2);
    QCOMPARE(menu->currentIndex(), 0); // moving in the list picks nothing yet
    tap(*m_pad, answer);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(menu->currentIndex(), expected);
    QCOMPARE(focusedName(), u"PopupMenu6"_s);
}

void GamepadTest::wholeTaskByPadAlone()
{
    const QString target = m_folders->filePath(u"UserSettingsCode"_s);
    QFile::remove(target);

    // Pick two actions: Back+X finds X's drop-down, A opens, down, A.
    for (const auto control : {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y}) {
        set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, true);
        tap(*m_pad, control);
        set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, false);
        tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
        QTRY_VERIFY(QApplication::activePopupWidget());
        tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
        tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    QCOMPARE(popup(u"PopupMenu7"_s)->currentIndex(), 1);
    QCOMPARE(popup(u"PopupMenu8"_s)->currentIndex(), 1);

    // Start: Qt's save dialog, at the working folder; A takes the name
    // offered.
    QString folder;
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (dialog)
                folder = dialog->directory().canonicalPath();
            return dialog != nullptr;
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(folder, QDir(m_folders->path()).canonicalPath());

    QFile saved(target);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), padbinder::bindFileContent());
}

void GamepadTest::startThenBWritesNothing()
{
    const QStringList before = QDir(m_folders->path()).entryList(QDir::Files);
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(QDir(m_folders->path()).entryList(QDir::Files), before);
}

void GamepadTest::aPressesWhatHasTheFocusInTheSaveDialog_data()
{
    QTest::addColumn<QString>("part");   // the part of the dialog focused
    QTest::addColumn<QString>("folder"); // where the dialog then stands; empty: closed
    QTest::addColumn<bool>("saved");

    QTest::newRow("Parent Directory goes up") << u"toParentButton"_s << u"parent"_s << false;
    QTest::newRow("Cancel cancels") << u"Cancel"_s << QString() << false;
    QTest::newRow("a folder in the list is opened") << u"list"_s << u"sub"_s << false;
    QTest::newRow("a place in the sidebar is opened, nothing saved") << u"sidebar"_s << u"home"_s << false;
    QTest::newRow("the name field saves") << u"fileNameEdit"_s << QString() << true;
}

// A does to the focused part of the save dialog what Return or Space does,
// and nothing else: only the name field saves.
void GamepadTest::aPressesWhatHasTheFocusInTheSaveDialog()
{
    QFETCH(QString, part);
    QFETCH(QString, folder);
    QFETCH(bool, saved);
    const QString target = m_folders->filePath(u"UserSettingsCode"_s);
    QFile::remove(target);
    QVERIFY(QDir(m_folders->path()).mkpath(u"sub"_s));
    const QString home = QDir::homePath();
    QFile::remove(home + u"/UserSettingsCode"_s);
    const QString expected = folder == u"parent"_s ? QFileInfo(m_folders->path()).canonicalPath()
                             : folder == u"sub"_s  ? QDir(m_folders->filePath(u"sub"_s)).canonicalPath()
                             : folder == u"home"_s ? QDir::home().canonicalPath()
                                                   : QString();

    QString standing = u"(not seen)"_s;
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            if (QDir(dialog->directory()) != QDir(m_folders->path()))
                dialog->setDirectory(m_folders->path()); // not where an earlier case left it
            QWidget *focus = nullptr;
            if (part == u"Cancel"_s) {
                focus = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel);
            } else if (part == u"list"_s) {
                // The folder list shown, in detail or as a list.
                auto *list = dialog->findChild<QAbstractItemView *>(u"treeView"_s);
                if (!list->isVisible())
                    list = dialog->findChild<QAbstractItemView *>(u"listView"_s);
                const QModelIndexList sub = list->model()->match(
                    list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole, u"sub"_s);
                if (sub.isEmpty())
                    return false; // the folder is still being read
                // Where the d-pad would have gone, the focus in the list.
                list->setFocus(Qt::TabFocusReason);
                list->setCurrentIndex(sub.constFirst());
                focus = list;
            } else if (part == u"sidebar"_s) {
                // A row chosen is gone to at once; A there opens it again
                // and saves nothing (Return would reach the Save button).
                auto *sidebar = dialog->findChild<QAbstractItemView *>(part);
                sidebar->setCurrentIndex(sidebar->model()->index(sidebar->model()->rowCount() - 1, 0));
                focus = sidebar;
            } else {
                focus = dialog->findChild<QWidget *>(part);
            }
            focus->setFocus(Qt::TabFocusReason);
            return QApplication::focusWidget() == focus;
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return standing = QString(), true;
            standing = dialog->directory().canonicalPath();
            if (standing != expected)
                return false;
            dialog->reject();
            return true;
        },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(standing, expected);
    QCOMPARE(QFile::exists(target), saved);
    QVERIFY(!QFile::exists(home + u"/UserSettingsCode"_s));
}

// From Start to the bind file on a USB stick mounted while the dialog is
// open, in the presses the README's route gives: Start, LB, LB, Down, RB,
// RB, A. The stick is a tmpfs mounted where the desktop mounts sticks.
void GamepadTest::toAStickMountedWhileTheDialogIsOpen()
{
    if (::geteuid() != 0)
        QSKIP("mounting a file system needs root");
    const QString stick = m_folders->filePath(u"media/PADBINDER TEST"_s);
    QVERIFY(QDir().mkpath(stick));
    const auto removeStick = qScopeGuard([&] {
        ::umount2(QFile::encodeName(stick).constData(), MNT_DETACH);
        QDir().rmdir(stick);
    });

    int presses = 0;
    const auto press = [&](SDL_GameControllerButton button) { return pressInDialog(button, &presses); };
    QString mountError;
    const auto listed = [&] {
        auto *sidebar = QApplication::activeModalWidget()->findChild<QAbstractItemView *>(u"sidebar"_s);
        for (int row = 0; row < sidebar->model()->rowCount(); ++row)
            if (sidebar->model()->index(row, 0).data(Qt::ToolTipRole).toString() == stick)
                return true;
        return false;
    };
    DialogScript script{
        [&] { return ++presses, tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            if (!DialogScript::dialogUp<QFileDialog>())
                return false;
            if (::mount("padbinder-test", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=1m") != 0)
                mountError = qt_error_string(errno);
            return true;
        },
        [&] { return !mountError.isEmpty() || listed(); },
        press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
        press(SDL_CONTROLLER_BUTTON_LEFTSHOULDER),
        press(SDL_CONTROLLER_BUTTON_DPAD_DOWN),
        press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
        press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
        press(SDL_CONTROLLER_BUTTON_A),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QVERIFY2(mountError.isEmpty(), qPrintable(mountError));
    QCOMPARE(presses, 7);
    QFile saved(stick + u"/UserSettingsCode"_s);
    QVERIFY2(saved.open(QIODevice::ReadOnly),
             qPrintable(u"nothing on the stick; the focus: "_s + focusedName()));
    QCOMPARE(saved.readAll(), padbinder::bindFileContent());
    saved.close();

    // Pulled out (udisks2 then removes the mount point): the next save
    // opens in home, not in the folder that held the stick.
    QCOMPARE(::umount2(QFile::encodeName(stick).constData(), 0), 0);
    QVERIFY(QDir().rmdir(stick));
    QString opened;
    DialogScript next{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            opened = dialog->directory().absolutePath();
            return true;
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(next);
    QCOMPARE(opened, QDir::homePath());
}

void GamepadTest::toEveryPlaceOfTheSidebar_data()
{
    QTest::addColumn<int>("downs");     // d-pad presses in the sidebar
    QTest::addColumn<QString>("place"); // where the bind file is saved
    QTest::addColumn<int>("presses");   // from Start to the file, as the README's table gives

    // Two sticks plugged in, PLAYER ONE first: the sidebar lists
    // PLAYER ONE1, PLAYER ONE, home.
    QTest::newRow("the newest stick") << 1 << u"media/PLAYER ONE1"_s << 7;
    QTest::newRow("the older stick") << 2 << u"media/PLAYER ONE"_s << 8;
    QTest::newRow("home") << 3 << u"home"_s << 9;
}

// Every place of the sidebar is reached by the d-pad one row at a time,
// though the dialog forgets its current row each time its folder changes.
// The sticks are folders of the test's own, listed in the mount table.
void GamepadTest::toEveryPlaceOfTheSidebar()
{
    QFETCH(int, downs);
    QFETCH(QString, place);
    QFETCH(int, presses);
    int line = 900;
    for (const QString &label : {u"PLAYER ONE"_s, u"PLAYER ONE1"_s}) {
        const QString stick = m_folders->filePath(u"media/"_s + label);
        QVERIFY(QDir().mkpath(stick));
        m_extraMounts += QByteArray::number(++line) + " 1 8:17 / "
                         + QFile::encodeName(stick).replace(" ", "\\040") + " rw - vfat /dev/sdb1 rw\n";
    }
    const auto removeSticks = qScopeGuard([&] { QDir(m_folders->filePath(u"media"_s)).removeRecursively(); });
    QFile::remove(QDir::home().filePath(u"UserSettingsCode"_s));
    const auto removeFromHome =
        qScopeGuard([&] { QFile::remove(QDir::home().filePath(u"UserSettingsCode"_s)); });

    int pressed = 0;
    QString sidebarSeen;
    std::vector<DialogScript::Step> steps{
        [&] { return ++pressed, tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        pressInDialog(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &pressed),
        pressInDialog(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, &pressed),
    };
    for (int down = 0; down < downs; ++down) {
        steps.emplace_back(pressInDialog(SDL_CONTROLLER_BUTTON_DPAD_DOWN, &pressed));
        // Once the folder of that row is shown.
        steps.emplace_back([&, down] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            auto *sidebar = dialog ? dialog->findChild<QAbstractItemView *>(u"sidebar"_s) : nullptr;
            if (!sidebar)
                return false;
            const QModelIndex current = sidebar->currentIndex();
            sidebarSeen = u"current row %1 of %2, the folder shown %3"_s.arg(
                QString::number(current.row()), QString::number(sidebar->model()->rowCount()),
                dialog->directory().path());
            return current.row() == down
                   && QUrl::fromLocalFile(dialog->directory().absolutePath())
                          == current.data(Qt::UserRole + 1).toUrl().adjusted(QUrl::StripTrailingSlash);
        });
    }
    for (auto button :
         {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_A})
        steps.emplace_back(pressInDialog(button, &pressed));
    steps.emplace_back([] { return !QApplication::activeModalWidget(); });
    DialogScript script(steps);
    run(script);
    QCOMPARE(pressed, presses);
    QFile saved(m_folders->filePath(place + u"/UserSettingsCode"_s));
    QVERIFY2(saved.open(QIODevice::ReadOnly), qPrintable(u"not saved there; "_s + sidebarSeen));
    QCOMPARE(saved.readAll(), padbinder::bindFileContent());
}

// An open list inside the save dialog (the file types) takes B as the
// keyboard's Escape: the list closes, the dialog stays.
void GamepadTest::bInAListOfTheSaveDialogClosesTheList()
{
    bool dialogStayed = false;
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            auto *types = dialog->findChild<QWidget *>(u"fileTypeCombo"_s);
            types->setFocus(Qt::TabFocusReason);
            return QApplication::focusWidget() == types;
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        [&] { return QApplication::activePopupWidget() != nullptr; },
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_B), true; },
        [&] {
            if (QApplication::activePopupWidget())
                return false;
            dialogStayed = DialogScript::dialogUp<QFileDialog>();
            return true;
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QVERIFY2(dialogStayed, "B closed the whole dialog, not the list");
}

void GamepadTest::saveOverAFileAnsweredByThePad()
{
    const QString target = m_folders->filePath(u"UserSettingsCode"_s);
    const auto writeOld = [&] {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
    };
    const auto readTarget = [&] {
        QFile file(target);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    // B answers the replace question as Escape does: No, and the dialog
    // stays; B again cancels it.
    writeOld();
    DialogScript declined{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_B),
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(declined);
    QCOMPARE(readTarget(), QByteArray("old"));
    // No window manager hands the activation back here: the program does.
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));

    // Left moves from No (the default) to Yes, and A presses it.
    bool yesFocused = false;
    DialogScript replaced{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
        [&] {
            auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            yesFocused =
                question
                && QApplication::focusWidget() == static_cast<QWidget *>(question->button(QMessageBox::Yes));
            return yesFocused;
        },
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_A),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(replaced);
    QVERIFY(yesFocused);
    QCOMPARE(readTarget(), padbinder::bindFileContent());
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
}

void GamepadTest::reportOfAFailedSaveAnsweredByThePad()
{
    // A pipe stands where the file would go: the save asks whether to
    // replace it, then refuses to (only a regular file is ever saved over),
    // and the report comes up. Each is answered by the pad, and the window
    // is active again after the last.
    const QString target = m_folders->filePath(u"UserSettingsCode"_s);
    QFile::remove(target);
    QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    const auto removePipe = qScopeGuard([&] { QFile::remove(target); });
    bool reportUp = false;
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_A),
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_DPAD_LEFT), // to Yes
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_A),
        [&] {
            auto *report = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            reportUp = report && report->icon() == QMessageBox::Critical;
            return reportUp;
        },
        tapIn<QMessageBox>(SDL_CONTROLLER_BUTTON_A), // OK
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QVERIFY(reportUp);
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
}

void GamepadTest::twoStartsInOnePumpOpenOneDialog()
{
    // Two presses read before the event loop turns: the second must not
    // open a second dialog inside the first one's loop.
    int dialogsSeen = 0;
    DialogScript script{
        [&] {
            tap(*m_pad, SDL_CONTROLLER_BUTTON_START);
            tap(*m_pad, SDL_CONTROLLER_BUTTON_START);
            return true;
        },
        [&] {
            const auto dialogs = QApplication::topLevelWidgets();
            dialogsSeen = int(std::count_if(dialogs.begin(), dialogs.end(), [](QWidget *widget) {
                return qobject_cast<QFileDialog *>(widget) && widget->isVisible();
            }));
            return dialogsSeen > 0;
        },
        // Start again while the dialog is open does nothing either; B then
        // closes the one dialog there is.
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_START),
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(dialogsSeen, 1);
    QVERIFY(QTest::qWaitForWindowActive(m_window->get()));
}

namespace {

// Whether the save dialog up now is Qt's own, drawn with widgets, rather
// than a desktop's native one behind a hidden QFileDialog.
bool qtsOwnDialogIsUp()
{
    auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    auto *name = dialog ? dialog->findChild<QLineEdit *>(u"fileNameEdit"_s) : nullptr;
    return name && name->isVisible() && !dialog->testAttribute(Qt::WA_DontShowOnScreen);
}

} // namespace

void GamepadTest::padStartedSaveGetsQtsOwnDialog()
{
    // A desktop's own dialog (GTK's, a portal's) is out of reach of Qt's key
    // events: a save the pad starts gets Qt's, whatever the platform theme
    // offers; the keyboard's keeps the desktop's. Offscreen the theme offers
    // none, and the choice itself is what is seen; run with GTK's theme on
    // a display (PADBINDER_NATIVE_DIALOG=1), both dialogs are.
    const bool before = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, false);
    const auto restore =
        qScopeGuard([before] { QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, before); });

    bool qtsOwnByPad = false;
    DialogScript byPad{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            qtsOwnByPad = QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs) && qtsOwnDialogIsUp();
            return DialogScript::dialogUp<QFileDialog>();
        },
        tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
        [] { return !QApplication::activeModalWidget(); },
    };
    run(byPad);
    QVERIFY(qtsOwnByPad);
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));

    bool qtsOwnByKeyboard = true;
    bool nativeAllowed = false;
    QTimer::singleShot(0, this, [&] {
        (*m_window)->BevelButton1()->click(); // as the mouse and Ctrl+S do
    });
    DialogScript byKeyboard{
        [&] {
            nativeAllowed = !QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs);
            qtsOwnByKeyboard = qtsOwnDialogIsUp();
            return DialogScript::dialogUp<QFileDialog>();
        },
        [] { return QApplication::activeModalWidget()->close(), true; },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(byKeyboard);
    QVERIFY(nativeAllowed);
    if (qEnvironmentVariableIntValue("PADBINDER_NATIVE_DIALOG") == 1)
        QVERIFY2(!qtsOwnByKeyboard, "the keyboard's save dialog is not the desktop's");
}

void GamepadTest::inactiveApplicationIgnoresThePad()
{
    // Another program's window takes the focus: the platform says the
    // application is inactive, and the pad is not read.
    m_support->pads()->setApplicationState(Qt::ApplicationInactive);
    QCOMPARE(m_support->pads()->pumpInterval(), 0); // no wakeups for the pad
    // Back, held on the way out, is let go with everything else.
    m_pad->button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);

    // Back: what the pad did meanwhile was meant for the other program and
    // is not replayed; the reading on activation happens at once.
    m_support->pads()->setApplicationState(Qt::ApplicationActive);
    QCOMPARE(m_support->pads()->pumpInterval(), framework::PumpState::kFrameIntervalMs);
    QCoreApplication::processEvents();
    QCOMPARE(focusedName(), u"PopupMenu5"_s);
    set(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QCOMPARE(focusedName(), u"PopupMenu6"_s);
}

void GamepadTest::backHeldWhenTheApplicationWentInactiveIsLetGo()
{
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, true);
    m_support->pads()->setApplicationState(Qt::ApplicationInactive);
    m_support->pads()->setApplicationState(Qt::ApplicationActive);
    // X alone does nothing in the window; with Back still counted as held
    // it would find X's drop-down.
    tap(*m_pad, SDL_CONTROLLER_BUTTON_X);
    QCOMPARE(focusedName(), u"PopupMenu5"_s);
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, false);
}

void GamepadTest::padsComeAndGoMidTask()
{
    // A second pad plugged in mid-task works beside the first.
    auto second = std::make_unique<VirtualPad>();
    QVERIFY(second->plugged());
    QTRY_COMPARE(m_support->pads()->padCount(), 2);
    tap(*second, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QCOMPARE(focusedName(), u"PopupMenu6"_s);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QCOMPARE(focusedName(), u"PopupMenu9"_s);

    // Back held on one pad and a control pressed on the other finds it.
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, true);
    tap(*second, SDL_CONTROLLER_BUTTON_Y);
    set(*m_pad, SDL_CONTROLLER_BUTTON_BACK, false);
    QCOMPARE(focusedName(), u"PopupMenu8"_s);

    // Pulled while holding Back: nothing stays held.
    set(*second, SDL_CONTROLLER_BUTTON_BACK, true);
    second.reset();
    QTRY_COMPARE(m_support->pads()->padCount(), 1);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_X); // X alone finds nothing now
    QCOMPARE(focusedName(), u"PopupMenu8"_s);
    QCOMPARE(popup(u"PopupMenu8"_s)->currentIndex(), 0);
}

void GamepadTest::padPulledWhileAListIsOpen()
{
    auto pad = std::make_unique<VirtualPad>();
    QTRY_COMPARE(m_support->pads()->padCount(), 2);
    auto *navigator = m_support->findChild<framework::GamepadNavigator *>();
    QVERIFY(navigator);
    framework::PopupMenu *menu = popup(u"PopupMenu5"_s);
    tap(*pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    set(*pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    QTRY_VERIFY_WITH_TIMEOUT(menu->view()->currentIndex().row() >= 3, 3000); // repeating
    QVERIFY(navigator->repeating());
    pad.reset(); // pulled with the direction held: the repeat ends with it
    QTRY_COMPARE(m_support->pads()->padCount(), 1);
    QVERIFY(!navigator->repeating());
    QVERIFY(QApplication::activePopupWidget()); // the list stays as it was
    QCOMPARE(menu->currentIndex(), 0);
    // The other pad carries on.
    tap(*m_pad, SDL_CONTROLLER_BUTTON_B);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    QCOMPARE(menu->currentIndex(), 0);
}

void GamepadTest::bumpersMoveBetweenTheFileDialogsParts()
{
    // From the file name field through every part of the dialog and round:
    // RB lands where Tab would, LB where Shift+Tab would, part by part.
    const auto walk = [&](const std::function<void()> &step) {
        QStringList parts;
        DialogScript script{
            [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
            [&] { return DialogScript::dialogUp<QFileDialog>() && focusedName() == u"fileNameEdit"_s; },
            [&] {
                step();
                parts << focusedName();
                return parts.size() == 12; // more than the dialog has parts
            },
            tapIn<QFileDialog>(SDL_CONTROLLER_BUTTON_B),
            [] { return !QApplication::activeModalWidget(); },
        };
        run(script);
        return parts;
    };
    // The keyboard's key, pressed where the focus is and let Qt deliver.
    const auto keyboard = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        return [key, modifiers] {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCoreApplication::processEvents();
        };
    };
    const auto bumper = [this](SDL_GameControllerButton button) {
        return [this, button] {
            tap(*m_pad, button);
            QCoreApplication::processEvents();
        };
    };
    const QStringList byTab = walk(keyboard(Qt::Key_Tab, Qt::NoModifier));
    QVERIFY2(byTab.size() == 12 && byTab.constFirst() != u"fileNameEdit"_s, qPrintable(byTab.join(u", "_s)));
    QCOMPARE(walk(bumper(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)), byTab);
    const QStringList byBacktab = walk(keyboard(Qt::Key_Backtab, Qt::ShiftModifier));
    QVERIFY2(byBacktab != byTab, qPrintable(byTab.join(u", "_s)));
    QCOMPARE(walk(bumper(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)), byBacktab);
}

namespace {

// What a screen reader is told follows from two things Qt does: a focus
// change (with its reason, which decides whether it is announced as a
// keyboard move) and a drop-down's new text (PopupMenu reports it as text
// inserted). Offscreen there is no accessibility bridge to listen to, so
// these are recorded where they start, as "focus: object (reason)" and
// "text: object: value".
class WhatIsHeard : public QObject
{
public:
    explicit WhatIsHeard(QWidget *window)
    {
        QCoreApplication::instance()->installEventFilter(this);
        for (auto *menu : window->findChildren<framework::PopupMenu *>())
            connect(menu, &QComboBox::currentTextChanged, this, [this, menu](const QString &text) {
                m_heard.append(u"text: %1: %2"_s.arg(menu->objectName(), text));
            });
    }
    const QStringList &heard() const { return m_heard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && qobject_cast<framework::PopupMenu *>(watched))
            m_heard.append(u"focus: %1 (reason %2)"_s.arg(watched->objectName())
                               .arg(int(static_cast<QFocusEvent *>(event)->reason())));
        return false;
    }

private:
    QStringList m_heard;
};

} // namespace

void GamepadTest::screenReadersHearThePadAsTheKeyboard()
{
    QWidget *window = m_window->get();

    // A move to the next drop-down, then a pick of its second entry.
    auto pad = std::make_unique<WhatIsHeard>(window);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    const QStringList byPad = pad->heard();
    pad.reset();

    popup(u"PopupMenu6"_s)->setCurrentIndex(0);
    popup(u"PopupMenu5"_s)->setFocus(Qt::TabFocusReason);
    const WhatIsHeard keyboard(window);
    QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTest::keyClick(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QVERIFY2(byPad.contains(u"focus: PopupMenu6 (reason %1)"_s.arg(int(Qt::TabFocusReason))),
             qPrintable(byPad.join(u", "_s)));
    QVERIFY2(byPad.contains(u"text: PopupMenu6: %1"_s.arg(popup(u"PopupMenu6"_s)->itemText(1))),
             qPrintable(byPad.join(u", "_s)));
    QCOMPARE(byPad, keyboard.heard());
}

QTEST_MAIN(GamepadTest)
#include "tst_gamepad.moc"
