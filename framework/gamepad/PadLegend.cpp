// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PadLegend.h"

#include "SdlGamepads.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

#include <array>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

using Button = PadLegend::Button;
using Place = PadLegend::Place;

// What the pad does in each place, as GamepadNavigator makes it do.
struct Legend
{
    Place place = Place::Window;
    std::array<PadLegend::Line, 5> lines{};
    int count = 0;
};
constexpr std::array<Legend, 4> kLegends{{
    {Place::Window,
     {{{Button::Dpad, "move"},
       {Button::South, "choose"},
       {Button::East, "back"},
       {Button::Start, "Submit"},
       {Button::BackAndAControl, "go to it"}}},
     5},
    {Place::List, {{{Button::Dpad, "move"}, {Button::South, "choose"}, {Button::East, "back"}}}, 3},
    {Place::FileDialog,
     {{{Button::Bumpers, "next part"},
       {Button::Dpad, "move"},
       {Button::South, "open or save"},
       {Button::East, "cancel"}}},
     4},
    {Place::Dialog, {{{Button::Dpad, "move"}, {Button::South, "press"}, {Button::East, "back"}}}, 3},
}};

// Marks the legend a list or a dialog was given.
const QString kObjectName = u"padLegend"_s;

QString nameOf(Button button, const ButtonNames &names)
{
    const auto text = [](std::string_view name) {
        return QString::fromUtf8(name.data(), qsizetype(name.size()));
    };
    switch (button) {
    case Button::Dpad:
        return u"D-pad"_s;
    case Button::South:
        return text(names.south);
    case Button::East:
        return text(names.east);
    case Button::BackAndAControl:
        return text(names.back) + u" + a control"_s;
    case Button::Start:
        return text(names.start);
    case Button::Bumpers:
        return text(names.leftBumper) + u" / "_s + text(names.rightBumper);
    }
    return {};
}

QString does(const PadLegend::Line &line)
{
    return QString::fromUtf8(line.does.data(), qsizetype(line.does.size()));
}

// Where the pad is when this window has the keyboard; none for a window
// that gets no legend (a menu, which has no layout to hold one).
std::optional<Place> placeOf(const QWidget *window)
{
    if (qobject_cast<const QFileDialog *>(window))
        return Place::FileDialog;
    if (qobject_cast<const QDialog *>(window))
        return Place::Dialog;
    if (window->windowType() == Qt::Popup && qobject_cast<QBoxLayout *>(window->layout()))
        return Place::List; // a drop-down's
    return std::nullopt;
}

// Under the window's parts, across its whole width.
bool addToLayout(QWidget *window, QLabel *label)
{
    if (auto *grid = qobject_cast<QGridLayout *>(window->layout())) {
        grid->addWidget(label, grid->rowCount(), 0, 1, qMax(1, grid->columnCount()));
        return true;
    }
    if (auto *box = qobject_cast<QBoxLayout *>(window->layout())) {
        box->addWidget(label);
        return true;
    }
    return false;
}

} // namespace

PadLegend::PadLegend(SdlGamepads &pads, QLabel &windowLegend, QObject *parent)
    : QObject(parent)
    , m_pads(&pads)
{
    windowLegend.setObjectName(kObjectName);
    windowLegend.setTextFormat(Qt::RichText);
    m_shown.append({&windowLegend, Place::Window});
    connect(&pads, &SdlGamepads::padsChanged, this, [this] {
        // A pad that arrives while a list or a dialog is up names its
        // buttons there too.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible())
                addTo(window);
        refresh();
    });
    qApp->installEventFilter(this);
    refresh();
}

QList<PadLegend::Line> PadLegend::linesFor(Place place)
{
    for (const Legend &legend : kLegends)
        if (legend.place == place)
            return {legend.lines.begin(), legend.lines.begin() + legend.count};
    return {};
}

QString PadLegend::richText(Place place, PadFamily family)
{
    const ButtonNames &names = ButtonNames::of(family);
    const bool across = place == Place::FileDialog || place == Place::Dialog; // a dialog's width
    QString cells;
    for (const Line &line : linesFor(place)) {
        const QString name = u"<b>%1</b>"_s.arg(nameOf(line.button, names).toHtmlEscaped());
        const QString what = does(line).toHtmlEscaped();
        cells += across ? u"<td>%1 %2&nbsp;&nbsp;&nbsp;</td>"_s.arg(name, what)
                        : u"<tr><td>%1&nbsp;&nbsp;</td><td>%2</td></tr>"_s.arg(name, what);
    }
    return across ? u"<table><tr>%1</tr></table>"_s.arg(cells) : u"<table>%1</table>"_s.arg(cells);
}

QString PadLegend::plainText(Place place, PadFamily family)
{
    const ButtonNames &names = ButtonNames::of(family);
    QStringList parts;
    for (const Line &line : linesFor(place))
        parts << nameOf(line.button, names) + u": "_s + does(line);
    return u"Gamepad: "_s + parts.join(u"; "_s);
}

bool PadLegend::eventFilter(QObject *watched, QEvent *event)
{
    // Added as the window shows, before it sizes itself: a question sizes
    // itself to its parts once, there.
    if (event->type() == QEvent::Show && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->isWindow())
        addTo(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void PadLegend::addTo(QWidget *window)
{
    const std::optional<Place> place = placeOf(window);
    if (!m_pads || m_pads->padCount() == 0 || !place
        || window->findChild<QLabel *>(kObjectName, Qt::FindDirectChildrenOnly))
        return;
    auto *label = new QLabel(window);
    label->setObjectName(kObjectName);
    label->setTextFormat(Qt::RichText);
    const Shown shown{label, *place};
    show(shown);
    // As high as its lines: a list keeps the rest of its height.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (*place == Place::List)
        label->setContentsMargins(4, 4, 4, 4);
    if (!addToLayout(window, label)) {
        delete label;
        return;
    }
    // A window that fixed its size to its parts before (a question shown
    // already) makes room for its legend.
    if (window->isVisible() && window->minimumSize() == window->maximumSize())
        window->setFixedSize(window->width(), window->height() + label->sizeHint().height()
                                                  + qMax(0, window->layout()->spacing()));
    m_shown.append(shown);
}

void PadLegend::refresh()
{
    m_shown.removeIf([](const Shown &shown) { return !shown.label; });
    for (const Shown &shown : std::as_const(m_shown))
        show(shown);
}

void PadLegend::show(const Shown &shown) const
{
    const bool anyPad = m_pads && m_pads->padCount() > 0;
    const PadFamily family = m_pads ? m_pads->family() : PadFamily::Other;
    const QString text = richText(shown.place, family);
    if (shown.label->text() != text)
        shown.label->setText(text);
    shown.label->setAccessibleName(plainText(shown.place, family));
    shown.label->setVisible(anyPad);
}

} // namespace framework
