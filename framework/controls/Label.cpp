// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Label.h"

#include "framework/settings/PropertySchema.h"
#include "framework/settings/PropertyValues.h"

namespace framework {

Label::Label(QWidget *parent)
    : QLabel(parent)
    , Control(*this, PropertySchema::label())
{
    // QLabel's default guesses the format, and a text such as "<b>x</b>" would lose its tags and
    // turn bold.
    setTextFormat(Qt::PlainText);
}

const Applier<Label> Label::kTable[] = {
    {"Text", [](Label &label, const Property &p) { label.setText(values::text(p)); }},
    {"TextAlign",
     [](Label &label, const Property &p) {
         // 0 default and 1 left, 2 centre, 3 right.
         static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                                                        Qt::AlignRight};
         const int align = values::integer(p);
         // The range is checked before the table is indexed: 2 gives AlignHCenter, while -1 or 7
         // falls back to the left. setAlignment replaces both axes at once, so the vertical
         // centring has to be given again each time.
         label.setAlignment((align >= 0 && align <= 3 ? horizontal[align] : Qt::AlignLeft)
                            | Qt::AlignVCenter);
     }},
    {"TextColor",
     [](Label &label, const Property &p) {
         // Changes one role in a copy, leaving the label's other colours as they were.
         QPalette palette = label.palette();
         palette.setColor(QPalette::WindowText, values::colour(p));
         label.setPalette(palette);
     }},
    {"Multiline", [](Label &label, const Property &p) { label.setWordWrap(values::flag(p)); }},
    {"Selectable",
     [](Label &label, const Property &p) {
         // Selection works with the mouse only; the call replaces the whole set of flags.
         label.setTextInteractionFlags(values::flag(p) ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
     }},
};

const std::span<const Applier<Label>> Label::kAppliers = kTable;

bool Label::applyOwnProperty(const Property &p)
{
    return applyFrom(kAppliers, *this, p);
}

} // namespace framework
