// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Window1.h"

#include "Backdrop.h"
#include "ControlPair.h"
#include "Window1Blocks.h"
#include "Window1Properties.h"

#include "framework/controls/BevelButton.h"
#include "framework/controls/ContentArea.h"
#include "framework/controls/Label.h"
#include "framework/controls/PopupMenu.h"
#include "framework/menus/MenuBar.h"
#include "framework/menus/QuitMenuItem.h"

using namespace Qt::StringLiterals;
using framework::BevelButton;
using framework::Label;
using framework::MenuItem;
using framework::NilObjectException;
using framework::PopupMenu;

namespace padbinder {

// Puts the window together from settings blocks encoded at build time and routes its actions
// outward through m_wiring. Layout() sets the backdrop, the menu bar and the window's own block,
// while CreateControls() walks kControlPairs to make a drop-down and a label per pair, then the
// Submit button. Controls are registered under a name, and the getters find them again by that
// name on each call instead of keeping pointers. Menu getters go through menuItem() to the current
// menu bar model. A press of Submit ends in BevelButton1_Action(), which calls m_wiring.submit.
Window1::Window1(Wiring wiring)
    : framework::Window(kFullClassName)
    , m_wiring(std::move(wiring))
{ }

void Window1::Layout()
{
    setBackdrop(p());
    // Calling an empty std::function throws std::bad_function_call, so a Wiring without menuBar
    // passes a null model instead. The menu getters then depend on the check in menuItem().
    setMenuBarModel(m_wiring.menuBar ? m_wiring.menuBar() : nullptr);
    applyProperties(Window1Blocks::window());
}

void Window1::CreateControls()
{
    _CreateControls0();
}

// The name given here is the key for later lookups, and the block carries a Name of its own. Both
// come from the same Window1Properties function, or for the button from the same literal, and must
// stay equal.
template<class Kind> Kind *Window1::createControl(const QString &name, QByteArrayView block)
{
    // Parented to the content area at once, so the window owns it even if a
    // later step throws. Found again by its name, as every later use finds it.
    addControl(name, *new Kind(&contentArea()));
    Kind *created = control<Kind>(name);
    // The blocks name a font and its styles but no unit, so the unit is set here.
    created->setFontUnit(framework::FontUnits::Default);
    created->applyProperties(block);
    return created;
}

void Window1::_CreateControls0()
{
    // The index matters as well as the pair: blocks are fetched by place, names are made from the
    // pair. The build step writes the blocks in kControlPairs order, so entry 0 of the table gets
    // block 0. A place past the end makes std::array::at() throw.
    for (std::size_t i = 0; i < kControlPairs.size(); ++i) {
        const ControlPair &pair = kControlPairs[i];
        auto *popup =
            createControl<PopupMenu>(Window1Properties::popupMenuName(pair), Window1Blocks::popupMenu(i));
        // createControl() has applied the block by the time it returns, so the label already holds
        // its caption when text() is read below.
        auto *label = createControl<Label>(Window1Properties::labelName(pair), Window1Blocks::label(i));
        // A screen reader names each drop-down by its gamepad control.
        popup->setAccessibleName(label->text());
        label->setBuddy(popup);
    }
    auto *submit = createControl<BevelButton>(u"BevelButton1"_s, Window1Blocks::bevelButton());
    // The handler captures this, so it must not run after the window is gone. The button is a
    // child of the content area and goes with it.
    submit->addHandler(u"Action"_s, [this] { BevelButton1_Action(); });
    giveSubmitItsKey(*submit);
}

void Window1::giveSubmitItsKey(BevelButton &submit)
{
    // Submit takes no focus, so without a key the save would need a mouse.
    // The button's own shortcut presses it (the same click, the same
    // handler) from anywhere in the window, and screen readers announce it.
    const QKeySequence key(QKeySequence::Save);
    // Setting the text of a Qt button replaces its shortcut, so the key is given after
    // createControl() has applied the block with the caption.
    submit.setShortcut(key);
    // NativeText spells the key the platform's way: where Save is Ctrl+S, the hint reads "Save the
    // bind file (Ctrl+S)".
    const QString hint = u"Save the bind file (%1)"_s.arg(key.toString(QKeySequence::NativeText));
    submit.setToolTip(hint);
    submit.setAccessibleDescription(hint);
}

void Window1::BevelButton1_Action() const
{
    // With no submit wired, a press does nothing; calling the empty function would throw.
    if (m_wiring.submit)
        m_wiring.submit();
}

// clang-format off
PopupMenu *Window1::PopupMenu4() const { return control<PopupMenu>(u"PopupMenu4"_s); }
// The literals in these getters must match what labelName() and popupMenuName() build: a pair
// numbered 4 gives "Label4" and "PopupMenu4". Renumbering a pair means changing its getters too.
Label *Window1::Label4() const { return control<Label>(u"Label4"_s); }
PopupMenu *Window1::PopupMenu5() const { return control<PopupMenu>(u"PopupMenu5"_s); }
Label *Window1::Label5() const { return control<Label>(u"Label5"_s); }
PopupMenu *Window1::PopupMenu6() const { return control<PopupMenu>(u"PopupMenu6"_s); }
Label *Window1::Label6() const { return control<Label>(u"Label6"_s); }
PopupMenu *Window1::PopupMenu7() const { return control<PopupMenu>(u"PopupMenu7"_s); }
Label *Window1::Label7() const { return control<Label>(u"Label7"_s); }
PopupMenu *Window1::PopupMenu8() const { return control<PopupMenu>(u"PopupMenu8"_s); }
Label *Window1::Label8() const { return control<Label>(u"Label8"_s); }
PopupMenu *Window1::PopupMenu9() const { return control<PopupMenu>(u"PopupMenu9"_s); }
Label *Window1::Label9() const { return control<Label>(u"Label9"_s); }
PopupMenu *Window1::PopupMenu10() const { return control<PopupMenu>(u"PopupMenu10"_s); }
Label *Window1::Label10() const { return control<Label>(u"Label10"_s); }
PopupMenu *Window1::PopupMenu11() const { return control<PopupMenu>(u"PopupMenu11"_s); }
Label *Window1::Label11() const { return control<Label>(u"Label11"_s); }
PopupMenu *Window1::PopupMenu12() const { return control<PopupMenu>(u"PopupMenu12"_s); }
Label *Window1::Label12() const { return control<Label>(u"Label12"_s); }
PopupMenu *Window1::PopupMenu13() const { return control<PopupMenu>(u"PopupMenu13"_s); }
Label *Window1::Label13() const { return control<Label>(u"Label13"_s); }
PopupMenu *Window1::PopupMenu14() const { return control<PopupMenu>(u"PopupMenu14"_s); }
Label *Window1::Label14() const { return control<Label>(u"Label14"_s); }
PopupMenu *Window1::PopupMenu15() const { return control<PopupMenu>(u"PopupMenu15"_s); }
Label *Window1::Label15() const { return control<Label>(u"Label15"_s); }
PopupMenu *Window1::PopupMenu16() const { return control<PopupMenu>(u"PopupMenu16"_s); }
Label *Window1::Label16() const { return control<Label>(u"Label16"_s); }
PopupMenu *Window1::PopupMenu17() const { return control<PopupMenu>(u"PopupMenu17"_s); }
Label *Window1::Label17() const { return control<Label>(u"Label17"_s); }
BevelButton *Window1::BevelButton1() const { return control<BevelButton>(u"BevelButton1"_s); }

PopupMenu *Window1::popupMenuFor(framework::PadInput control) const
{
    // The first pair with this pad input wins. The parameter hides the member template control,
    // hence the this-> in the lookup.
    for (const ControlPair &pair : kControlPairs)
        if (pair.pad == control)
            return this->control<PopupMenu>(Window1Properties::popupMenuName(pair));
    // Callers must test for null before using the result.
    return nullptr;
}

// These getters throw NilObjectException when the window has no menu bar model.
std::shared_ptr<MenuItem> Window1::EditMenu() const { return menuItem(u"EditMenu"_s); }
std::shared_ptr<MenuItem> Window1::EditSelectAll() const { return menuItem(u"EditSelectAll"_s); }
std::shared_ptr<MenuItem> Window1::UntitledMenu0() const { return menuItem(u"UntitledMenu0"_s); }
std::shared_ptr<MenuItem> Window1::EditClear() const { return menuItem(u"EditClear"_s); }
std::shared_ptr<MenuItem> Window1::EditPaste() const { return menuItem(u"EditPaste"_s); }
std::shared_ptr<MenuItem> Window1::EditCopy() const { return menuItem(u"EditCopy"_s); }
std::shared_ptr<MenuItem> Window1::EditCut() const { return menuItem(u"EditCut"_s); }
std::shared_ptr<MenuItem> Window1::UntitledMenu1() const { return menuItem(u"UntitledMenu1"_s); }
std::shared_ptr<MenuItem> Window1::EditUndo() const { return menuItem(u"EditUndo"_s); }
std::shared_ptr<MenuItem> Window1::FileMenu() const { return menuItem(u"FileMenu"_s); }
// clang-format on

std::shared_ptr<framework::QuitMenuItem> Window1::FileQuit() const
{
    // The cast gives null both for a null item and for an item of another type, so either case
    // ends in the exception below. On success the result shares ownership with the menu item.
    auto quit = std::dynamic_pointer_cast<framework::QuitMenuItem>(menuItem(u"FileQuit"_s));
    if (!quit)
        throw NilObjectException(u"The menu bar has no quit item \"FileQuit\"."_s);
    return quit;
}

std::shared_ptr<MenuItem> Window1::menuItem(const QString &name) const
{
    // Checked before the model is dereferenced, on behalf of every menu getter above.
    if (!menuBarModel())
        throw NilObjectException(u"The window has no menu bar."_s);
    return menuBarModel()->_Lookup(name);
}

} // namespace padbinder
