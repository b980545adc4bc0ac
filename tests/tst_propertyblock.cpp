// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The settings-block format: exact bytes, the program's 30 blocks in their
// kinds' order, and the refusal of damaged blocks before anything is applied.
#include "framework/controls/Label.h"
#include "framework/settings/PropertyBlock.h"
#include "framework/settings/PropertySchema.h"
#include "window/ActionList.h"
#include "window/ControlPair.h"
#include "window/Window1Blocks.h"
#include "window/Window1Properties.h"

#include <QTest>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using framework::Property;
using framework::PropertyBlock;
using framework::PropertySchema;
using framework::PropertyValue;
using framework::Rgb;
using padbinder::Window1Properties;

// Checks the settings blocks, byte strings that hold the properties of a window or control as key,
// space and value. encode() writes a list of properties, and decode() reads the bytes back with a
// PropertySchema, which knows the keys, types and order of one kind. Some tests fix the bytes for
// each type, some compare the program's own blocks with the keys and values of its form, and
// others feed in wrong values or damaged bytes, which must be refused with a message. keysOf() and
// valueOf() reduce a decoded list to what a check compares.
Q_DECLARE_METATYPE(PropertyValue)
Q_DECLARE_METATYPE(Property)
Q_DECLARE_METATYPE(const PropertySchema *)

namespace {

// Keeps the order in which the properties were given, since the checks on the result are checks of
// order.
QStringList keysOf(const std::vector<Property> &properties)
{
    QStringList keys;
    for (const Property &p : properties)
        keys.append(QString::fromLatin1(p.key));
    return keys;
}

// The schema's keys carry their own length, and passing it avoids relying on a closing zero byte.
QStringList keysOf(const PropertySchema &schema)
{
    QStringList keys;
    for (const auto &field : schema.fields())
        keys.append(QString::fromLatin1(field.key.data(), static_cast<qsizetype>(field.key.size())));
    return keys;
}

// Returns the value of the first property with this key. A missing key gives a default
// PropertyValue, the same value that sharedControlValues() uses as none.
PropertyValue valueOf(const std::vector<Property> &properties, const char *key)
{
    for (const Property &p : properties) {
        if (p.key == key)
            return p.value;
    }
    return {};
}

// The smallest 32-bit integer, -2147483648, which each control's Index holds. It is the edge case
// for the integer encoding as well.
constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();

} // namespace

class PropertyBlockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodesEachTypeExactly_data();
    void encodesEachTypeExactly();
    void everyBlockHoldsItsKindsKeysInOrder_data();
    void everyBlockHoldsItsKindsKeysInOrder();
    void blocksBuiltWithTheProgramAreTheFormsOwn();
    void windowBlockHasTheFormsValues();
    void sharedControlValues_data();
    void sharedControlValues();
    void actionListText();
    void blockTakesItsKindsOrder();
    void refusesValuesThatDoNotMakeABlock_data();
    void refusesValuesThatDoNotMakeABlock();
    void refusesDamagedBlocks_data();
    void refusesDamagedBlocks();
    void damagedBlockChangesNothing();
    void labelFontFollowsItsBlock_data();
    void labelFontFollowsItsBlock();
};

