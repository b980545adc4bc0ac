// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "BevelButton.h"

#include "framework/settings/PropertySchema.h"
#include "framework/settings/PropertyValues.h"

using namespace Qt::StringLiterals;

namespace framework {

BevelButton::BevelButton(QWidget *parent)
    : QPushButton(parent)
    , Control(*this, PropertySchema::bevelButton())
{
    // Inside a QDialog, Qt makes push buttons auto-default, and Return would then press whichever
    // has the focus.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(u"Action"_s); });
}

const Applier<BevelButton> BevelButton::kTable[] = {
    {"Caption", [](BevelButton &button, const Property &p) { button.setText(values::text(p)); }},
    {"TextColor",
     [](BevelButton &button, const Property &p) {
         button.setPaletteColour(QPalette::ButtonText, values::colour(p));
     }},
    {"HasBackColor", [](BevelButton &button, const Property &p) { button.m_hasBackColor = values::flag(p); }},
    {"BackColor",
     [](BevelButton &button, const Property &p) {
         // Only over a back colour of its own (HasBackColor, read before it).
         if (button.m_hasBackColor)
             button.setPaletteColour(QPalette::Button, values::colour(p));
     }},
    {"AcceptFocus",
     [](BevelButton &button, const Property &p) {
         // Only false acts here; true leaves the policy as it stands. Block order decides against
         // the shared TabStop key: AcceptFocus false followed by TabStop true ends as
         // Qt::StrongFocus.
         if (!values::flag(p))
             button.setFocusPolicy(Qt::NoFocus);
     }},
};

const std::span<const Applier<BevelButton>> BevelButton::kAppliers = kTable;

bool BevelButton::applyOwnProperty(const Property &p)
{
    // False tells Control::applyProperties to try the shared table instead.
    return applyFrom(kAppliers, *this, p);
}

void BevelButton::setPaletteColour(QPalette::ColorRole role, const QColor &colour)
{
    // Starts from the button's present palette, so TextColor and BackColor applied one after the
    // other both hold; a fresh QPalette would lose the first.
    QPalette palette = this->palette();
    palette.setColor(role, colour);
    setPalette(palette);
}

} // namespace framework
