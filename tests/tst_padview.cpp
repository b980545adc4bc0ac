// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// What a player sees, on a real X display: the focus wherever the pad or
// the keyboard puts it, held to WCAG 2.2's measure of a focus indicator
// (2.4.13: the pixels that change between a part's unfocused and focused
// states at a contrast of at least 3:1 cover at least the area of a 2 px
// thick perimeter of the part), taken from the screen before and after each
// move; and the legend that names the pad's buttons.
#include "DialogScript.h"
#include "PlayerFolders.h"
#include "PlayerWindow.h"
#include "VirtualPad.h"

#include "app/GamepadSupport.h"
#include "framework/controls/BevelButton.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/PopupMenu.h"
#include "framework/core/Platform.h"
#include "framework/gamepad/SdlGamepads.h"
#include "framework/runtime/Runtime.h"
#include "window/Window1.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <SDL2/SDL.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// WCAG's relative luminance of an sRGB colour, and the contrast of two.
double luminance(QRgb rgb)
{
    const auto linear = [](int channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrast(QRgb one, QRgb other)
{
    const double first = luminance(one);
    const double second = luminance(other);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// What the X server shows there: the screen as a player sees it.
QImage grabScreen(const QRect &rect)
{
    const QPixmap grab =
        QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
    QImage image = grab.toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(grab.devicePixelRatio());
    return image;
}

QRect onScreen(const QWidget *widget, QRect rect)
{
    return rect.translated(widget->mapToGlobal(QPoint(0, 0)));
}

QString describe(const QWidget *part)
{
    QString name = part->objectName();
    if (auto *button = qobject_cast<const QAbstractButton *>(part); button && name.isEmpty())
        name = button->text().remove(u'&');
    return u"%1 \"%2\""_s.arg(QString::fromLatin1(part->metaObject()->className()), name);
}

// One part measured: the pixels that changed at 3:1 or more, and how many
// a 2 px thick perimeter of the part covers.
struct Measure
{
    QString part;
    int changed = 0;
    int needed = 0;
    bool met() const { return needed > 0 && changed >= needed; }
    QString said() const
    {
        return u"%1: %2 pixels changed at 3:1, %3 needed"_s.arg(part).arg(changed).arg(needed);
    }
};

// In device pixels, as the screen is grabbed: a 2 px thickness in
// device-independent pixels.
int perimeterArea(QSize size, qreal ratio)
{
    const int width = qRound(size.width() * ratio);
    const int height = qRound(size.height() * ratio);
    const int thickness = qRound(2 * ratio);
    return width * height - std::max(0, width - 2 * thickness) * std::max(0, height - 2 * thickness);
}

int changedAtThreeToOne(const QImage &before, const QImage &after)
{
    if (before.size() != after.size())
        return 0;
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            changed += contrast(before.pixel(x, y), after.pixel(x, y)) >= 3.0;
    return changed;
}

// The screen around a part (its ring may lie outside it), in the same
// window.
QRect around(const QRect &part, const QWidget *window)
{
    return part.adjusted(-5, -5, 5, 5).intersected(onScreen(window, window->rect()));
}

// Where `region` lies in a grab of `frame` (both on screen, in
// device-independent pixels), in the grab's device pixels.
QRect within(const QRect &frame, const QRect &region, qreal ratio)
{
    const QRect offset = region.translated(-frame.topLeft());
    return {qRound(offset.x() * ratio), qRound(offset.y() * ratio), qRound(offset.width() * ratio),
            qRound(offset.height() * ratio)};
}

// Grabs `frame` until its `region` (the part and around it) differs from
// the same region of `before` (a grab of `frame`) as much as the measure
// asks, for at most 3 s: the indicator is painted by the event loop, after
// the move. What it saw last, when it never did.
Measure waitForIndicator(const QString &part, QSize size, const QRect &region, const QRect &frame,
                         const QImage &before)
{
    const qreal ratio = before.devicePixelRatio();
    const QRect inGrab = within(frame, region, ratio);
    const QImage was = before.copy(inGrab);
    Measure measure{part, 0, perimeterArea(size, ratio)};
    QElapsedTimer clock;
    clock.start();
    do {
        QTest::qWait(20);
        measure.changed = changedAtThreeToOne(was, grabScreen(frame).copy(inGrab));
    } while (!measure.met() && clock.elapsed() < 3000);
    return measure;
}

// The window as it is on screen now, every pending paint flushed.
QImage settledScreen(QWidget *window)
{
    window->repaint();
    return grabScreen(onScreen(window, window->rect()));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

QString focusedName()
{
    return focused() ? describe(focused()) : u"(none)"_s;
}

} // namespace

class PadViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void focusSeenAtTheFirstShowing();
    void focusSeenOnEveryDropDownByTheDpad();
    void focusSeenAfterTabAndAfterAClick();
    void focusSeenInAnOpenList();
    void focusSeenOnEveryPartOfTheSaveDialog();
    void focusSeenOnTheRowsOfTheSaveDialog();
    void focusSeenInTheQuestionAndTheReport();
    void legendNamesThePadsOwnButtons_data();
    void legendNamesThePadsOwnButtons();
    void legendSaysWhatThePadDoesInListsAndDialogs();
    void legendComesAndGoesWithThePads();

private:
    void tap(VirtualPad &pad, SDL_GameControllerButton button);
    framework::PopupMenu *popup(const QString &name) const;
    // Moves the focus and measures the part it lands on, from the screen
    // just before the move and after it.
    Measure moveAndMeasure(const std::function<void()> &move);
    // The same for the current row of a list that keeps the focus.
    Measure moveAndMeasureRow(QAbstractItemView *view, const std::function<void()> &move);
    // The part focused now (a dialog's first part), against the same screen
    // with the focus away from it, then given back by the program.
    Measure measureFocusedNow();
    void run(DialogScript &script);
    // Keeps a measure for the end of the case (or of a dialog's script,
    // where a failure cannot leave the modal loop).
    void keep(const Measure &measure) { m_measures.append(measure); }
    void verifyKept();

    std::unique_ptr<PlayerFolders> m_folders;
    PlayerWindow m_player;
    std::unique_ptr<VirtualPad> m_pad; // none in the legend's cases, until they plug one
    QList<Measure> m_measures;
};

void PadViewTest::initTestCase()
{
    m_folders = std::make_unique<PlayerFolders>();
    QVERIFY(m_folders->isValid());
    const QString failed = m_player.open();
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
}

void PadViewTest::cleanupTestCase()
{
    m_pad.reset();
    m_player.close();
    m_folders.reset();
}

void PadViewTest::init()
{
    m_measures.clear();
    while (QWidget *modal = QApplication::activeModalWidget()) {
        modal->close();
        QCoreApplication::processEvents();
    }
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    QDir::setCurrent(m_folders->path());
    QFileDialog().setDirectory(m_folders->path());
    m_player.window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&m_player.window()));
    if (!m_pad) {
        m_pad = std::make_unique<VirtualPad>();
        QVERIFY(m_pad->plugged());
        QTRY_COMPARE(m_player.pads().padCount(), 1);
    }
}