// Each entry is the key, one space and the value. Integers and string lengths take four bytes with
// the highest first, a boolean one byte and a colour three. The sizes are passed to QByteArray
// because a zero byte would otherwise end the literal.
void PropertyBlockTest::encodesEachTypeExactly_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<PropertyValue>("value");
    QTest::addColumn<QByteArray>("bytes");

    // The length counts UTF-8 bytes, not characters: "Aé" has 2 characters but 3 bytes, so the
    // entry takes 5 + 1 + 4 + 3 = 13. The literal is split before the A, because \x03A would be
    // read as one hexadecimal escape.
    QTest::newRow("string") << "Title"_ba << PropertyValue(u"Aé"_s)
                            << QByteArray("Title \x00\x00\x00\x03"
                                          "A\xc3\xa9",
                                          13);
    QTest::newRow("empty string") << "HelpTag"_ba << PropertyValue(QString())
                                  << QByteArray("HelpTag \x00\x00\x00\x00", 12);
    // 439 is 1 * 256 + 183, hence the bytes 00 00 01 b7.
    QTest::newRow("integer") << "Width"_ba << PropertyValue(439) << QByteArray("Width \x00\x00\x01\xb7", 10);
    QTest::newRow("smallest integer")
        << "Index"_ba << PropertyValue(kMinInt) << QByteArray("Index \x80\x00\x00\x00", 10);
    QTest::newRow("negative integer")
        << "Left"_ba << PropertyValue(-2) << QByteArray("Left \xff\xff\xff\xfe", 9);
    QTest::newRow("true") << "Visible"_ba << PropertyValue(true) << QByteArray("Visible \x01", 9);
    QTest::newRow("false") << "Bold"_ba << PropertyValue(false) << QByteArray("Bold \x00", 6);
    QTest::newRow("colour") << "BackColor"_ba << PropertyValue(Rgb{255, 128, 0})
                            << QByteArray("BackColor \xff\x80\x00", 13);
}

// Encodes one property, compares the bytes, then decodes them again. No schema is needed for
// writing, while reading needs one, because the bytes do not say what type a value has.
void PropertyBlockTest::encodesEachTypeExactly()
{
    QFETCH(QByteArray, key);
    QFETCH(PropertyValue, value);
    QFETCH(QByteArray, bytes);

    const Property property{key, value};
    QCOMPARE(PropertyBlock::encode({property}), bytes);
    // The same bytes read back with the types of a kind that has the key.
    const PropertySchema &schema = key == "Title"       ? PropertySchema::window()
                                   : key == "BackColor" ? PropertySchema::bevelButton()
                                                        : PropertySchema::label();
    const std::vector<Property> decoded = PropertyBlock::decode(bytes, schema);
    // A block need not hold all keys of its kind to be decoded. The count is checked first, so
    // front() is not called on an empty list.
    QCOMPARE(decoded.size(), 1u);
    QVERIFY(decoded.front() == property);
}

