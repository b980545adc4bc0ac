// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Each settings key is spelled twice, once per layer: in its kind's schema
// (the decoder, which knows no widget) and in the applier table beside the
// control that applies it. This holds the two together, in every build.
#include "framework/controls/BevelButton.h"
#include "framework/controls/Control.h"
#include "framework/controls/Label.h"
#include "framework/controls/PopupMenu.h"
#include "framework/controls/Window.h"
#include "framework/settings/PropertySchema.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using framework::PropertySchema;
using framework::PropertyUse;

namespace {

using Keys = std::vector<std::string>;

Keys sorted(Keys keys)
{
    std::sort(keys.begin(), keys.end());
    return keys;
}

Keys appliedBySchema(const PropertySchema &schema)
{
    Keys keys;
    for (const PropertySchema::Field &field : schema.fields())
        if (field.use == PropertyUse::Applied)
            keys.emplace_back(field.key);
    return sorted(keys);
}

// The keys a kind's tables apply: its own, and those of the shared ones
// that its schema applies (not every kind has every shared key).
template<class Table> Keys keysOfTables(const Table &own, bool withShared, const Keys &schema)
{
    Keys keys;
    for (const std::string_view key : framework::keysOf(own))
        keys.emplace_back(key);
    if (withShared)
        for (const std::string_view key : framework::Control::sharedKeys())
            if (std::find(schema.begin(), schema.end(), key) != schema.end())
                keys.emplace_back(key);
    return sorted(keys);
}

QString listed(const Keys &keys)
{
    QStringList names;
    for (const std::string &key : keys)
        names.append(QString::fromStdString(key));
    return names.join(u' ');
}

} // namespace

class AppliersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyAppliedKeyHasExactlyOneApplier_data();
    void everyAppliedKeyHasExactlyOneApplier();
};

void AppliersTest::everyAppliedKeyHasExactlyOneApplier_data()
{
    QTest::addColumn<Keys>("schema");
    QTest::addColumn<Keys>("tables");

    const auto row = [](const char *kind, const PropertySchema &schema, const auto &table, bool withShared) {
        const Keys applied = appliedBySchema(schema);
        QTest::newRow(kind) << applied << keysOfTables(table, withShared, applied);
    };
    row("label", PropertySchema::label(), framework::Label::kAppliers, true);
    row("drop-down", PropertySchema::popupMenu(), framework::PopupMenu::kAppliers, true);
    row("push button", PropertySchema::bevelButton(), framework::BevelButton::kAppliers, true);
    row("window", PropertySchema::window(), framework::Window::kAppliers, false);
}

void AppliersTest::everyAppliedKeyHasExactlyOneApplier()
{
    QFETCH(Keys, schema);
    QFETCH(Keys, tables);
    // Equal sorted lists: no applied key without an applier, none applied
    // twice (a kind's own applier shadowing a shared one), no own applier
    // for a key the schema lacks or ignores.
    QVERIFY2(schema == tables, qPrintable(u"the schema applies: %1\nthe tables apply:  %2"_s.arg(
                                   listed(schema), listed(tables))));
}

QTEST_GUILESS_MAIN(AppliersTest)
#include "tst_appliers.moc"
