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

// A block being applied to a control: its geometry and font are gathered
// over the block and set once at its end.
struct Control::Pending
{
    Control &control;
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

const Applier<Control::Pending> Control::kSharedTable[] = {
    {"Name", [](Pending &pending, const Property &p) { pending.control.m_widget.setObjectName(text(p)); }},
    {"Left", [](Pending &pending, const Property &p) { pending.geometry.moveLeft(integer(p)); }},
    {"Top", [](Pending &pending, const Property &p) { pending.geometry.moveTop(integer(p)); }},
    {"Width", [](Pending &pending, const Property &p) { pending.geometry.setWidth(integer(p)); }},
    {"Height", [](Pending &pending, const Property &p) { pending.geometry.setHeight(integer(p)); }},
    {"TabIndex", [](Pending &pending, const Property &p) { pending.control.m_tabIndex = integer(p); }},
    {"TabStop",
     [](Pending &pending, const Property &p) {
         pending.control.m_widget.setFocusPolicy(flag(p) ? Qt::StrongFocus : Qt::NoFocus);
     }},
    {"Enabled", [](Pending &pending, const Property &p) { pending.control.m_widget.setEnabled(flag(p)); }},
    {"Visible",
     [](Pending &pending, const Property &p) {
         // A child is shown with its window; showing it early only makes Qt
         // lay it out twice. Only a change of an explicit state is applied.
         if (!flag(p) || pending.control.m_widget.testAttribute(Qt::WA_WState_ExplicitShowHide))
             pending.control.m_widget.setVisible(flag(p));
     }},
    {"HelpTag", [](Pending &pending, const Property &p) { pending.control.m_widget.setToolTip(text(p)); }},
    {"TextFont",
     [](Pending &pending, const Property &p) {
         // "System" (or nothing) keeps the platform's own font.
         if (!text(p).isEmpty() && text(p) != u"System"_s) {
             pending.font.setFamilies({text(p)});
             pending.fontChanged = true;
         }
     }},
    {"Bold", [](Pending &pending,
                const Property &p) { setFontStyle(pending, &QFont::bold, &QFont::setBold, flag(p)); }},
    {"Italic", [](Pending &pending,
                  const Property &p) { setFontStyle(pending, &QFont::italic, &QFont::setItalic, flag(p)); }},
    {"Underline",
     [](Pending &pending, const Property &p) {
         setFontStyle(pending, &QFont::underline, &QFont::setUnderline, flag(p));
     }},
};

std::vector<std::string_view> Control::sharedKeys()
{
    return keysOf(std::span<const Applier<Pending>>(kSharedTable));
}

void Control::applyProperties(QByteArrayView block)
{
    const std::vector<Property> properties = PropertyBlock::decode(block, m_schema);
    Pending pending{*this, m_widget.geometry(), m_widget.font(), false};
    for (const Property &property : properties) {
        if (m_schema.ignores(property.key))
            continue;
        // A key the schema applies and no table does is caught by
        // tst_appliers, in every build.
        if (!applyOwnProperty(property))
            applyFrom(std::span<const Applier<Pending>>(kSharedTable), pending, property);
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