// Writes the expected keys out by hand, instead of taking them from the schemas, so that a mistake
// in a schema shows up.
void PropertyBlockTest::everyBlockHoldsItsKindsKeysInOrder_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<const PropertySchema *>("schema");
    QTest::addColumn<QStringList>("keys");

    // The 12 keys that open the block of every kind of control. Each kind then adds its own: 17
    // for a label, 14 for a pop-up menu and 26 for the button.
    const QStringList common{u"Name"_s,      u"Index"_s,      u"Left"_s,          u"Top"_s,
                             u"Width"_s,     u"Height"_s,     u"LockLeft"_s,      u"LockTop"_s,
                             u"LockRight"_s, u"LockBottom"_s, u"TabPanelIndex"_s, u"TabIndex"_s};
    const QStringList label =
        common + QStringList{u"Text"_s,         u"TextAlign"_s,      u"TextColor"_s,  u"Multiline"_s,
                             u"Enabled"_s,      u"Visible"_s,        u"Selectable"_s, u"Transparent"_s,
                             u"HelpTag"_s,      u"AutoDeactivate"_s, u"TextFont"_s,   u"Bold"_s,
                             u"Italic"_s,       u"Underline"_s,      u"DataSource"_s, u"DataField"_s,
                             u"InitialParent"_s};
    const QStringList popup =
        common + QStringList{u"TabStop"_s,   u"Enabled"_s,      u"InitialValue"_s,   u"ListIndex"_s,
                             u"Visible"_s,   u"HelpTag"_s,      u"AutoDeactivate"_s, u"TextFont"_s,
                             u"Bold"_s,      u"Italic"_s,       u"Underline"_s,      u"DataSource"_s,
                             u"DataField"_s, u"InitialParent"_s};
    const QStringList button =
        common + QStringList{u"TabStop"_s,          u"InitialParent"_s, u"Visible"_s,   u"HelpTag"_s,
                             u"AutoDeactivate"_s,   u"Enabled"_s,       u"Caption"_s,   u"CaptionAlign"_s,
                             u"CaptionPlacement"_s, u"CaptionDelta"_s,  u"IconAlign"_s, u"IconDX"_s,
                             u"IconDY"_s,           u"Bevel"_s,         u"HasMenu"_s,   u"HasBackColor"_s,
                             u"BackColor"_s,        u"TextColor"_s,     u"Value"_s,     u"MenuValue"_s,
                             u"ButtonType"_s,       u"AcceptFocus"_s,   u"TextFont"_s,  u"Bold"_s,
                             u"Italic"_s,           u"Underline"_s};
    const QStringList window{u"Placement"_s,  u"Width"_s,        u"Height"_s,         u"MinWidth"_s,
                             u"MinHeight"_s,  u"MaxWidth"_s,     u"MaxHeight"_s,      u"Frame"_s,
                             u"Composite"_s,  u"HasBackColor"_s, u"BackColor"_s,      u"Title"_s,
                             u"Visible"_s,    u"FullScreen"_s,   u"MenuBarVisible"_s, u"CloseButton"_s,
                             u"Resizeable"_s, u"LiveResize"_s,   u"MaximizeButton"_s, u"MinimizeButton"_s,
                             u"MacProcID"_s};
    // The program's tables have as many keys as the form's blocks.
    QCOMPARE(PropertySchema::label().fields().size(), std::size_t(29));
    QCOMPARE(PropertySchema::popupMenu().fields().size(), std::size_t(26));
    QCOMPARE(PropertySchema::bevelButton().fields().size(), std::size_t(38));
    QCOMPARE(PropertySchema::window().fields().size(), std::size_t(21));

    // The rows store the schema's address, so window() and its like must return a reference to an
    // object that lives until the tests have run.
    QTest::newRow("Window1") << Window1Properties::window() << &PropertySchema::window() << window;
    for (const padbinder::ControlPair &pair : padbinder::kControlPairs) {
        QTest::addRow("PopupMenu%d", pair.number)
            << Window1Properties::popupMenu(pair) << &PropertySchema::popupMenu() << popup;
        QTest::addRow("Label%d", pair.number)
            << Window1Properties::label(pair) << &PropertySchema::label() << label;
    }
    QTest::newRow("BevelButton1") << Window1Properties::bevelButton() << &PropertySchema::bevelButton()
                                  << button;
}

void PropertyBlockTest::everyBlockHoldsItsKindsKeysInOrder()
{
    QFETCH(QByteArray, block);
    QFETCH(const PropertySchema *, schema);
    QFETCH(QStringList, keys);

    // Block and schema are each compared with the written list. Comparing them with one another
    // would miss a key absent from both.
    QCOMPARE(keysOf(PropertyBlock::decode(block, *schema)), keys);
    QCOMPARE(keysOf(*schema), keys);
}

void PropertyBlockTest::windowBlockHasTheFormsValues()
{
    const std::vector<Property> decoded =
        PropertyBlock::decode(Window1Properties::window(), PropertySchema::window());
    // The order of this table does not matter, since valueOf() searches by key. The type does:
    // PropertyValue tells an integer 0 from false, so Frame and Composite are not interchangeable.
    const std::vector<std::pair<const char *, PropertyValue>> expected{
        {"Placement", 0},
        {"Width", 439},
        {"Height", 505},
        {"MinWidth", 64},
        {"MinHeight", 64},
        {"MaxWidth", 32000},
        {"MaxHeight", 32000},
        {"Frame", 0},
        {"Composite", false},
        {"HasBackColor", true},
        {"BackColor", Rgb{0, 0, 0}},
        {"Title", u"Created By Pemberwick"_s},
        {"Visible", true},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"CloseButton", true},
        {"Resizeable", false},
        {"LiveResize", false},
        {"MaximizeButton", false},
        {"MinimizeButton", false},
        {"MacProcID", 0},
    };
    for (const auto &[key, value] : expected)
        QVERIFY2(valueOf(decoded, key) == value, key);
}

