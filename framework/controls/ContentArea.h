// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <memory>
#include <optional>

namespace framework {

class Picture;

// A window's content area: its background colour, the backdrop picture at
// the top-left corner, unscaled, and the controls on top.
class ContentArea : public QWidget
{
public:
    explicit ContentArea(QWidget *parent);

    void setBackdrop(std::shared_ptr<const Picture> picture);
    const std::shared_ptr<const Picture> &backdrop() const { return m_backdrop; }

    // The background colour, painted here rather than through a palette of
    // the area's own: a palette set on the area would be copied into every
    // control, and the style's cache of drawn controls, keyed by palette,
    // would then miss for each of them. The colour does reach the controls
    // drawn on it: every PopupMenu and BevelButton of the process gets it as
    // its palette's window colour, one palette per class (QApplication).
    void setBackColor(const QColor &colour);
    void setHasBackColor(bool has);
    // The colour the area paints behind its picture; none when it paints
    // no background of its own.
    std::optional<QColor> backColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const Picture> m_backdrop;
    QColor m_backColor{Qt::white};
    bool m_hasBackColor = false;
};

} // namespace framework
