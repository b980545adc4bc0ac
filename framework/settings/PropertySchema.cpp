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

constexpr std::array kWindow{
    F{"Placement", I},  F{"Width", I},        F{"Height", I},         F{"MinWidth", I},
    F{"MinHeight", I},  F{"MaxWidth", I},     F{"MaxHeight", I},      F{"Frame", I},
    F{"Composite", B},  F{"HasBackColor", B}, F{"BackColor", C},      F{"Title", S},
    F{"Visible", B},    F{"FullScreen", B},   F{"MenuBarVisible", B}, F{"CloseButton", B},
    F{"Resizeable", B}, F{"LiveResize", B},   F{"MaximizeButton", B}, F{"MinimizeButton", B},
    F{"MacProcID", I},
};

// The parts control blocks are made of, in the order the blocks have them:
// every block begins with its name and where it stands; labels and
// drop-downs end with no help tag, the plain system font and no data
// binding; the push button ends with the font alone.
constexpr std::array kPlacement{
    F{"Name", S},      F{"Index", I},      F{"Left", I},          F{"Top", I},
    F{"Width", I},     F{"Height", I},     F{"LockLeft", B},      F{"LockTop", B},
    F{"LockRight", B}, F{"LockBottom", B}, F{"TabPanelIndex", I}, F{"TabIndex", I},
};

constexpr std::array kPlainFont{F{"TextFont", S}, F{"Bold", B}, F{"Italic", B}, F{"Underline", B}};

template<std::size_t... N> constexpr auto joined(const std::array<F, N> &...parts)
{
    std::array<F, (N + ...)> all{};
    auto out = all.begin();
    ((out = std::copy(parts.begin(), parts.end(), out)), ...);
    return all;
}

constexpr auto kUnboundTail =
    joined(std::array{F{"HelpTag", S}, F{"AutoDeactivate", B}}, kPlainFont,
           std::array{F{"DataSource", S}, F{"DataField", S}, F{"InitialParent", S}});

constexpr auto kLabel = joined(kPlacement,
                               std::array{
                                   F{"Text", S},
                                   F{"TextAlign", I},
                                   F{"TextColor", C},
                                   F{"Multiline", B},
                                   F{"Enabled", B},
                                   F{"Visible", B},
                                   F{"Selectable", B},
                                   F{"Transparent", B},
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

constexpr auto kBevelButton =
    joined(kPlacement,
           std::array{
               F{"TabStop", B},          F{"InitialParent", S}, F{"Visible", B},   F{"HelpTag", S},
               F{"AutoDeactivate", B},   F{"Enabled", B},       F{"Caption", S},   F{"CaptionAlign", I},
               F{"CaptionPlacement", I}, F{"CaptionDelta", I},  F{"IconAlign", I}, F{"IconDX", I},
               F{"IconDY", I},           F{"Bevel", I},         F{"HasMenu", I},   F{"HasBackColor", B},
               F{"BackColor", C},        F{"TextColor", C},     F{"Value", B},     F{"MenuValue", I},
               F{"ButtonType", I},       F{"AcceptFocus", B},
           },
           kPlainFont);

} // namespace

const PropertySchema &PropertySchema::window()
{
    static constexpr PropertySchema schema("window", kWindow);
    return schema;
}

const PropertySchema &PropertySchema::label()
{
    static constexpr PropertySchema schema("label", kLabel);
    return schema;
}

const PropertySchema &PropertySchema::popupMenu()
{
    static constexpr PropertySchema schema("drop-down list", kPopupMenu);
    return schema;
}

const PropertySchema &PropertySchema::bevelButton()
{
    static constexpr PropertySchema schema("push button", kBevelButton);
    return schema;
}

std::optional<PropertyType> PropertySchema::typeOf(QByteArrayView key) const
{
    for (const Field &field : m_fields) {
        if (QByteArrayView(field.key.data(), static_cast<qsizetype>(field.key.size())) == key)
            return field.type;
    }
    return std::nullopt;
}

} // namespace framework