// One row holds what every label, every pop-up menu and the button must have under a key, and none
// leaves a kind unchecked.
void PropertyBlockTest::sharedControlValues_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<PropertyValue>("label");
    QTest::addColumn<PropertyValue>("popup");
    QTest::addColumn<PropertyValue>("button");

    const PropertyValue none; // the kind has no such key
    const PropertyValue empty(QString{});
    QTest::newRow("Index") << "Index"_ba << PropertyValue(kMinInt) << PropertyValue(kMinInt)
                           << PropertyValue(kMinInt);
    QTest::newRow("Height") << "Height"_ba << PropertyValue(23) << PropertyValue(23) << PropertyValue(22);
    QTest::newRow("LockLeft") << "LockLeft"_ba << PropertyValue(true) << PropertyValue(true)
                              << PropertyValue(true);
    QTest::newRow("LockTop") << "LockTop"_ba << PropertyValue(true) << PropertyValue(true)
                             << PropertyValue(true);
    QTest::newRow("LockRight") << "LockRight"_ba << PropertyValue(false) << PropertyValue(false)
                               << PropertyValue(false);
    QTest::newRow("LockBottom") << "LockBottom"_ba << PropertyValue(false) << PropertyValue(false)
                                << PropertyValue(false);
    QTest::newRow("TabPanelIndex") << "TabPanelIndex"_ba << PropertyValue(0) << PropertyValue(0)
                                   << PropertyValue(0);
    QTest::newRow("TabStop") << "TabStop"_ba << none << PropertyValue(true) << PropertyValue(true);
    QTest::newRow("Enabled") << "Enabled"_ba << PropertyValue(true) << PropertyValue(true)
                             << PropertyValue(true);
    QTest::newRow("Visible") << "Visible"_ba << PropertyValue(true) << PropertyValue(true)
                             << PropertyValue(true);
    QTest::newRow("AutoDeactivate") << "AutoDeactivate"_ba << PropertyValue(true) << PropertyValue(true)
                                    << PropertyValue(true);
    QTest::newRow("HelpTag") << "HelpTag"_ba << empty << empty << empty;
    QTest::newRow("InitialParent") << "InitialParent"_ba << empty << empty << empty;
    QTest::newRow("TextFont") << "TextFont"_ba << PropertyValue(u"System"_s) << PropertyValue(u"System"_s)
                              << PropertyValue(u"System"_s);
    QTest::newRow("Bold") << "Bold"_ba << PropertyValue(false) << PropertyValue(false)
                          << PropertyValue(false);
    QTest::newRow("Italic") << "Italic"_ba << PropertyValue(false) << PropertyValue(false)
                            << PropertyValue(false);
    QTest::newRow("Underline") << "Underline"_ba << PropertyValue(false) << PropertyValue(false)
                               << PropertyValue(false);
    QTest::newRow("DataSource") << "DataSource"_ba << empty << empty << none;
    QTest::newRow("DataField") << "DataField"_ba << empty << empty << none;
    QTest::newRow("TextAlign") << "TextAlign"_ba << PropertyValue(1) << none << none;
    QTest::newRow("TextColor") << "TextColor"_ba << PropertyValue(Rgb{255, 255, 255}) << none
                               << PropertyValue(Rgb{0, 0, 0});
    QTest::newRow("Multiline") << "Multiline"_ba << PropertyValue(false) << none << none;
    QTest::newRow("Selectable") << "Selectable"_ba << PropertyValue(false) << none << none;
    QTest::newRow("Transparent") << "Transparent"_ba << PropertyValue(false) << none << none;
    QTest::newRow("ListIndex") << "ListIndex"_ba << none << PropertyValue(0) << none;
    QTest::newRow("Caption") << "Caption"_ba << none << none << PropertyValue(u"Submit"_s);
    QTest::newRow("CaptionAlign") << "CaptionAlign"_ba << none << none << PropertyValue(3);
    QTest::newRow("CaptionPlacement") << "CaptionPlacement"_ba << none << none << PropertyValue(1);
    QTest::newRow("HasMenu") << "HasMenu"_ba << none << none << PropertyValue(0);
    QTest::newRow("HasBackColor") << "HasBackColor"_ba << none << none << PropertyValue(false);
    QTest::newRow("BackColor") << "BackColor"_ba << none << none << PropertyValue(Rgb{0, 0, 0});
    QTest::newRow("Value") << "Value"_ba << none << none << PropertyValue(false);
    QTest::newRow("AcceptFocus") << "AcceptFocus"_ba << none << none << PropertyValue(false);
    // Labels and pop-up menus have the keys of these last four rows too, but none leaves them out:
    // the rows check the button's own position, width and tab order.
    QTest::newRow("Button Left") << "Left"_ba << none << none << PropertyValue(223);
    QTest::newRow("Button Top") << "Top"_ba << none << none << PropertyValue(471);
    QTest::newRow("Button Width") << "Width"_ba << none << none << PropertyValue(206);
    QTest::newRow("Button TabIndex") << "TabIndex"_ba << none << none << PropertyValue(39);
}

