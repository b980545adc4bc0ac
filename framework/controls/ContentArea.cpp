// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ContentArea.h"

#include "BevelButton.h"
#include "PopupMenu.h"

#include "framework/files/Picture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

namespace framework {

ContentArea::ContentArea(QWidget *parent)
    : QWidget(parent)
{ }

void ContentArea::setBackdrop(std::shared_ptr<const Picture> picture)
{
    m_backdrop = std::move(picture);
    update();
}

void ContentArea::setBackColor(const QColor &colour)
{
    m_backColor = colour;
    // Drop-downs and buttons take their frames' outline from the colour
    // behind them. A palette set on the area would reach them as one copy
    // each, and the style's cache of drawn frames, keyed by palette, would
    // miss for every one; one palette per control class, left unresolved,
    // is shared by all of them, and each frame is drawn once.
    QPalette controls = QApplication::palette();
    controls.setColor(QPalette::Window, colour);
    controls.setResolveMask(0);
    QApplication::setPalette(controls, PopupMenu::staticMetaObject.className());
    QApplication::setPalette(controls, BevelButton::staticMetaObject.className());
    update();
}

void ContentArea::setHasBackColor(bool has)
{
    m_hasBackColor = has;
    // Everything is painted here: Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent, has);
    update();
}

std::optional<QColor> ContentArea::backColor() const
{
    return m_hasBackColor ? std::optional<QColor>(m_backColor) : std::nullopt;
}

void ContentArea::paintEvent(QPaintEvent *event)
{
    if (!m_hasBackColor && !m_backdrop)
        return;
    QPainter painter(this);
    painter.setClipRegion(event->region());
    if (m_hasBackColor)
        painter.fillRect(event->rect(), m_backColor);
    if (m_backdrop) {
        // Drawn at its own logical size: Qt maps it to device pixels itself.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(0, 0, m_backdrop->pixmap());
    }
}

} // namespace framework
