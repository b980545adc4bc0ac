// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The menu bar: its tree, how the window shows it, Quit, and the Edit items'
// automatic enabling and default handling.
#include "FailCreation.h"
#include "ReportRecorder.h"

#include "OpenWindow.h"

#include "app/MenuBar1.h"
#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/PopupMenu.h"
#include "framework/menus/MenuBarView.h"
#include "framework/menus/QuitMenuItem.h"
#include "window/Window1.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using framework::MenuItem;

namespace {

// Checks the program's menu bar in two forms: the tree of framework::MenuItem objects that
// padbinder::instance::MenuBar1() hands out, and the QMenuBar with QActions that a window shows
// for it. The _data functions list the expected items, and QtTest runs the matching test once for
// each row. findAction() ties the two forms together, because an action carries its item's Name as
// objectName. Later tests act through these QActions, to quit the program or to edit a text field.
// The tree is one shared object, so cleanup() has to run between tests.
QAction *findAction(QWidget *window, const QString &name)
{
    return window->findChild<QAction *>(name);
}

} // namespace

class MenuBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void treeFollowsTheForm_data();
    void treeFollowsTheForm();
    void windowShowsTheTree_data();
    void windowShowsTheTree();
    void windowAccessorsReturnTheirItems();
    void accessorWithoutMenuBarThrows();
    void quitEndsTheProgram_data();
    void quitEndsTheProgram();
    void editItemsAreDisabledWithoutATextField();
    void editItemsWorkOnAFocusedTextField();
    void failedConstructionKeepsNoInstance();
};

// QtTest calls this after each test function and each data row, also when a failed check has
// returned early. By then the test's local windows are gone, and the shared instances remain to be
// released.
void MenuBarTest::cleanup()
{
    padbinder::FinalRelease();
}

// An empty parent stands for the bar itself, and position counts from 0 among the parent's
// children. The shortcut column tells two cases apart: QString() expects a shortcut that is set
// but empty, as for the menus and Delete, while "unset" expects none at all, as for the
// separators.
void MenuBarTest::treeFollowsTheForm_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shortcut"); // "unset" for none set at all

    QTest::newRow("File menu") << QString() << 0 << u"FileMenu"_s << false << u"&File"_s << QString();
    QTest::newRow("Quit") << u"FileMenu"_s << 0 << u"FileQuit"_s << true << u"&Quit"_s << u"Cmd+Q"_s;
    QTest::newRow("Edit menu") << QString() << 1 << u"EditMenu"_s << false << u"&Edit"_s << QString();
    QTest::newRow("Undo") << u"EditMenu"_s << 0 << u"EditUndo"_s << false << u"&Undo"_s << u"Cmd+Z"_s;
    QTest::newRow("first separator") << u"EditMenu"_s << 1 << u"UntitledMenu1"_s << false << u"-"_s
                                     << u"unset"_s;
    QTest::newRow("Cut") << u"EditMenu"_s << 2 << u"EditCut"_s << false << u"Cu&t"_s << u"Cmd+X"_s;
    QTest::newRow("Copy") << u"EditMenu"_s << 3 << u"EditCopy"_s << false << u"&Copy"_s << u"Cmd+C"_s;
    QTest::newRow("Paste") << u"EditMenu"_s << 4 << u"EditPaste"_s << false << u"&Paste"_s << u"Cmd+V"_s;
    QTest::newRow("Delete") << u"EditMenu"_s << 5 << u"EditClear"_s << false << u"&Delete"_s << QString();
    QTest::newRow("second separator")
        << u"EditMenu"_s << 6 << u"UntitledMenu0"_s << false << u"-"_s << u"unset"_s;
    QTest::newRow("Select All") << u"EditMenu"_s << 7 << u"EditSelectAll"_s << false << u"Select &All"_s
                                << u"Cmd+A"_s;
}

