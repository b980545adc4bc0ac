// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ContentArea.h"

#include "Picture.h"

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

void ContentArea::paintEvent(QPaintEvent *event)
{
    if (!m_backdrop)
        return;
    QPainter painter(this);
    // Drawn at its own logical size: Qt maps it to device pixels itself.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRegion(event->region());
    painter.drawPixmap(0, 0, m_backdrop->pixmap());
}

} // namespace framework