// Runs through all control pairs in each row, and stops at the first pair that is wrong. The
// button exists once and is checked after the loop.
void PropertyBlockTest::sharedControlValues()
{
    QFETCH(QByteArray, key);
    QFETCH(PropertyValue, label);
    QFETCH(PropertyValue, popup);
    QFETCH(PropertyValue, button);

    const PropertyValue none;
    for (const padbinder::ControlPair &pair : padbinder::kControlPairs) {
        if (label != none)
            QCOMPARE(
                valueOf(PropertyBlock::decode(Window1Properties::label(pair), PropertySchema::label()), key),
                label);
        if (popup != none)
            QCOMPARE(valueOf(PropertyBlock::decode(Window1Properties::popupMenu(pair),
                                                   PropertySchema::popupMenu()),
                             key),
                     popup);
    }
    if (button != none)
        QCOMPARE(
            valueOf(PropertyBlock::decode(Window1Properties::bevelButton(), PropertySchema::bevelButton()),
                    key),
            button);
}

void PropertyBlockTest::actionListText()
{
    // The qualified name is needed, because inside this class the plain one means the test itself.
    const QString text = padbinder::actionListText();
    QCOMPARE(text.size(), 659);
    QVERIFY(!text.contains(u'\n'));
    const QStringList pieces = text.split(u'\r');
    // 50 pieces mean 49 carriage returns, which leaves 610 of the 659 characters for the action
    // names. split() keeps empty pieces, so the leading return and the two closing ones show up as
    // pieces 0, 48 and 49.
    QCOMPARE(pieces.size(), 50); // blank, 47 actions, two empty pieces
    QCOMPARE(pieces.at(0), QString());
    QCOMPARE(pieces.at(1), u"Jump"_s);
    QCOMPARE(pieces.at(47), u"Force witch spawn"_s);
    QCOMPARE(pieces.at(48), QString());
    QCOMPARE(pieces.at(49), QString());
}