void PadViewTest::tap(VirtualPad &pad, SDL_GameControllerButton button)
{
    pad.button(button, true);
    m_player.pads().pump();
    pad.button(button, false);
    m_player.pads().pump();
}

framework::PopupMenu *PadViewTest::popup(const QString &name) const
{
    return m_player.window().findChild<framework::PopupMenu *>(name);
}

Measure PadViewTest::moveAndMeasure(const std::function<void()> &move)
{
    QWidget *window = QApplication::activeWindow();
    QWidget *from = focused();
    if (!window)
        return {u"(no active window)"_s};
    const QRect windowRect = onScreen(window, window->rect());
    const QImage before = settledScreen(window);
    move();
    if (!QTest::qWaitFor([&] { return focused() && focused() != from; }, 3000))
        return {u"(the focus stayed on %1)"_s.arg(focusedName())};
    QWidget *part = focused();
    const QRect region = around(onScreen(part, part->rect()), window);
    Measure measure = waitForIndicator(describe(part), part->size(), region, windowRect, before);
    // A list reached shows which of its rows is current, too.
    if (auto *view = qobject_cast<QAbstractItemView *>(part); view && view->currentIndex().isValid()) {
        const QRect row = view->visualRect(view->currentIndex());
        const QRect rowRegion = onScreen(view->viewport(), row).intersected(region);
        keep(waitForIndicator(u"its row \"%1\""_s.arg(view->currentIndex().data().toString()), row.size(),
                              rowRegion, windowRect, before));
    }
    return measure;
}

