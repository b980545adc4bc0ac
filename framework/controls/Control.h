// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Applier.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class QWidget;

namespace framework {

class PropertySchema;
struct Property;

// The unit a control's text size is measured in. No block sets a text size,
// so the unit is kept for the program to read back and changes nothing drawn.
enum class FontUnits : std::uint8_t { Default = 0, Pixel = 1, Point = 2 };

// What every control kind shares: a name under which its window keeps it,
// settings applied from one property block, a font unit, a tab index and
// handlers installed for named events. Each kind is also its Qt widget.
class Control
{
public:
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    QWidget &widget() const { return m_widget; }

    // Decodes the whole block first (a bad block changes nothing), then
    // applies its entries in block order.
    void applyProperties(QByteArrayView block);

    void setFontUnit(FontUnits unit) { m_fontUnit = unit; }
    FontUnits fontUnit() const { return m_fontUnit; }
    int tabIndex() const { return m_tabIndex; }

    // Installs a handler for a named event of this one control. Handlers
    // run under the application's exception policy.
    void addHandler(const QString &event, std::function<void()> handler);

    // The keys every kind shares, applied here from kSharedTable (each
    // kind's own are in its kAppliers).
    static std::vector<std::string_view> sharedKeys();

protected:
    Control(QWidget &widget, const PropertySchema &schema);

    void raiseEvent(const QString &event);

    // Applies a key only this kind has; returns false for a shared key.
    virtual bool applyOwnProperty(const Property &property) = 0;

private:
    struct Pending;
    static const Applier<Pending> kSharedTable[];

    QWidget &m_widget;
    const PropertySchema &m_schema;
    FontUnits m_fontUnit = FontUnits::Default;
    int m_tabIndex = 0;
    std::vector<std::pair<QString, std::function<void()>>> m_handlers;
};

} // namespace framework
