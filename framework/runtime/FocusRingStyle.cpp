// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "FocusRingStyle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusFrame>
#include <QMargins>
#include <QPainter>
#include <QStyleOption>

#include <initializer_list>

namespace framework {
namespace {

// What a style call is for: the widget it names, or the object of its
// option (some of Qt's own calls name only that).
template<class Kind> bool isFor(const QStyleOption *option, const QWidget *widget)
{
    return qobject_cast<const Kind *>(widget) || (option && qobject_cast<const Kind *>(option->styleObject));
}

bool isRing(const QStyleOption *option, const QWidget *widget)
{
    return isFor<QFocusFrame>(option, widget);
}

struct Band
{
    QMargins widths; // on each side
    const QColor &colour;
};

Band band(int width, const QColor &colour)
{
    return {QMargins(width, width, width, width), colour};
}

// Bands from the rectangle's edge inwards.
void paintBands(QPainter *painter, QRect rect, std::initializer_list<Band> bands)
{
    for (const Band &band : bands) {
        const QMargins &width = band.widths;
        const QRect inner = rect.marginsRemoved(width);
        painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width.top()), band.colour);
        painter->fillRect(QRect(rect.left(), inner.bottom() + 1, rect.width(), width.bottom()), band.colour);
        painter->fillRect(QRect(rect.left(), inner.top(), width.left(), inner.height()), band.colour);
        painter->fillRect(QRect(inner.right() + 1, inner.top(), width.right(), inner.height()), band.colour);
        rect = inner;
    }
}

} // namespace

void FocusRingStyle::install()
{
    auto *style = new FocusRingStyle;
    QApplication::setStyle(style);
    QObject::connect(qApp, &QApplication::focusChanged, style,
                     [style](QWidget *, QWidget *now) { style->follow(now); });
    style->follow(QApplication::focusWidget());
}

void FocusRingStyle::follow(QWidget *focus)
{
    if (!focus || focus->isWindow()) {
        if (m_frame)
            m_frame->setWidget(nullptr);
        return;
    }
    // Made where the focus is: the frame lives among the focused window's
    // widgets, and goes with them.
    if (!m_frame)
        m_frame = new QFocusFrame(focus);
    m_frame->setWidget(focus);
}

int FocusRingStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    // Only the ring's own: the item views' text margins use the same metric.
    if ((metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) && isRing(option, widget))
        return kOutside;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int FocusRingStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                              QStyleHintReturn *returnData) const
{
    if (hint == SH_FocusFrame_AboveWidget && isRing(option, widget))
        return 1; // the dark band lies over the widget's edge
    if (hint == SH_FocusFrame_Mask && isRing(option, widget)) {
        if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData); mask && option) {
            const int width = kOutside + kBand;
            mask->region = QRegion(option->rect);
            mask->region -= option->rect.adjusted(width, width, -width, -width);
        }
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void FocusRingStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if (element == CE_FocusFrame) {
        paintBands(painter, option->rect, {band(kOutline, kDark), band(kBand, kLight), band(kBand, kDark)});
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QRect FocusRingStyle::subElementRect(SubElement element, const QStyleOption *option,
                                     const QWidget *widget) const
{
    // Round the whole row, its icon included, not only round its text.
    if (element == SE_ItemViewItemFocusRect && option)
        return option->rect;
    return QProxyStyle::subElementRect(element, option, widget);
}

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    // The current row of a focused list: which row A or Return opens. The
    // list has its ring; the row gets one within its height, dark (which
    // stands out from a row's white and its selection's blue alike), thin
    // above and below the text and wider beside it, and a light line
    // inside it for a dark palette.
    if (element == PE_FrameFocusRect && isFor<QAbstractItemView>(option, widget)) {
        paintBands(painter, option->rect, {{QMargins(4, 2, 4, 2), kDark}, band(1, kLight)});
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace framework
