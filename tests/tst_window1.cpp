// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The binding editor as a user sees it: the window, the 29 controls where the
// form puts them, the action lists, the tab order, and that a pick stays in
// its own drop-down.
#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/controls/BevelButton.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/Label.h"
#include "framework/controls/PopupMenu.h"
#include "window/ActionList.h"
#include "window/Window1.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QTest>

using namespace Qt::StringLiterals;
using framework::BevelButton;
using framework::Label;
using framework::PopupMenu;

// All cases share one window, opened before the first and closed after the last. They can run in
// any order because init puts the drop-downs back to their blank entry each time.
class Window1Test : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void initTestCase();
    void cleanupTestCase();

    void windowFrameAndContentArea();
    void controlPairsStandWhereTheFormPutsThem_data();
    void controlPairsStandWhereTheFormPutsThem();
    void submitButton();
    void everyDropDownOffersTheActionList();
    void tabMovesThroughTheDropDownsInTabIndexOrder();
    void accessorsReturnTheControlsAddedUnderTheirNames();
    void accessorOfAMissingOrWrongKindControlThrows();
    void pickingAnEntryChangesOnlyThatDropDown();
    void assistiveTechnologyPicksAnEntry_data();
    void assistiveTechnologyPicksAnEntry();

private:
    // Set by initTestCase and used by every case. As a QPointer it does not own the window and
    // turns null if the window is destroyed.
    QPointer<padbinder::Window1> m_window;
};

// QTest runs this once, before the first init, which relies on m_window being set. If a check here
// fails, the cases are not run.
void Window1Test::initTestCase()
{
    m_window = padbinder::instance::Window1();
    QVERIFY(m_window);
    // Showing a window is asynchronous on many platforms, so the cases wait until it is really on
    // screen before they test visibility, focus and open lists.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

// Every case starts with every drop-down blank and no list open, whatever
// the one before it did or where it stopped.
void Window1Test::init()
{
    // An open list is closed before the indexes are reset, so that no case starts with a popup
    // still taking the keyboard and mouse input.
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    // Index 0 is the blank entry that precedes the actions.
    for (PopupMenu *popup : m_window->contentArea().findChildren<PopupMenu *>())
        popup->setCurrentIndex(0);
}

void Window1Test::cleanupTestCase()
{
    framework::Window::closeAll();
    padbinder::FinalRelease();
}

void Window1Test::windowFrameAndContentArea()
{
    QCOMPARE(m_window->windowTitle(), u"Created By Pemberwick"_s);
    QVERIFY(m_window->isVisible());

    framework::ContentArea &content = m_window->contentArea();
    QCOMPARE(content.size(), QSize(439, 505));
    // Below the menu bar, which stays visible.
    QVERIFY(m_window->menuBar()->isVisible());
    // The content area's top edge equals the menu bar's height, so the two meet without gap or
    // overlap, whatever height the style gives the bar.
    QCOMPARE(content.y(), m_window->menuBar()->height());
    QCOMPARE(content.backColor(), std::optional<QColor>(Qt::black));

    // Fixed size, a close button, no maximise or minimise.
    QCOMPARE(m_window->minimumSize(), m_window->maximumSize());
    // Equal minimum and maximum sizes already rule out resizing; the flags are checked separately
    // because they decide which title bar buttons are asked for.
    const Qt::WindowFlags flags = m_window->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
}

void Window1Test::controlPairsStandWhereTheFormPutsThem_data()
{
    // The expected values are written out here instead of being read from kControlPairs, so an
    // accidental change in that table makes a row fail. Captions and drop-downs do not keep one
    // distance: Label4 covers 44 to 67 and its drop-down starts at 67, while Label5 covers 0 to 23
    // and its drop-down starts at 21.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QPoint>("popup");

    QTest::newRow("Right Trigger") << 4 << u"Right Trigger"_s << QRect(265, 44, 86, 23) << QPoint(265, 67);
    QTest::newRow("A") << 5 << u"A"_s << QRect(40, 0, 20, 23) << QPoint(10, 21);
    QTest::newRow("B") << 6 << u"B"_s << QRect(127, 0, 20, 23) << QPoint(95, 21);
    QTest::newRow("X") << 7 << u"X"_s << QRect(40, 44, 20, 23) << QPoint(10, 67);
    QTest::newRow("Y") << 8 << u"Y"_s << QRect(127, 44, 20, 23) << QPoint(95, 67);
    QTest::newRow("Left Bumper") << 9 << u"Left Bumper"_s << QRect(180, 0, 80, 23) << QPoint(180, 21);
    QTest::newRow("Right Bumper") << 10 << u"Right Bumper"_s << QRect(265, 0, 86, 23) << QPoint(265, 21);
    QTest::newRow("Left Trigger") << 11 << u"Left Trigger"_s << QRect(180, 44, 80, 23) << QPoint(180, 67);
    QTest::newRow("Dpad Up") << 12 << u"Dpad Up"_s << QRect(272, 338, 58, 23) << QPoint(265, 361);
    QTest::newRow("Dpad Down") << 13 << u"Dpad Down"_s << QRect(355, 338, 74, 23) << QPoint(349, 361);
    QTest::newRow("Dpad Left") << 14 << u"Dpad Left"_s << QRect(272, 384, 65, 23) << QPoint(265, 407);
    QTest::newRow("Dpad Right") << 15 << u"Dpad Right"_s << QRect(355, 384, 74, 23) << QPoint(350, 407);
    QTest::newRow("Left Stick") << 16 << u"Left Stick"_s << QRect(358, 0, 65, 23) << QPoint(350, 21);
    QTest::newRow("Right Stick") << 17 << u"Right Stick"_s << QRect(356, 44, 74, 23) << QPoint(350, 67);
}

void Window1Test::controlPairsStandWhereTheFormPutsThem()
{
    QFETCH(int, number);
    QFETCH(QString, caption);
    QFETCH(QRect, label);
    QFETCH(QPoint, popup);

    // The row's number makes both names, so 4 looks up Label4 and PopupMenu4. A missing control or
    // one of the wrong kind throws, so the pointers need no null check.
    const auto *l = m_window->control<Label>(u"Label%1"_s.arg(number));
    const auto *d = m_window->control<PopupMenu>(u"PopupMenu%1"_s.arg(number));
    QCOMPARE(l->text(), caption);
    QCOMPARE(l->geometry(), label);
    // All drop-downs share the size 80 by 23, which is why the rows hold only their top left
    // corner.
    QCOMPARE(d->geometry(), QRect(popup, QSize(80, 23)));
    QVERIFY(l->isVisible() && d->isVisible() && l->isEnabled() && d->isEnabled());

    // White caption in the system font, plain; not selectable.
    QCOMPARE(l->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The application's font for this widget is the reference, so the check holds on any platform
    // and does not name a font.
    QCOMPARE(l->font(), QApplication::font(l));
    QVERIFY(!l->font().bold() && !l->font().italic() && !l->font().underline());
    QCOMPARE(l->textInteractionFlags(), Qt::NoTextInteraction);
    QCOMPARE(d->font(), QApplication::font(d));

    // A screen reader names the drop-down by its caption.
    QCOMPARE(d->accessibleName(), caption);
    // The buddy link ties the caption to its own drop-down, a relation that matching positions
    // alone would not prove.
    QCOMPARE(l->buddy(), d);
}

void Window1Test::submitButton()
{
    const BevelButton *button = m_window->BevelButton1();
    QCOMPARE(button->text(), u"Submit"_s);
    QCOMPARE(button->geometry(), QRect(223, 471, 206, 22));
    QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::black));
    // Without a focus policy the button is no tab stop, which the tab order case depends on when
    // it expects to get from the last drop-down straight back to the first.
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QVERIFY(button->isVisible() && button->isEnabled());
}