void MenuBarTest::treeFollowsTheForm()
{
    QFETCH(QString, parent);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(bool, quits);
    QFETCH(QString, text);
    QFETCH(QString, shortcut);

    const std::shared_ptr<padbinder::MenuBar1> bar = padbinder::instance::MenuBar1();
    // The rows name 11 items: 2 menus, with 1 and 8 items in them. These counts catch an extra
    // item, which the row checks would pass over.
    QCOMPARE(bar->children().size(), 2u);
    QCOMPARE(bar->Child(u"FileMenu"_s)->children().size(), 1u);
    QCOMPARE(bar->Child(u"EditMenu"_s)->children().size(), 8u);

    const MenuItem &menu = parent.isEmpty() ? *bar : *bar->Child(parent);
    const std::shared_ptr<MenuItem> item = menu.children().at(size_t(position));
    QCOMPARE(item->Name, name);
    QCOMPARE(item->Text, text);
    QVERIFY(item->AutoEnable);
    QCOMPARE(dynamic_cast<framework::QuitMenuItem *>(item.get()) != nullptr, quits);
    if (shortcut == u"unset"_s)
        QVERIFY(!item->KeyboardShortcut.has_value());
    else
        QCOMPARE(item->KeyboardShortcut, std::optional<QString>(shortcut));
    // Both sides are shared pointers, so the search by name from the bar must reach this very
    // object, however deep it lies.
    QCOMPARE(bar->_Lookup(name), item);
}

void MenuBarTest::windowShowsTheTree_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("keys");

    QTest::newRow("Quit") << u"FileQuit"_s << u"&Quit"_s << QKeySequence(Qt::CTRL | Qt::Key_Q);
    QTest::newRow("Undo") << u"EditUndo"_s << u"&Undo"_s << QKeySequence(Qt::CTRL | Qt::Key_Z);
    QTest::newRow("Cut") << u"EditCut"_s << u"Cu&t"_s << QKeySequence(Qt::CTRL | Qt::Key_X);
    QTest::newRow("Copy") << u"EditCopy"_s << u"&Copy"_s << QKeySequence(Qt::CTRL | Qt::Key_C);
    QTest::newRow("Paste") << u"EditPaste"_s << u"&Paste"_s << QKeySequence(Qt::CTRL | Qt::Key_V);
    QTest::newRow("Delete") << u"EditClear"_s << u"&Delete"_s << QKeySequence();
    QTest::newRow("Select All") << u"EditSelectAll"_s << u"Select &All"_s
                                << QKeySequence(Qt::CTRL | Qt::Key_A);
}

void MenuBarTest::windowShowsTheTree()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, keys);

    const OpenWindow window;
    QMenuBar *bar = window->menuBar();
    const QList<QAction *> menus = bar->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus.at(0)->text(), u"&File"_s);
    QCOMPARE(menus.at(1)->text(), u"&Edit"_s);
    QStringList editLayout;
    for (QAction *action : menus.at(1)->menu()->actions())
        editLayout.append(action->isSeparator() ? u"-"_s : action->objectName());
    QCOMPARE(editLayout, QStringList({u"EditUndo"_s, u"-"_s, u"EditCut"_s, u"EditCopy"_s, u"EditPaste"_s,
                                      u"EditClear"_s, u"-"_s, u"EditSelectAll"_s}));

    QAction *action = findAction(window.get(), name);
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), keys);
    // A new QAction has TextHeuristicRole, with which Qt may move an item on macOS because of its
    // text. NoRole must therefore have been set for each of the other items.
    QCOMPARE(action->menuRole(), name == u"FileQuit"_s ? QAction::QuitRole : QAction::NoRole);
}

void MenuBarTest::windowAccessorsReturnTheirItems()
{
    const OpenWindow window;
    const auto bar = padbinder::instance::MenuBar1();
    const auto &edit = bar->Child(u"EditMenu"_s)->children();
    // Both separators have the text "-", so comparing text could not tell them apart. The pointers
    // are compared with positions 1 and 6 instead.
    QCOMPARE(window->UntitledMenu1(), edit.at(1));
    QCOMPARE(window->UntitledMenu0(), edit.at(6));
    QCOMPARE(window->EditSelectAll(), edit.at(7));
    QCOMPARE(window->FileQuit(), bar->Child(u"FileMenu"_s)->Child(u"FileQuit"_s));
    QCOMPARE(window->FileMenu()->Text, u"&File"_s);
    QCOMPARE(window->EditMenu()->Text, u"&Edit"_s);
    QCOMPARE(window->EditUndo()->Text, u"&Undo"_s);
    QCOMPARE(window->EditCut()->Text, u"Cu&t"_s);
    QCOMPARE(window->EditCopy()->Text, u"&Copy"_s);
    QCOMPARE(window->EditPaste()->Text, u"&Paste"_s);
    QCOMPARE(window->EditClear()->Text, u"&Delete"_s);
    QCOMPARE(padbinder::instance::MenuBar1(), bar); // nothing built again
}

