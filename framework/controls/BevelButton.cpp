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
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { raiseEvent(u"Action"_s); });
}

bool BevelButton::applyOwnProperty(const Property &p)
{
    const QByteArray &key = p.key;
    if (key == "Caption") {
        setText(values::text(p));
    } else if (key == "TextColor" || (key == "BackColor" && m_hasBackColor)) {
        QPalette palette = this->palette();
        palette.setColor(key == "TextColor" ? QPalette::ButtonText : QPalette::Button, values::colour(p));
        setPalette(palette);
    } else if (key == "HasBackColor") {
        m_hasBackColor = values::flag(p);
    } else if (key == "AcceptFocus") {
        if (!values::flag(p))
            setFocusPolicy(Qt::NoFocus);
    } else if (key == "HasMenu" || key == "Value" || key == "ButtonType" || key == "MenuValue"
               || key == "BackColor" || key.startsWith("Caption") || key.startsWith("Icon")
               || key == "Bevel") {
        // Bevel style, caption and icon placement, menus and toggling have no
        // use for a plain push button with a text caption and no menu.
    } else {
        return false;
    }
    return true;
}

} // namespace framework
