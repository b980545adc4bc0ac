// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace framework {

// One entry of a menu tree: the menu bar is the root, its children are the
// menus, and theirs are the items. A Text of "-" is a separator line; a "&"
// marks the mnemonic letter. A shortcut reads "Cmd+<letter>": the platform's
// command key (Ctrl on Linux and Windows) with that letter.
class MenuItem
{
public:
    MenuItem() = default;
    virtual ~MenuItem();
    MenuItem(const MenuItem &) = delete;
    MenuItem &operator=(const MenuItem &) = delete;

    QString Name;
    QString Text;
    std::optional<QString> KeyboardShortcut; // unset on separators
    bool AutoEnable = true;

    void Append(std::shared_ptr<MenuItem> item);
    // The direct child with this Name, or none.
    std::shared_ptr<MenuItem> Child(const QString &name) const;
    // The item with this Name anywhere below, or none.
    std::shared_ptr<MenuItem> _Lookup(const QString &name) const;

    const std::vector<std::shared_ptr<MenuItem>> &children() const { return m_children; }
    bool isSeparator() const;

    // Automatic enabling: whether the command can run with this focus.
    virtual bool canRun(QWidget *focus) const;
    // Default handling: the standard edit commands act on the focused text
    // field; other items do nothing unless a subclass says otherwise.
    virtual void Action(QWidget *focus);

private:
    std::vector<std::shared_ptr<MenuItem>> m_children;
};

} // namespace framework
