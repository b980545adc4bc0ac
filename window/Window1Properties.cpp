// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Window1Properties.h"

#include "ActionList.h"

#include "framework/settings/PropertyBlock.h"
#include "framework/settings/PropertySchema.h"

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;
using framework::PropertyBlock;
using framework::PropertySchema;
using framework::Rgb;

namespace padbinder {
namespace {

// Describes the window, its labels, its drop-downs and its Submit button as lists of named values,
// and encodes each list against the schema for its kind. The small helpers supply the parts that
// several controls share, and joined() strings them together with the values particular to one
// kind. Position, caption and number come from a ControlPair, so one function serves every pair.
// The build step calls the block functions and stores their bytes; the running window uses
// labelName() and popupMenuName() to register and find the same controls.
constexpr std::int32_t kNoIndex = std::numeric_limits<std::int32_t>::min();
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

// The length travels with the pointer, so the text needs no terminating zero. Each byte becomes
// one character, so captions must be Latin-1: an é stored as the two UTF-8 bytes C3 A9 would come
// out as "Ã©".
QString latin1(std::string_view text)
{
    return QLatin1StringView(text.data(), static_cast<qsizetype>(text.size()));
}

using Values = std::vector<framework::Property>;

// Keeps the order of the parts and does not look for repeated names: a property present in two
// parts would stand in the list twice. Keep the parts disjoint. A label, for example, joins 12
// placement values, 8 of its own and 9 from unbound() into 29.
Values joined(std::initializer_list<Values> parts)
{
    Values all;
    for (const Values &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every control's name and where it stands.
Values placement(const QString &name, int left, int top, int width, int height, int tabIndex)
{
    // kNoIndex is the smallest 32-bit integer, -2147483648, so an ordinary index, 0 included,
    // cannot be mistaken for it. The locks hold for every control alike; only the name, the
    // rectangle and the tab index vary.
    return {
        {"Name", name},       {"Index", kNoIndex},   {"Left", left},       {"Top", top},
        {"Width", width},     {"Height", height},    {"LockLeft", true},   {"LockTop", true},
        {"LockRight", false}, {"LockBottom", false}, {"TabPanelIndex", 0}, {"TabIndex", tabIndex},
    };
}

// The system font at its default size, plain.
Values plainSystemFont()
{
    // No font unit is listed here; Window1::createControl() sets it before it applies the block.
    return {
        {"TextFont", u"System"_s},
        {"Bold", false},
        {"Italic", false},
        {"Underline", false},
    };
}

// Labels and drop-downs: no help tag, the plain system font, no data binding
// and no parent control.
Values unbound()
{
    // A property added here reaches both labels and drop-downs, so it has to suit both of their
    // schemas. The button does not use this list.
    return joined({
        {
            {"HelpTag", QString()},
            {"AutoDeactivate", true},
            {"DataSource", QString()},
            {"DataField", QString()},
            {"InitialParent", QString()},
        },
        plainSystemFont(),
    });
}

} // namespace

// Built from the pair's number, not from its place in kControlPairs. The block's Name, the
// registration in Window1 and the literal in the matching getter all rely on this spelling, so a
// change here must be made in the getters as well.
QString Window1Properties::labelName(const ControlPair &pair)
{
    return u"Label"_s + QString::number(pair.number);
}

// Follows the same number as labelName(), so a caption and its drop-down share their suffix:
// number 12 gives "Label12" and "PopupMenu12".
QString Window1Properties::popupMenuName(const ControlPair &pair)
{
    return u"PopupMenu"_s + QString::number(pair.number);
}

QByteArray Window1Properties::window()
{
    // The size has to hold the fixed positions of the controls, since Resizeable is false and the
    // user cannot enlarge the window. The Submit button ends at 223 + 206 = 429 across and 471 +
    // 22 = 493 down, which leaves 10 and 12 units inside 439 by 505.
    return PropertyBlock::encode(PropertySchema::window(),
                                 Values{
                                     {"Placement", 0},          {"Width", 439},
                                     {"Height", 505},           {"MinWidth", 64},
                                     {"MinHeight", 64},         {"MaxWidth", 32000},
                                     {"MaxHeight", 32000},      {"Frame", 0},
                                     {"Composite", false},      {"HasBackColor", true},
                                     {"BackColor", kBlack},     {"Title", u"Created By Pemberwick"_s},
                                     {"Visible", true},         {"FullScreen", false},
                                     {"MenuBarVisible", true},  {"CloseButton", true},
                                     {"Resizeable", false},     {"LiveResize", false},
                                     {"MaximizeButton", false}, {"MinimizeButton", false},
                                     {"MacProcID", 0},
                                 });
}

QByteArray Window1Properties::label(const ControlPair &pair)
{
    // White text is meant for the window's black BackColor; change the two together. The caption
    // given as Text does double duty, because Window1 reads it back as the accessible name of the
    // drop-down.
    return PropertyBlock::encode(PropertySchema::label(),
                                 joined({
                                     placement(labelName(pair), pair.labelLeft, pair.labelTop,
                                               pair.labelWidth, kControlHeight, pair.labelTabIndex),
                                     {
                                         {"Text", latin1(pair.caption)},
                                         {"TextAlign", 1},
                                         {"TextColor", kWhite},
                                         {"Multiline", false},
                                         {"Enabled", true},
                                         {"Visible", true},
                                         {"Selectable", false},
                                         {"Transparent", false},
                                     },
                                     unbound(),
                                 }));
}

QByteArray Window1Properties::popupMenu(const ControlPair &pair)
{
    // Unlike a label, whose width comes from its pair, a drop-down has the same width for every
    // pair. InitialValue is the same action list each time, so every drop-down's block carries the
    // full text and a longer list grows all of them.
    return PropertyBlock::encode(PropertySchema::popupMenu(),
                                 joined({
                                     placement(popupMenuName(pair), pair.popupLeft, pair.popupTop,
                                               kPopupWidth, kControlHeight, pair.popupTabIndex),
                                     {
                                         {"TabStop", true},
                                         {"Enabled", true},
                                         {"InitialValue", actionListText()},
                                         {"ListIndex", 0},
                                         {"Visible", true},
                                     },
                                     unbound(),
                                 }));
}

QByteArray Window1Properties::bevelButton()
{
    // The button lists HelpTag, AutoDeactivate and InitialParent itself and takes only the font
    // from the helpers, because unbound() would also bring DataSource and DataField, which are not
    // among its values. AcceptFocus is false, which is why Window1::giveSubmitItsKey() gives the
    // button a keyboard shortcut. The name must stay equal to the literal that Window1 registers
    // and looks up.
    return PropertyBlock::encode(PropertySchema::bevelButton(),
                                 joined({
                                     placement(u"BevelButton1"_s, 223, 471, 206, 22, 39),
                                     {
                                         {"TabStop", true},
                                         {"InitialParent", QString()},
                                         {"Visible", true},
                                         {"HelpTag", QString()},
                                         {"AutoDeactivate", true},
                                         {"Enabled", true},
                                         {"Caption", u"Submit"_s},
                                         {"CaptionAlign", 3},
                                         {"CaptionPlacement", 1},
                                         {"CaptionDelta", 0},
                                         {"IconAlign", 0},
                                         {"IconDX", 0},
                                         {"IconDY", 0},
                                         {"Bevel", 0},
                                         {"HasMenu", 0},
                                         {"HasBackColor", false},
                                         {"BackColor", kBlack},
                                         {"TextColor", kBlack},
                                         {"Value", false},
                                         {"MenuValue", 0},
                                         {"ButtonType", 0},
                                         {"AcceptFocus", false},
                                     },
                                     plainSystemFont(),
                                 }));
}

} // namespace padbinder