void Window1Test::everyDropDownOffersTheActionList()
{
    const QList<PopupMenu *> popups = m_window->contentArea().findChildren<PopupMenu *>();
    QCOMPARE(popups.size(), 14);
    for (const PopupMenu *popup : popups) {
        // The 47 actions and the blank entry make 48. The list text ends with two carriage
        // returns, and this count also proves that the second of them adds no empty entry at the
        // end.
        QCOMPARE(popup->count(), 48);
        QCOMPARE(popup->currentIndex(), 0);
        QCOMPARE(popup->itemText(0), QString());
        // Action i stands at entry i + 1 because of the blank entry: kActions[15], "Spawn a tank",
        // is entry 16.
        for (int i = 0; i < 47; ++i)
            QCOMPARE(popup->itemText(i + 1), QLatin1StringView(padbinder::kActions[size_t(i)]));
    }
    // Two literal entries check the table itself, since the loop above would agree with any text
    // kActions held.
    QCOMPARE(popups.first()->itemText(16), u"Spawn a tank"_s);
    QCOMPARE(popups.first()->itemText(47), u"Force witch spawn"_s);
}

// Follows Qt's focus chain instead of sending Tab keys, so the result does not depend on the
// window being active. Starting at PopupMenu4, it notes a name and moves on to the next tab stop,
// fourteen times.
void Window1Test::tabMovesThroughTheDropDownsInTabIndexOrder()
{
    QWidget *widget = m_window->PopupMenu4();
    QStringList order;
    for (int i = 0; i < 14; ++i) {
        order.append(widget->objectName());
        // The chain also links labels, the button and inner widgets, so those that are hidden or
        // do not take focus by Tab are passed over. It is a ring, and the search ends at the
        // starting drop-down at the latest.
        do {
            widget = widget->nextInFocusChain();
        } while (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisible());
    }
    QStringList expected;
    // Numbers 4 to 17 are also the tab order, as popupTabIndex in kControlPairs rises with the
    // number, from 6 to 32.
    for (int n = 4; n <= 17; ++n)
        expected.append(u"PopupMenu%1"_s.arg(n));
    QCOMPARE(order, expected);
    QCOMPARE(widget, m_window->PopupMenu4()); // and round again, past the button
}