Measure PadViewTest::moveAndMeasureRow(QAbstractItemView *view, const std::function<void()> &move)
{
    QWidget *window = view->window();
    const QRect windowRect = onScreen(window, window->rect());
    const QModelIndex from = view->currentIndex();
    const QImage before = settledScreen(window);
    move();
    if (!QTest::qWaitFor([&] { return view->currentIndex().isValid() && view->currentIndex() != from; },
                         3000))
        return {u"(no other row became current in %1)"_s.arg(describe(view))};
    const QRect row = view->visualRect(view->currentIndex());
    const QRect region = onScreen(view->viewport(), row).intersected(onScreen(window, window->rect()));
    return waitForIndicator(
        u"the row \"%1\" of %2"_s.arg(view->currentIndex().data().toString(), describe(view)), row.size(),
        region, windowRect, before);
}

Measure PadViewTest::measureFocusedNow()
{
    QWidget *part = focused();
    if (!part)
        return {u"(nothing focused)"_s};
    QWidget *window = part->window();
    const QRect region = around(onScreen(part, part->rect()), window);
    part->clearFocus();
    window->repaint();
    const QImage unfocused = grabScreen(region);
    part->setFocus(Qt::OtherFocusReason);
    return waitForIndicator(describe(part), part->size(), region, region, unfocused);
}

void PadViewTest::run(DialogScript &script)
{
    QTimer::singleShot(60000, &script, [] {
        while (QWidget *modal = QApplication::activeModalWidget())
            modal->close(); // a broken flow fails instead of hanging
    });
    QTRY_VERIFY2_WITH_TIMEOUT(
        script.finished(),
        qPrintable(u"stopped before step %1; the focus: %2"_s.arg(script.stepsDone() + 1).arg(focusedName())),
        65000);
}

void PadViewTest::verifyKept()
{
    QStringList missed;
    for (const Measure &measure : std::as_const(m_measures)) {
        qInfo("%s", qPrintable(measure.said()));
        if (!measure.met())
            missed << measure.said();
    }
    QVERIFY2(missed.isEmpty(), qPrintable(missed.join(u"\n"_s)));
}

void PadViewTest::focusSeenAtTheFirstShowing()
{
    // Nothing pressed yet: the window took the focus where Tab would start.
    QCOMPARE(focused(), popup(u"PopupMenu4"_s));
    const Measure measure = measureFocusedNow();
    QVERIFY2(measure.met(), qPrintable(measure.said()));
}

void PadViewTest::focusSeenOnEveryDropDownByTheDpad()
{
    // From the Right Trigger through all fourteen, as they stand.
    const std::vector<std::pair<SDL_GameControllerButton, QString>> walk{
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, u"PopupMenu11"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, u"PopupMenu8"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, u"PopupMenu7"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, u"PopupMenu5"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, u"PopupMenu6"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, u"PopupMenu9"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, u"PopupMenu10"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, u"PopupMenu16"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, u"PopupMenu17"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, u"PopupMenu13"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, u"PopupMenu12"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, u"PopupMenu14"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, u"PopupMenu15"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, u"PopupMenu13"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, u"PopupMenu12"_s},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, u"PopupMenu4"_s},
    };
    popup(u"PopupMenu4"_s)->setFocus(Qt::OtherFocusReason);
    for (const auto &[button, to] : walk) {
        const SDL_GameControllerButton direction = button;
        const Measure measure = moveAndMeasure([&] { tap(*m_pad, direction); });
        QCOMPARE(focused(), popup(to));
        QVERIFY2(measure.met(), qPrintable(measure.said()));
    }
}

void PadViewTest::focusSeenAfterTabAndAfterAClick()
{
    // Tab from the Dpad Right to the sticks, the last two in the tab order.
    popup(u"PopupMenu15"_s)->setFocus(Qt::OtherFocusReason);
    for (const QString &to : {u"PopupMenu16"_s, u"PopupMenu17"_s}) {
        const Measure measure = moveAndMeasure([] { QTest::keyClick(focused(), Qt::Key_Tab); });
        QCOMPARE(focused(), popup(to));
        QVERIFY2(measure.met(), qPrintable(measure.said()));
    }
    // A click opens the list; closed again, the drop-down clicked has the
    // focus, and shows it.
    framework::PopupMenu *clicked = popup(u"PopupMenu5"_s);
    const Measure measure = moveAndMeasure([&] {
        QTest::mouseClick(clicked, Qt::LeftButton);
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget()->focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    });
    QCOMPARE(focused(), clicked);
    QVERIFY2(measure.met(), qPrintable(measure.said()));
}

