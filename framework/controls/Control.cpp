// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Control.h"

#include "framework/core/ExceptionPolicy.h"
#include "framework/settings/PropertyBlock.h"
#include "framework/settings/PropertySchema.h"
#include "framework/settings/PropertyValues.h"

#include <QFont>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace framework {

using namespace values;

// Geometry and font are gathered over the block and set once at its end.
struct Control::Pending
{
    QRect geometry;
    QFont font;
    bool fontChanged = false;
};

namespace {

// A plain style in the platform font changes nothing: the widget keeps the
// font it inherits instead of getting one of its own.
template<class Pending>
void setFontStyle(Pending &pending, bool (QFont::*get)() const, void (QFont::*set)(bool), bool on)
{
    if ((pending.font.*get)() == on)
        return;
    (pending.font.*set)(on);
    pending.fontChanged = true;
}

} // namespace

Control::Control(QWidget &widget, const PropertySchema &schema)
    : m_widget(widget)
    , m_schema(schema)
{ }

Control::~Control() = default;

void Control::applyProperties(QByteArrayView block)
{
    const std::vector<Property> properties = PropertyBlock::decode(block, m_schema);
    Pending pending{m_widget.geometry(), m_widget.font(), false};
    for (const Property &property : properties) {
        if (m_schema.ignores(property.key))
            continue;
        if (!applyOwnProperty(property))
            applySharedProperty(property, pending);
    }
    m_widget.setGeometry(pending.geometry);
    if (pending.fontChanged)
        m_widget.setFont(pending.font);
}

void Control::applySharedProperty(const Property &p, Pending &pending)
{
    const QByteArray &key = p.key;
    if (key == "Name") {
        m_widget.setObjectName(text(p));
    } else if (key == "Left") {
        pending.geometry.moveLeft(integer(p));
    } else if (key == "Top") {
        pending.geometry.moveTop(integer(p));
    } else if (key == "Width") {
        pending.geometry.setWidth(integer(p));
    } else if (key == "Height") {
        pending.geometry.setHeight(integer(p));
    } else if (key == "TabIndex") {
        m_tabIndex = integer(p);
    } else if (key == "TabStop") {
        m_widget.setFocusPolicy(flag(p) ? Qt::StrongFocus : Qt::NoFocus);
    } else if (key == "Enabled") {
        m_widget.setEnabled(flag(p));
    } else if (key == "Visible") {
        // A child is shown with its window; showing it early only makes Qt
        // lay it out twice. Only a change of an explicit state is applied.
        if (!flag(p) || m_widget.testAttribute(Qt::WA_WState_ExplicitShowHide))
            m_widget.setVisible(flag(p));
    } else if (key == "HelpTag") {
        m_widget.setToolTip(text(p));
    } else if (key == "TextFont") {
        // "System" (or nothing) keeps the platform's own font.
        if (!text(p).isEmpty() && text(p) != u"System"_s) {
            pending.font.setFamilies({text(p)});
            pending.fontChanged = true;
        }
    } else if (key == "Bold") {
        setFontStyle(pending, &QFont::bold, &QFont::setBold, flag(p));
    } else if (key == "Italic") {
        setFontStyle(pending, &QFont::italic, &QFont::setItalic, flag(p));
    } else if (key == "Underline") {
        setFontStyle(pending, &QFont::underline, &QFont::setUnderline, flag(p));
    } else {
        // The kind's table says the key is applied, so some branch must be
        // here or in the kind's own applier (every block is applied in tests).
        Q_ASSERT_X(false, "Control::applySharedProperty", p.key.constData());
    }
}

void Control::addHandler(const QString &event, std::function<void()> handler)
{
    m_handlers.emplace_back(event, std::move(handler));
}

void Control::raiseEvent(const QString &event)
{
    for (const auto &[name, handler] : m_handlers) {
        if (name == event)
            ExceptionPolicy::invoke(handler);
    }
}

} // namespace framework
