// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "MenuBarView.h"

#include "MenuBar.h"
#include "QuitMenuItem.h"

#include "framework/core/ExceptionPolicy.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// Turns the menu tree into Qt menus and actions, keeping each action paired with its model item.
// The constructor builds the tree two levels deep, then refreshEnabled walks the pairs and asks
// each AutoEnable item whether it can run with the window's focused widget. Triggering an action
// passes that same widget to the item's Action.
QKeySequence keySequence(const std::optional<QString> &shortcut)
{
    if (!shortcut || shortcut->isEmpty())
        return {};
    // "Cmd+S" becomes "Ctrl+S": only the first three characters are replaced and the plus stays.
    QString portable = *shortcut;
    // Qt's "Ctrl" is the platform's command key: Cmd on macOS, Ctrl elsewhere.
    if (portable.startsWith(u"Cmd+"_s))
        portable.replace(0, 3, u"Ctrl"_s);
    return QKeySequence::fromString(portable, QKeySequence::PortableText);
}

} // namespace

MenuBarView::MenuBarView(std::shared_ptr<MenuBar> model, QWidget *parent)
    : QMenuBar(parent)
    , m_model(std::move(model))
{
    for (const auto &title : m_model->children()) {
        QMenu *menu = addMenu(title->Text);
        menu->setObjectName(title->Name);
        for (const auto &item : title->children())
            addItem(*menu, item);
        // A selection or a field's text can change without the focus moving, so opening a menu
        // asks again.
        connect(menu, &QMenu::aboutToShow, this, &MenuBarView::refreshEnabled);
    }
    connect(qApp, &QApplication::focusChanged, this, &MenuBarView::refreshEnabled);
    refreshEnabled();
}

void MenuBarView::addItem(QMenu &menu, const std::shared_ptr<MenuItem> &item)
{
    QAction *action = item->isSeparator() ? menu.addSeparator() : menu.addAction(item->Text);
    action->setObjectName(item->Name);
    // Separators leave before the pair is stored, so refreshEnabled never asks them.
    if (item->isSeparator())
        return;
    action->setShortcut(keySequence(item->KeyboardShortcut));
    const bool quits = dynamic_cast<QuitMenuItem *>(item.get()) != nullptr;
    // NoRole stops Qt on macOS from moving an item to the application menu because of its text.
    action->setMenuRole(quits ? QAction::QuitRole : QAction::NoRole);
    // The command goes to the window's focused widget, as it was before the
    // menu opened.
    connect(action, &QAction::triggered, this, [this, item] {
        ExceptionPolicy::invoke([this, &item] { item->Action(window()->focusWidget()); });
    });
    m_actions.emplace_back(action, item);
}

void MenuBarView::refreshEnabled()
{
    QWidget *focus = window()->focusWidget();
    for (const auto &[action, item] : m_actions) {
        if (item->AutoEnable)
            action->setEnabled(item->canRun(focus));
    }
}

} // namespace framework