void PadViewTest::focusSeenInAnOpenList()
{
    popup(u"PopupMenu5"_s)->setFocus(Qt::OtherFocusReason);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QTRY_VERIFY(qobject_cast<QAbstractItemView *>(focused()));
    const Measure measure = measureFocusedNow();
    QVERIFY2(measure.met(), qPrintable(measure.said()));
    tap(*m_pad, SDL_CONTROLLER_BUTTON_B);
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void PadViewTest::focusSeenOnEveryPartOfTheSaveDialog()
{
    // RB from the name field round the dialog's parts, back to the name
    // field; then LB back to the folder list.
    QStringList visited;
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] { return DialogScript::dialogUp<QFileDialog>() && qobject_cast<QLineEdit *>(focused()); },
        [&] {
            for (int press = 0; press < 20; ++press) {
                keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER); }));
                visited << focusedName();
                if (qobject_cast<QLineEdit *>(focused()))
                    break;
            }
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }));
            visited << focusedName();
            return true;
        },
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_B), true; },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    qInfo("visited: %s", qPrintable(visited.join(u", "_s)));
    // Every kind of part a pad can reach there was reached.
    for (const char *part : {"fileNameEdit", "fileTypeCombo", "Save", "Cancel", "lookInCombo",
                             "toParentButton", "newFolderButton", "detailModeButton", "sidebar", "treeView"})
        QVERIFY2(visited.join(u' ').contains(u"\"%1\""_s.arg(QLatin1StringView(part))), part);
    verifyKept();
}

void PadViewTest::focusSeenOnTheRowsOfTheSaveDialog()
{
    // A bind file saved before, which the dialog offers to save over, and
    // another file: the folder list has a current row when LB reaches it,
    // and one more to move to.
    QFile old(m_folders->filePath(u"UserSettingsCode"_s));
    QFile other(m_folders->filePath(u"Another"_s));
    QVERIFY(old.open(QIODevice::WriteOnly) && other.open(QIODevice::WriteOnly));
    old.close();
    other.close();
    const auto remove = qScopeGuard([&] {
        old.remove();
        other.remove();
    });
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] { return DialogScript::dialogUp<QFileDialog>() && qobject_cast<QLineEdit *>(focused()); },
        [&] {
            // The folder list and its current row, by LB.
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }));
            auto *list = qobject_cast<QAbstractItemView *>(focused());
            if (!list)
                return keep({u"(LB did not reach the folder list)"_s}), true;
            keep(moveAndMeasureRow(list, [&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN); }));
            // The sidebar, and a row of it by the d-pad.
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER); }));
            auto *sidebar = qobject_cast<QAbstractItemView *>(focused());
            if (!sidebar || sidebar->objectName() != u"sidebar")
                return keep({u"(LB did not reach the sidebar)"_s}), true;
            keep(moveAndMeasureRow(sidebar, [&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN); }));
            return true;
        },
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_B), true; },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    verifyKept();
}

void PadViewTest::focusSeenInTheQuestionAndTheReport()
{
    // A pipe stands where the file would go: the dialog asks whether to
    // replace it, then the save refuses and reports.
    const QString target = m_folders->filePath(u"UserSettingsCode"_s);
    QFile::remove(target);
    QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
    const auto removePipe = qScopeGuard([&] { QFile::remove(target); });
    const auto inBox = [] {
        return qobject_cast<QAbstractButton *>(focused()) && DialogScript::dialogUp<QMessageBox>();
    };
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] { return DialogScript::dialogUp<QFileDialog>() && qobject_cast<QLineEdit *>(focused()); },
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_A), true; },
        [&] {
            if (!inBox())
                return false;
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT); }));  // Yes
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT); })); // No
            keep(moveAndMeasure([&] { tap(*m_pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT); }));  // Yes again
            tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
            return true;
        },
        [&] {
            auto *report = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!report || report->icon() != QMessageBox::Critical || !inBox())
                return false;
            keep(measureFocusedNow()); // its one button, focused as it shows
            tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
            return true;
        },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(m_measures.size(), 4);
    verifyKept();
    // The focus given back to the window after the dialogs shows too.
    QVERIFY(QTest::qWaitForWindowActive(&m_player.window()));
    QTRY_VERIFY(focused() && focused()->window() == &m_player.window());
    const Measure measure = measureFocusedNow();
    QVERIFY2(measure.met(), qPrintable(measure.said()));
}