void Window1Test::accessorsReturnTheControlsAddedUnderTheirNames()
{
    // The control the window added under that name, not another of its kind.
    auto *added =
        m_window->contentArea().findChild<PopupMenu *>(u"PopupMenu13"_s, Qt::FindDirectChildrenOnly);
    QVERIFY(added);
    QCOMPARE(m_window->PopupMenu13(), added);
    // Guards against an accessor that returns a neighbour of the same kind, which a check of the
    // type alone would let through.
    QVERIFY(m_window->PopupMenu12() != added);
    QCOMPARE(m_window->Label17()->text(), u"Right Stick"_s);
    QCOMPARE(m_window->PopupMenu4()->geometry().topLeft(), QPoint(265, 67));
    // Fourteen captions, fourteen drop-downs and the button make 29. Only direct children are
    // counted, because widgets nested inside a control would raise the number.
    QCOMPARE(m_window->contentArea().findChildren<QWidget *>(Qt::FindDirectChildrenOnly).size(), 29);
}

void Window1Test::accessorOfAMissingOrWrongKindControlThrows()
{
    // Numbering starts at 4, so Label3 does not exist. PopupMenu4 does exist but is no Label; both
    // lookups must fail with the same exception and not return null.
    QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, m_window->control<Label>(u"Label3"_s));
    QVERIFY_THROWS_EXCEPTION(framework::NilObjectException, m_window->control<Label>(u"PopupMenu4"_s));
}

void Window1Test::pickingAnEntryChangesOnlyThatDropDown()
{
    PopupMenu *picked = m_window->PopupMenu9();
    picked->setFocus();
    // From the blank entry that init selected, the first key press goes to "Jump" at index 1 and
    // the second to "Reload" at index 2.
    QTest::keyClick(picked, Qt::Key_Down);
    QTest::keyClick(picked, Qt::Key_Down);
    QCOMPARE(picked->currentText(), u"Reload"_s);

    for (PopupMenu *other : m_window->contentArea().findChildren<PopupMenu *>()) {
        if (other != picked)
            QCOMPARE(other->currentIndex(), 0);
    }
    QCOMPARE(m_window->Label9()->text(), u"Left Bumper"_s);
}

void Window1Test::assistiveTechnologyPicksAnEntry_data()
{
    // With the list closed, selecting an entry is enough to pick it, so that row has no action.
    // With the list open, the selection has to be confirmed by Press.
    QTest::addColumn<bool>("listOpen");
    QTest::addColumn<QString>("action"); // run after selecting; empty: none

    QTest::newRow("selected in the closed list") << false << QString();
    QTest::newRow("selected in the open list, then Press")
        << true << QAccessibleActionInterface::pressAction();
}

// Drives the drop-down through its accessibility interface and its list's selection model, as
// assistive technology would, with no key or mouse events. Both rows must end in the same state:
// entry 3 picked, its text exposed and the list closed.
void Window1Test::assistiveTechnologyPicksAnEntry()
{
    QFETCH(bool, listOpen);
    QFETCH(QString, action);

    PopupMenu *popup = m_window->PopupMenu11();
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(popup);
    QVERIFY(accessible && accessible->actionInterface());
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), m_window->Label11()->text()); // its caption
    QCOMPARE(accessible->childCount(), 1);
    // The one accessible child has to be the list view, the same object whose selection is changed
    // below.
    QCOMPARE(accessible->child(0)->object(), popup->view());

    if (listOpen) {
        accessible->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        // The list may take a few event loop turns to appear, so this polls and does not check
        // just once.
        QTRY_VERIFY(popup->view()->isVisible());
        QVERIFY(accessible->state().expanded);
    }
    // What an entry's own "Toggle" action does: select it in the list.
    popup->view()->selectionModel()->select(popup->model()->index(3, 0), QItemSelectionModel::ClearAndSelect);
    // Entry 3 is selected by now, yet the current index must stay at 0 until Press confirms it.
    if (listOpen)
        QCOMPARE(popup->currentIndex(), 0); // a selection in the open list only highlights
    if (!action.isEmpty())
        accessible->actionInterface()->doAction(action);

    // Index 3 is "Use", the third action after the blank entry.
    QCOMPARE(popup->currentIndex(), 3);
    QCOMPARE(accessible->text(QAccessible::Value), popup->itemText(3));
    // Screen readers read the value as the drop-down's text, all selected.
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->text(0, text->characterCount()), popup->itemText(3));
    // Starting from -1, a selection call that reported nothing would fail the comparison and not
    // pass as a valid range.
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    // The end offset is exclusive, so "Use" gives the pair 0 and 3. The size is cast to int to
    // match the type of the offsets.
    QCOMPARE(std::pair(start, end), std::pair(0, int(popup->itemText(3).size())));
    // After Press the list may close with a delay, so this polls as well; in the closed row it
    // holds at once.
    QTRY_VERIFY(!popup->view()->isVisible());
}

QTEST_MAIN(Window1Test)
#include "tst_window1.moc"