void MenuBarTest::accessorWithoutMenuBarThrows()
{
    // This window gets an empty Wiring and no menu bar, so the accessors have nothing to find and
    // must throw rather than return null.
    padbinder::Window1 window(padbinder::Window1::Wiring{});
    QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, window.EditCopy());
    QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, window.FileQuit());
}

void MenuBarTest::quitEndsTheProgram_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("Ctrl+Q") << true;
    QTest::newRow("File > Quit") << false;
}

void MenuBarTest::quitEndsTheProgram()
{
    QFETCH(bool, byKeyboard);

    ReportRecorder reports;
    bool asked = false;
    // MainRoutine() returns only when the program ends, so the steps are queued beforehand. The
    // zero timer fires once the event loop runs, when instance::Window1() can give the open
    // window.
    QTimer::singleShot(0, qApp, [&] {
        QPointer<padbinder::Window1> window = padbinder::instance::Window1();
        window->activateWindow();
        // In a lambda, a failed QVERIFY leaves just the lambda. Nothing quits the program then,
        // and the watchdog ends it with 7, which fails the check on MainRoutine().
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (byKeyboard)
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        else
            findAction(window, u"FileQuit"_s)->trigger();
        // Anything modal here would have been asking the user first.
        asked = QApplication::activeModalWidget() != nullptr;
    });
    QTimer watchdog;
    // Exit code 7 differs from the 0 of a normal quit. It also ends the nested loop of a dialog
    // shown with exec(), which would hold up the lambda before it sets asked.
    watchdog.callOnTimeout(qApp, [] { QCoreApplication::exit(7); });
    watchdog.start(5000);
    QCOMPARE(padbinder::MainRoutine("padbinder"), 0);
    QVERIFY(!asked);
    QCOMPARE(reports.count(), 0);
}

void MenuBarTest::editItemsAreDisabledWithoutATextField()
{
    const OpenWindow window;
    // Gives the focus to a control that is no text field. The refresh is then called directly, so
    // that the states read below belong to this focus.
    window->PopupMenu4()->setFocus();
    static_cast<framework::MenuBarView *>(window->menuBar())->refreshEnabled();
    for (const char *name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
        QVERIFY2(!findAction(window.get(), QString::fromLatin1(name))->isEnabled(), name);
    QVERIFY(findAction(window.get(), u"FileQuit"_s)->isEnabled());
}

void MenuBarTest::editItemsWorkOnAFocusedTextField()
{
    framework::Window window(u"Test.Editor"_s);
    window.setMenuBarModel(padbinder::instance::MenuBar1());
    auto *field = new QLineEdit(&window.contentArea());
    field->setText(u"bind UP"_s);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QTRY_COMPARE(window.focusWidget(), field);

    QAction *selectAll = findAction(&window, u"EditSelectAll"_s);
    QAction *copy = findAction(&window, u"EditCopy"_s);
    QVERIFY(selectAll->isEnabled());
    QVERIFY(!copy->isEnabled()); // nothing selected yet
    selectAll->trigger();
    QCOMPARE(field->selectedText(), u"bind UP"_s);

    static_cast<framework::MenuBarView *>(window.menuBar())->refreshEnabled();
    QVERIFY(copy->isEnabled());
    // Emptied first, so that text left by another program or test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    copy->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"bind UP"_s);

    // A read-only field keeps its selection, so Copy still has something to take, while Cut and
    // Paste would change the text.
    field->setReadOnly(true);
    static_cast<framework::MenuBarView *>(window.menuBar())->refreshEnabled();
    QVERIFY(!findAction(&window, u"EditCut"_s)->isEnabled());
    QVERIFY(!findAction(&window, u"EditPaste"_s)->isEnabled());
    QVERIFY(copy->isEnabled());
}

void MenuBarTest::failedConstructionKeepsNoInstance()
{
    {
        // The bar's tree includes a QuitMenuItem, so refusing that one type stops the building
        // partway. The refusal lasts until the block closes.
        FailCreation fail(typeid(framework::QuitMenuItem));
        QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, padbinder::instance::MenuBar1());
        // A half-built bar left here would be handed to the next caller.
        QCOMPARE(padbinder::instance::_implicitInstance, nullptr);
    }
    // A later request builds it afresh, whole.
    QCOMPARE(padbinder::instance::MenuBar1()->Child(u"EditMenu"_s)->children().size(), 8u);
}

QTEST_MAIN(MenuBarTest)
#include "tst_menubar.moc"
