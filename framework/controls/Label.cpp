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
    setTextFormat(Qt::PlainText);
}

bool Label::applyOwnProperty(const Property &p)
{
    const QByteArray &key = p.key;
    if (key == "Text") {
        setText(values::text(p));
    } else if (key == "TextAlign") {
        // 0 default and 1 left, 2 centre, 3 right.
        static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignHCenter,
                                                       Qt::AlignRight};
        const int align = values::integer(p);
        setAlignment((align >= 0 && align <= 3 ? horizontal[align] : Qt::AlignLeft) | Qt::AlignVCenter);
    } else if (key == "TextColor") {
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, values::colour(p));
        setPalette(palette);
    } else if (key == "Multiline") {
        setWordWrap(values::flag(p));
    } else if (key == "Selectable") {
        setTextInteractionFlags(values::flag(p) ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    } else {
        return false;
    }
    return true;
}

} // namespace framework
