// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ButtonNames.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string_view>

class QLabel;
class QWidget;

namespace framework {

class SdlGamepads;

// What the pad's buttons do where the player is, named as the pad in hand
// prints them, while at least one pad is connected; without one nothing is
// shown and nothing is added. The window's legend is a label the program
// places; an open list, the save dialog and a question each get one of
// their own under their parts as they are shown (or as a pad arrives while
// they are), saying what the pad does there. The names are those of the
// pad that was used last, else of the one connected last.
//
// A legend is a label: screen readers read it as they read the window.
class PadLegend : public QObject
{
    Q_OBJECT

public:
    enum class Place { Window, List, FileDialog, Dialog };

    // One line of a legend: which button, and what it does there.
    enum class Button { Dpad, South, East, BackAndAControl, Start, Bumpers };
    struct Line
    {
        Button button = Button::Dpad;
        std::string_view does;
    };

    // Watches the pads and every window the application shows while it
    // lives; the window's legend is the program's to place, and PadLegend's
    // to fill, show and hide.
    PadLegend(SdlGamepads &pads, QLabel &windowLegend, QObject *parent = nullptr);

    static QList<Line> linesFor(Place place);
    // The legend as shown (a table of names and what they do) and as read.
    static QString richText(Place place, PadFamily family);
    static QString plainText(Place place, PadFamily family);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Shown
    {
        QPointer<QLabel> label;
        Place place;
    };
    void addTo(QWidget *window);
    // Every legend, or one, as the pads are now: their names, and shown
    // only while there is a pad.
    void refresh();
    void show(const Shown &shown) const;

    QPointer<SdlGamepads> m_pads; // goes first when the program ends
    QList<Shown> m_shown;         // the window's first
};

} // namespace framework