void PadViewTest::legendNamesThePadsOwnButtons_data()
{
    QTest::addColumn<int>("vendor");
    QTest::addColumn<int>("product");
    // As printed on the pad, by the position the program gives each
    // button: the bottom one, the right one, Back, Start.
    QTest::addColumn<QStringList>("names");

    QTest::newRow("Xbox Wireless") << 0x045e << 0x0b13 << QStringList{u"A"_s, u"B"_s, u"View"_s, u"Menu"_s};
    QTest::newRow("Xbox One") << 0x045e << 0x02ea << QStringList{u"A"_s, u"B"_s, u"View"_s, u"Menu"_s};
    QTest::newRow("Xbox 360") << 0x045e << 0x028e << QStringList{u"A"_s, u"B"_s, u"Back"_s, u"Start"_s};
    QTest::newRow("DualSense") << 0x054c << 0x0ce6
                               << QStringList{u"Cross"_s, u"Circle"_s, u"Create"_s, u"Options"_s};
    QTest::newRow("DualShock 4") << 0x054c << 0x09cc
                                 << QStringList{u"Cross"_s, u"Circle"_s, u"Share"_s, u"Options"_s};
    QTest::newRow("DualShock 3") << 0x054c << 0x0268
                                 << QStringList{u"Cross"_s, u"Circle"_s, u"Select"_s, u"Start"_s};
    QTest::newRow("Switch Pro") << 0x057e << 0x2009 << QStringList{u"B"_s, u"A"_s, u"\u2212"_s, u"+"_s};
    QTest::newRow("an unknown pad") << 0x1234 << 0x5678 << QStringList{u"A"_s, u"B"_s, u"Back"_s, u"Start"_s};
}

void PadViewTest::legendNamesThePadsOwnButtons()
{
    QFETCH(int, vendor);
    QFETCH(int, product);
    QFETCH(QStringList, names);

    m_pad.reset();
    QTRY_COMPARE(m_player.pads().padCount(), 0);
    VirtualPad pad{Uint16(vendor), Uint16(product)};
    QVERIFY(pad.plugged());
    QTRY_COMPARE(m_player.pads().padCount(), 1);
    auto *legend = m_player.window().findChild<QLabel *>(u"padLegend"_s);
    QVERIFY(legend);
    QTRY_VERIFY(legend->isVisible());
    // Read as a screen reader reads it; shown in the window's free corner,
    // clear of every control.
    const QString read = legend->accessibleName();
    for (const QString &line : {u"%1: choose"_s.arg(names[0]), u"%1: back"_s.arg(names[1]),
                                u"%1 + a control: go to it"_s.arg(names[2]), u"%1: Submit"_s.arg(names[3])})
        QVERIFY2(read.contains(line), qPrintable(u"\"%1\" not in \"%2\""_s.arg(line, read)));
    QVERIFY(padbinder::Window1::kFreeLowerLeft.contains(legend->geometry()));
    for (QWidget *control : m_player.window().contentArea().findChildren<QWidget *>())
        if (control != legend && control->isVisible() && !qobject_cast<QLabel *>(control->parentWidget()))
            QVERIFY2(!control->geometry().intersects(legend->geometry()), qPrintable(describe(control)));
    // Its words on screen, as the text it shows.
    for (const QString &name : names)
        QVERIFY(legend->text().contains(name.toHtmlEscaped()));
}

