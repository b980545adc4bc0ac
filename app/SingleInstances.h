// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QPointer>

#include <memory>

namespace padbinder {
class MenuBar1;
class Window1;
} // namespace padbinder

// The program's single instances. Each accessor bears its class's name.
namespace padbinder::instance {

// Holds the one MenuBar1 from its first request until the final release.
extern std::shared_ptr<padbinder::MenuBar1> _implicitInstance;

// The one MenuBar1, built on the first request. If its construction throws,
// nothing is kept and the next request builds afresh.
std::shared_ptr<padbinder::MenuBar1> MenuBar1();

// The open Window1, or a new one constructed and shown when none is open.
// The window is Qt's to own; the pointer clears itself when it closes.
QPointer<padbinder::Window1> Window1();

} // namespace padbinder::instance
