// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>

#include <memory>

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const Picture> m_backdrop;
};

} // namespace framework