void PadViewTest::legendSaysWhatThePadDoesInListsAndDialogs()
{
    m_pad.reset();
    QTRY_COMPARE(m_player.pads().padCount(), 0);
    m_pad = std::make_unique<VirtualPad>(0x054c, 0x0ce6); // a DualSense
    QTRY_COMPARE(m_player.pads().padCount(), 1);
    const auto legendIn = [](QWidget *window) {
        auto *legend = window ? window->findChild<QLabel *>(u"padLegend"_s) : nullptr;
        return legend && legend->isVisible() ? legend->accessibleName() : QString();
    };
    popup(u"PopupMenu5"_s)->setFocus(Qt::OtherFocusReason);
    tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
    QTRY_VERIFY(QApplication::activePopupWidget());
    const QString inList = legendIn(QApplication::activePopupWidget());
    tap(*m_pad, SDL_CONTROLLER_BUTTON_B);
    QTRY_VERIFY(!QApplication::activePopupWidget());

    QString inDialog;
    QString inQuestion;
    QFile old(m_folders->filePath(u"UserSettingsCode"_s));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    const auto removeOld = qScopeGuard([&] { old.remove(); });
    DialogScript script{
        [&] { return tap(*m_pad, SDL_CONTROLLER_BUTTON_START), true; },
        [&] {
            if (!DialogScript::dialogUp<QFileDialog>())
                return false;
            inDialog = legendIn(QApplication::activeModalWidget());
            tap(*m_pad, SDL_CONTROLLER_BUTTON_A);
            return true;
        },
        [&] {
            if (!DialogScript::dialogUp<QMessageBox>())
                return false;
            auto *question = QApplication::activeModalWidget();
            inQuestion = legendIn(question);
            // Whole on screen: the question made room for it.
            auto *legend = question->findChild<QLabel *>(u"padLegend"_s);
            if (legend && !question->rect().contains(legend->geometry()))
                inQuestion = u"(cut off)"_s;
            tap(*m_pad, SDL_CONTROLLER_BUTTON_B); // No
            return true;
        },
        [&] {
            if (!DialogScript::dialogUp<QFileDialog>())
                return false;
            tap(*m_pad, SDL_CONTROLLER_BUTTON_B);
            return true;
        },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QCOMPARE(inList, u"Gamepad: D-pad: move; Cross: choose; Circle: back"_s);
    QCOMPARE(inDialog, u"Gamepad: L1 / R1: next part; D-pad: move; Cross: open or save; Circle: cancel"_s);
    QCOMPARE(inQuestion, u"Gamepad: D-pad: move; Cross: press; Circle: back"_s);
}

void PadViewTest::legendComesAndGoesWithThePads()
{
    auto *legend = m_player.window().findChild<QLabel *>(u"padLegend"_s);
    QVERIFY(legend);
    m_pad.reset();
    QTRY_COMPARE(m_player.pads().padCount(), 0);
    QTRY_VERIFY(!legend->isVisible());
    QWidget *window = &m_player.window();
    popup(u"PopupMenu4"_s)->setFocus(Qt::OtherFocusReason);
    const QImage withoutPad = settledScreen(window);

    // Two pads of two kinds: the names are those of the pad used last.
    VirtualPad xbox(0x045e, 0x0b13);
    QTRY_VERIFY(legend->isVisible());
    QVERIFY(legend->accessibleName().contains(u"Menu: Submit"_s));
    VirtualPad dualSense(0x054c, 0x0ce6);
    QTRY_VERIFY(legend->accessibleName().contains(u"Options: Submit"_s)); // the one connected last
    tap(xbox, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    QTRY_VERIFY(legend->accessibleName().contains(u"Menu: Submit"_s));
    QVERIFY(
        QTest::qWaitFor([&] { return changedAtThreeToOne(withoutPad, settledScreen(window)) > 0; }, 3000));

    // Gone with the last pad: the window is as it was without one.
    xbox.unplug();
    QTRY_COMPARE(m_player.pads().padCount(), 1);
    QTRY_VERIFY(legend->accessibleName().contains(u"Options: Submit"_s));
    QVERIFY(legend->isVisible());
    dualSense.unplug();
    QTRY_COMPARE(m_player.pads().padCount(), 0);
    QTRY_VERIFY(!legend->isVisible());
    popup(u"PopupMenu4"_s)->setFocus(Qt::OtherFocusReason);
    QVERIFY(settledScreen(window) == withoutPad);

    // A dialog shown without a pad has no legend, and gets one as a pad
    // arrives.
    bool noneWithout = false;
    bool oneWith = false;
    std::unique_ptr<VirtualPad> late;
    DialogScript script{
        [&] {
            return QTimer::singleShot(0, m_player.window().BevelButton1(), &QAbstractButton::click), true;
        },
        [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            if (!qobject_cast<QFileDialog *>(dialog))
                return false;
            noneWithout = !dialog->findChild<QLabel *>(u"padLegend"_s);
            late = std::make_unique<VirtualPad>();
            return true;
        },
        [&] {
            m_player.pads().pump();
            QWidget *dialog = QApplication::activeModalWidget();
            auto *legendThere = dialog ? dialog->findChild<QLabel *>(u"padLegend"_s) : nullptr;
            if (!legendThere || !legendThere->isVisible())
                return false;
            oneWith = true;
            qobject_cast<QDialog *>(dialog)->reject();
            return true;
        },
        [] { return !QApplication::activeModalWidget(); },
    };
    run(script);
    QVERIFY(noneWithout);
    QVERIFY(oneWith);
    m_pad = std::move(late);
}

QTEST_MAIN(PadViewTest)
#include "tst_padview.moc"