// Each row damages a block in one way and gives the words to expect in the message. The offset in
// it is where the damaged entry's key begins, not the byte at which reading failed.
void PropertyBlockTest::refusesDamagedBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QString>("message");

    // 19 bytes: Text takes 5 + 4 + 1 = 10 and Left takes 5 + 4 = 9, so Left starts at offset 10
    // and whatever is appended at 19. A label's own order has Left before Text, but this encode()
    // keeps the order given and decode() accepts it.
    const QByteArray good = PropertyBlock::encode({{"Text", u"A"_s}, {"Left", 40}});
    QTest::newRow("cut inside an integer")
        << good.left(good.size() - 1)
        << u"value cut off by the end of the block at key \"Left\", offset 10"_s;
    QTest::newRow("key without a value")
        << good + "Top" << u"a key without a value at key \"Top\", offset 19"_s;
    QTest::newRow("key followed by nothing")
        << good + "Top " << u"value cut off by the end of the block at key \"Top\", offset 19"_s;
    // Decoding must stop at an unknown key: with no type for it, the length of its value cannot be
    // known either.
    QTest::newRow("unknown key") << PropertyBlock::encode({{"Text", u"A"_s}}) + "Colour \x01\x02\x03"
                                 << u"a key that a label does not have at key \"Colour\", offset 10"_s;
    QTest::newRow("string past the end")
        << QByteArray("Text \x00\x00\x01\x00"
                      "abc",
                      12)
        << u"a string of 256 bytes that runs past the end of the block at key \"Text\", offset 0"_s;
    // The largest length four bytes can hold. It must be read as unsigned, since as a signed
    // number it would be -1 and seem to fit in the block.
    QTest::newRow("huge string length")
        << QByteArray("Text \xff\xff\xff\xff", 9) << u"a string of 4294967295 bytes that runs past the end"_s;
    QTest::newRow("boolean not 0 or 1")
        << QByteArray("Bold \x02", 6)
        << u"a boolean byte of 2 (only 0 and 1 are valid) at key \"Bold\", offset 0"_s;
}

// This encode() takes a schema and puts the values in the schema's order. Reversed values must
// therefore give the very bytes they were decoded from.
void PropertyBlockTest::blockTakesItsKindsOrder()
{
    const QByteArray block = Window1Properties::window();
    std::vector<Property> values = PropertyBlock::decode(block, PropertySchema::window());
    std::reverse(values.begin(), values.end());
    QCOMPARE(PropertyBlock::encode(PropertySchema::window(), values), block);
}

// Each row starts from the window's valid values, removes the key in dropped and adds the property
// in added. An empty dropped removes nothing, and an empty key in added adds nothing.
void PropertyBlockTest::refusesValuesThatDoNotMakeABlock_data()
{
    QTest::addColumn<QByteArray>("dropped");
    QTest::addColumn<Property>("added");
    QTest::addColumn<QString>("message");

    QTest::newRow("a key without its value") << "Title"_ba << Property{} << u"no value for \"Title\""_s;
    QTest::newRow("a key the kind does not have") << QByteArray() << Property{"Caption", u"Submit"_s}
                                                  << u"a value for a key it does not have, \"Caption\""_s;
    // Width is dropped first, or the new one would be a second value, which is another error.
    QTest::newRow("a value of the wrong type")
        << "Width"_ba << Property{"Width", u"439"_s} << u"a value of the wrong type for \"Width\""_s;
    QTest::newRow("a second value") << QByteArray() << Property{"Visible", false}
                                    << u"a second value for \"Visible\""_s;
}

void PropertyBlockTest::refusesValuesThatDoNotMakeABlock()
{
    QFETCH(QByteArray, dropped);
    QFETCH(Property, added);
    QFETCH(QString, message);

    std::vector<Property> values =
        PropertyBlock::decode(Window1Properties::window(), PropertySchema::window());
    std::erase_if(values, [&dropped](const Property &p) { return p.key == dropped; });
    if (!added.key.isEmpty())
        values.push_back(added);
    try {
        PropertyBlock::encode(PropertySchema::window(), values);
        // QFAIL returns from the test and throws nothing, so the catch below cannot swallow it.
        QFAIL("the values were accepted");
    } catch (const framework::PropertyBlockException &e) {
        // Compares the whole message, which begins with the kind and has no offset, as there are
        // no bytes yet.
        QCOMPARE(e.message(), u"Invalid window settings: "_s + message);
    }
}

