// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Applier.h"
#include "Control.h"

#include <QPushButton>

namespace framework {

// The push button; raises its "Action" event once per press.
class BevelButton : public QPushButton, public Control
{
    Q_OBJECT // its own class name: the content area gives it a palette by class

public:
    explicit BevelButton(QWidget *parent);

    // The keys only a push button has, and what each does.
    static const std::span<const Applier<BevelButton>> kAppliers;

protected:
    bool applyOwnProperty(const Property &property) override;

private:
    static const Applier<BevelButton> kTable[];
    void setPaletteColour(QPalette::ColorRole role, const QColor &colour);

    bool m_hasBackColor = false;
};

} // namespace framework
