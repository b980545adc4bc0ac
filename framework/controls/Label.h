// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Applier.h"
#include "Control.h"

#include <QLabel>

namespace framework {

// A caption: plain text, never markup.
class Label : public QLabel, public Control
{
public:
    explicit Label(QWidget *parent);

    // The keys only a label has, and what each does.
    static const std::span<const Applier<Label>> kAppliers;

protected:
    bool applyOwnProperty(const Property &property) override;

private:
    static const Applier<Label> kTable[];
};

} // namespace framework
