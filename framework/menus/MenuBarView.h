// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QMenuBar>

#include <memory>
#include <vector>

namespace framework {

class MenuBar;
class MenuItem;

// Shows a menu tree in a window as a QMenuBar. Items with AutoEnable follow
// what the window's focused widget can take, refreshed when a menu opens and
// when the focus moves; each command runs under the exception policy.
class MenuBarView : public QMenuBar
{
public:
    MenuBarView(std::shared_ptr<MenuBar> model, QWidget *parent);

    const std::shared_ptr<MenuBar> &model() const { return m_model; }
    void refreshEnabled();

private:
    void addItem(QMenu &menu, const std::shared_ptr<MenuItem> &item);

    std::shared_ptr<MenuBar> m_model;
    std::vector<std::pair<QAction *, std::shared_ptr<MenuItem>>> m_actions;
};

} // namespace framework
