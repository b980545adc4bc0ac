// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "PropertySchema.h"

#include <algorithm>
#include <array>

namespace framework {
namespace {

using F = PropertySchema::Field;
constexpr auto S = PropertyType::String;
constexpr auto I = PropertyType::Integer;
constexpr auto B = PropertyType::Boolean;
constexpr auto C = PropertyType::Colour;
constexpr auto Ignored = PropertyUse::Ignored;

// Placement, Frame, Composite, LiveResize and MacProcID are ignored: the
// platform places and frames a document window itself, always composited.
constexpr std::array kWindow{
    F{"Placement", I, Ignored},
    F{"Width", I},
    F{"Height", I},
    F{"MinWidth", I},
    F{"MinHeight", I},
    F{"MaxWidth", I},
    F{"MaxHeight", I},
    F{"Frame", I, Ignored},
    F{"Composite", B, Ignored},
    F{"HasBackColor", B},
    F{"BackColor", C},
    F{"Title", S},
    F{"Visible", B},
    F{"FullScreen", B},
    F{"MenuBarVisible", B},
    F{"CloseButton", B},
    F{"Resizeable", B},
    F{"LiveResize", B, Ignored},
    F{"MaximizeButton", B},
    F{"MinimizeButton", B},
    F{"MacProcID", I, Ignored},
};

// The parts control blocks are made of, in the order the blocks have them:
// every block begins with its name and where it stands; labels and
// drop-downs end with no help tag, the plain system font and no data
// binding; the push button ends with the font alone.
// Index, the Lock* anchors (fixed windows never resize), TabPanelIndex,
// AutoDeactivate, DataSource, DataField and InitialParent are ignored: they
// have no counterpart for a control placed directly in a fixed-size window.
constexpr std::array kPlacement{
    F{"Name", S},
    F{"Index", I, Ignored},
    F{"Left", I},
    F{"Top", I},
    F{"Width", I},
    F{"Height", I},
    F{"LockLeft", B, Ignored},
    F{"LockTop", B, Ignored},
    F{"LockRight", B, Ignored},
    F{"LockBottom", B, Ignored},
    F{"TabPanelIndex", I, Ignored},
    F{"TabIndex", I},
};

constexpr std::array kPlainFont{F{"TextFont", S}, F{"Bold", B}, F{"Italic", B}, F{"Underline", B}};

template<std::size_t... N> constexpr auto joined(const std::array<F, N> &...parts)
{
    std::array<F, (N + ...)> all{};
    auto out = all.begin();
    ((out = std::copy(parts.begin(), parts.end(), out)), ...);
    return all;
}

constexpr auto kUnboundTail = joined(
    std::array{F{"HelpTag", S}, F{"AutoDeactivate", B, Ignored}}, kPlainFont,
    std::array{F{"DataSource", S, Ignored}, F{"DataField", S, Ignored}, F{"InitialParent", S, Ignored}});

constexpr auto kLabel = joined(kPlacement,
                               std::array{
                                   F{"Text", S},
                                   F{"TextAlign", I},
                                   F{"TextColor", C},
                                   F{"Multiline", B},
                                   F{"Enabled", B},
                                   F{"Visible", B},
                                   F{"Selectable", B},
                                   // A QLabel never paints a background of
                                   // its own: always transparent.
                                   F{"Transparent", B, Ignored},
                               },
                               kUnboundTail);

constexpr auto kPopupMenu = joined(kPlacement,
                                   std::array{
                                       F{"TabStop", B},
                                       F{"Enabled", B},
                                       F{"InitialValue", S},
                                       F{"ListIndex", I},
                                       F{"Visible", B},
                                   },
                                   kUnboundTail);

// Bevel style, caption and icon placement, menus and toggling are ignored:
// they have no use for a plain push button with a text caption and no menu.
constexpr auto kBevelButton = joined(kPlacement,
                                     std::array{
                                         F{"TabStop", B},
                                         F{"InitialParent", S, Ignored},
                                         F{"Visible", B},
                                         F{"HelpTag", S},
                                         F{"AutoDeactivate", B, Ignored},
                                         F{"Enabled", B},
                                         F{"Caption", S},
                                         F{"CaptionAlign", I, Ignored},
                                         F{"CaptionPlacement", I, Ignored},
                                         F{"CaptionDelta", I, Ignored},
                                         F{"IconAlign", I, Ignored},
                                         F{"IconDX", I, Ignored},
                                         F{"IconDY", I, Ignored},
                                         F{"Bevel", I, Ignored},
                                         F{"HasMenu", I, Ignored},
                                         F{"HasBackColor", B},
                                         F{"BackColor", C},
                                         F{"TextColor", C},
                                         F{"Value", B, Ignored},
                                         F{"MenuValue", I, Ignored},
                                         F{"ButtonType", I, Ignored},
                                         F{"AcceptFocus", B},
                                     },
                                     kPlainFont);

constexpr PropertySchema kWindowSchema("window", kWindow);
constexpr PropertySchema kLabelSchema("label", kLabel);
constexpr PropertySchema kPopupMenuSchema("drop-down list", kPopupMenu);
constexpr PropertySchema kBevelButtonSchema("push button", kBevelButton);

} // namespace

// clang-format off
const PropertySchema &PropertySchema::window() { return kWindowSchema; }
const PropertySchema &PropertySchema::label() { return kLabelSchema; }
const PropertySchema &PropertySchema::popupMenu() { return kPopupMenuSchema; }
const PropertySchema &PropertySchema::bevelButton() { return kBevelButtonSchema; }
// clang-format on

const PropertySchema::Field *PropertySchema::field(QByteArrayView key) const
{
    for (const Field &field : m_fields) {
        if (QByteArrayView(field.key.data(), static_cast<qsizetype>(field.key.size())) == key)
            return &field;
    }
    return nullptr;
}

std::optional<PropertyType> PropertySchema::typeOf(QByteArrayView key) const
{
    const Field *found = field(key);
    return found ? std::optional(found->type) : std::nullopt;
}

bool PropertySchema::ignores(QByteArrayView key) const
{
    const Field *found = field(key);
    return found && found->use == PropertyUse::Ignored;
}

} // namespace framework
