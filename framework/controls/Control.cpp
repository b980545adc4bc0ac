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

const Applier<Control, Control::Pending> Control::kSharedAppliers[] = {
    {"Name", [](Control &c, const Property &p, Pending &) { c.m_widget.setObjectName(text(p)); }},
    {"Left", [](Control &, const Property &p, Pending &pending) { pending.geometry.moveLeft(integer(p)); }},
    {"Top", [](Control &, const Property &p, Pending &pending) { pending.geometry.moveTop(integer(p)); }},
    {"Width", [](Control &, const Property &p, Pending &pending) { pending.geometry.setWidth(integer(p)); }},
    {"Height",
     [](Control &, const Property &p, Pending &pending) { pending.geometry.setHeight(integer(p)); }},
    {"TabIndex", [](Control &c, const Property &p, Pending &) { c.m_tabIndex = integer(p); }},
    {"TabStop", [](Control &c, const Property &p,
                   Pending &) { c.m_widget.setFocusPolicy(flag(p) ? Qt::StrongFocus : Qt::NoFocus); }},
    {"Enabled", [](Control &c, const Property &p, Pending &) { c.m_widget.setEnabled(flag(p)); }},
    {"Visible",
     [](Control &c, const Property &p, Pending &) {
         // A child is shown with its window; showing it early only makes Qt
         // lay it out twice. Only a change of an explicit state is applied.
         if (!flag(p) || c.m_widget.testAttribute(Qt::WA_WState_ExplicitShowHide))
             c.m_widget.setVisible(flag(p));
     }},
    {"HelpTag", [](Control &c, const Property &p, Pending &) { c.m_widget.setToolTip(text(p)); }},
    {"TextFont",
     [](Control &, const Property &p, Pending &pending) {
         // "System" (or nothing) keeps the platform's own font.
         if (!text(p).isEmpty() && text(p) != u"System"_s) {
             pending.font.setFamilies({text(p)});
             pending.fontChanged = true;
         }
     }},
    {"Bold", [](Control &, const Property &p,
                Pending &pending) { setFontStyle(pending, &QFont::bold, &QFont::setBold, flag(p)); }},
    {"Italic", [](Control &, const Property &p,
                  Pending &pending) { setFontStyle(pending, &QFont::italic, &QFont::setItalic, flag(p)); }},
    {"Underline",
     [](Control &, const Property &p, Pending &pending) {
         setFontStyle(pending, &QFont::underline, &QFont::setUnderline, flag(p));
     }},
};

std::vector<std::string_view> Control::sharedKeys()
{
    return keysOf(std::span<const Applier<Control, Pending>>(kSharedAppliers));
}

void Control::applyProperties(QByteArrayView block)
{
    const std::vector<Property> properties = PropertyBlock::decode(block, m_schema);
    Pending pending{m_widget.geometry(), m_widget.font(), false};
    for (const Property &property : properties) {
        if (m_schema.ignores(property.key))
            continue;
        // A key the schema applies and no table does is caught by
        // tst_appliers, in every build.
        if (!applyOwnProperty(property))
            applyFrom(std::span<const Applier<Control, Pending>>(kSharedAppliers), *this, property, pending);
    }
    m_widget.setGeometry(pending.geometry);
    if (pending.fontChanged)
        m_widget.setFont(pending.font);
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
