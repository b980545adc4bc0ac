// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/controls/Window.h"
#include "framework/gamepad/PadInput.h"

#include <QRect>

#include <functional>
#include <memory>

namespace framework {
class BevelButton;
class Label;
class MenuItem;
class PopupMenu;
class QuitMenuItem;
} // namespace framework

namespace padbinder {

// The binding editor: fourteen gamepad controls, each a caption over a
// drop-down of actions, and a Submit button. The selections are the user's
// alone; nothing reads them.
class Window1 : public framework::Window
{
public:
    // What the window needs from outside itself: the shared menu bar, and
    // what Submit runs.
    struct Wiring
    {
        std::function<std::shared_ptr<framework::MenuBar>()> menuBar;
        std::function<void()> submit;
    };

    static inline const QString kFullClassName = QStringLiteral("Window1.Window1");
    // Free for what the window shows besides its controls: below the
    // picture, left of Submit, in the content area's coordinates.
    static constexpr QRect kFreeLowerLeft{10, 360, 205, 133};

    explicit Window1(Wiring wiring);

    void _CreateControls0();

    framework::PopupMenu *PopupMenu4() const;
    framework::Label *Label4() const;
    framework::PopupMenu *PopupMenu5() const;
    framework::Label *Label5() const;
    framework::PopupMenu *PopupMenu6() const;
    framework::Label *Label6() const;
    framework::PopupMenu *PopupMenu7() const;
    framework::Label *Label7() const;
    framework::PopupMenu *PopupMenu8() const;
    framework::Label *Label8() const;
    framework::PopupMenu *PopupMenu9() const;
    framework::Label *Label9() const;
    framework::PopupMenu *PopupMenu10() const;
    framework::Label *Label10() const;
    framework::PopupMenu *PopupMenu11() const;
    framework::Label *Label11() const;
    framework::PopupMenu *PopupMenu12() const;
    framework::Label *Label12() const;
    framework::PopupMenu *PopupMenu13() const;
    framework::Label *Label13() const;
    framework::PopupMenu *PopupMenu14() const;
    framework::Label *Label14() const;
    framework::PopupMenu *PopupMenu15() const;
    framework::Label *Label15() const;
    framework::PopupMenu *PopupMenu16() const;
    framework::Label *Label16() const;
    framework::PopupMenu *PopupMenu17() const;
    framework::Label *Label17() const;
    framework::BevelButton *BevelButton1() const;

    void BevelButton1_Action() const;

    // The drop-down of the pair that stands for a control of a real pad;
    // none for an input that no pair stands for (Back, Start, the stick's
    // directions).
    framework::PopupMenu *popupMenuFor(framework::PadInput control) const;

    std::shared_ptr<framework::MenuItem> EditMenu() const;
    std::shared_ptr<framework::MenuItem> EditSelectAll() const;
    std::shared_ptr<framework::MenuItem> UntitledMenu0() const;
    std::shared_ptr<framework::MenuItem> EditClear() const;
    std::shared_ptr<framework::MenuItem> EditPaste() const;
    std::shared_ptr<framework::MenuItem> EditCopy() const;
    std::shared_ptr<framework::MenuItem> EditCut() const;
    std::shared_ptr<framework::MenuItem> UntitledMenu1() const;
    std::shared_ptr<framework::MenuItem> EditUndo() const;
    std::shared_ptr<framework::MenuItem> FileMenu() const;
    std::shared_ptr<framework::QuitMenuItem> FileQuit() const;

protected:
    void Layout() override;
    void CreateControls() override;

private:
    template<class Kind> Kind *createControl(const QString &name, QByteArrayView block);
    static void giveSubmitItsKey(framework::BevelButton &submit);
    std::shared_ptr<framework::MenuItem> menuItem(const QString &name) const;

    Wiring m_wiring;
};

} // namespace padbinder