void PropertyBlockTest::refusesDamagedBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(QString, message);

    try {
        PropertyBlock::decode(block, PropertySchema::label());
        QFAIL("the block was accepted");
    } catch (const framework::PropertyBlockException &e) {
        // Looks for a part, because the row with the huge length leaves out the key and offset.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith(u"Invalid label settings: "_s), qPrintable(e.message()));
    }
}

void PropertyBlockTest::damagedBlockChangesNothing()
{
    QWidget parent;
    framework::Label label(&parent);
    label.setText(u"before"_s);
    label.setGeometry(1, 2, 3, 4);
    // The first two entries are valid and the unknown key comes last. A label that applied entries
    // while reading would already have the new text and position when the error came.
    const QByteArray block = PropertyBlock::encode({{"Text", u"after"_s}, {"Left", 99}}) + "Nonsense \x01";

    QVERIFY_THROWS_EXCEPTION(framework::PropertyBlockException, label.applyProperties(block));
    QCOMPARE(label.text(), u"before"_s);
    QCOMPARE(label.geometry(), QRect(1, 2, 3, 4));
}

// ownFont tells whether the label must have set a font itself. System without a style asks for
// nothing beyond the inherited font, while a style or a named family does.
void PropertyBlockTest::labelFontFollowsItsBlock_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<PropertyValue>("value");
    QTest::addColumn<bool>("ownFont");

    QTest::newRow("plain system font") << "TextFont"_ba << PropertyValue(u"System"_s) << false;
    QTest::newRow("not bold") << "Bold"_ba << PropertyValue(false) << false;
    QTest::newRow("bold") << "Bold"_ba << PropertyValue(true) << true;
    QTest::newRow("italic") << "Italic"_ba << PropertyValue(true) << true;
    QTest::newRow("underline") << "Underline"_ba << PropertyValue(true) << true;
    QTest::newRow("named family") << "TextFont"_ba << PropertyValue(u"Serif"_s) << true;
}

void PropertyBlockTest::labelFontFollowsItsBlock()
{
    QFETCH(QByteArray, key);
    QFETCH(PropertyValue, value);
    QFETCH(bool, ownFont);

    QWidget parent;
    framework::Label label(&parent);
    label.applyProperties(PropertyBlock::encode({{key, value}}));

    // A plain style keeps the inherited font rather than setting one.
    QCOMPARE(label.testAttribute(Qt::WA_SetFont), ownFont);
    // Bold is the only style with a row for false, so its expected value comes from the row; the
    // italic and underline rows are true.
    if (key == "Bold")
        QCOMPARE(label.font().bold(), std::get<bool>(value));
    else if (key == "Italic")
        QVERIFY(label.font().italic());
    else if (key == "Underline")
        QVERIFY(label.font().underline());
    else if (ownFont)
        QCOMPARE(label.font().families().value(0), u"Serif"_s);
}

// Makes the QApplication that the labels need. The test defined below it still runs, as QtTest
// finds the slots through the class's meta-object.
QTEST_MAIN(PropertyBlockTest)
// The program reads its blocks as the build encoded them: they must be the
// very bytes the form's settings encode to today.
void PropertyBlockTest::blocksBuiltWithTheProgramAreTheFormsOwn()
{
    QCOMPARE(padbinder::Window1Blocks::window(), Window1Properties::window());
    // Window1Blocks takes an index and Window1Properties the pair itself, so the built blocks must
    // lie in the order of kControlPairs. A swap would show as different bytes.
    for (std::size_t i = 0; i < padbinder::kControlPairs.size(); ++i) {
        const padbinder::ControlPair &pair = padbinder::kControlPairs[i];
        QCOMPARE(padbinder::Window1Blocks::label(i), Window1Properties::label(pair));
        QCOMPARE(padbinder::Window1Blocks::popupMenu(i), Window1Properties::popupMenu(pair));
    }
    QCOMPARE(padbinder::Window1Blocks::bevelButton(), Window1Properties::bevelButton());
}

#include "tst_propertyblock.moc"
