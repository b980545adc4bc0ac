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
    } else if (key == "BackColor") {
        // Only over a back colour of its own (HasBackColor, read before it).
    } else {
        return false;
    }
    return true;
}

} // namespace framework
