// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "MenuItem.h"

#include "EditCommands.h"

namespace framework {

// Keeps a tree of shared entries, finds them by Name, and by default passes that Name to
// EditCommands. A plain item whose Name is no edit command therefore reports that it cannot run.
MenuItem::~MenuItem() = default;

void MenuItem::Append(std::shared_ptr<MenuItem> item)
{
    m_children.push_back(std::move(item));
}

std::shared_ptr<MenuItem> MenuItem::Child(const QString &name) const
{
    for (const auto &child : m_children) {
        if (child->Name == name)
            return child;
    }
    return nullptr;
}

std::shared_ptr<MenuItem> MenuItem::_Lookup(const QString &name) const
{
    for (const auto &child : m_children) {
        // Depth first: a child is tested before its own descendants, and the first match wins
        // where Names repeat. The item that starts the search is not tested.
        if (child->Name == name)
            return child;
        if (auto found = child->_Lookup(name))
            return found;
    }
    return nullptr;
}

bool MenuItem::isSeparator() const
{
    return Text == QLatin1StringView("-");
}

bool MenuItem::canRun(QWidget *focus) const
{
    return EditCommands::canRun(Name, focus);
}

void MenuItem::Action(QWidget *focus)
{
    EditCommands::run(Name, focus);
}

} // namespace framework
