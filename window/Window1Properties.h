// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "ControlPair.h"

#include <QByteArray>
#include <QString>

namespace padbinder {

// The settings blocks of Window1 and its controls, as the form fixes them.
class Window1Properties
{
public:
    static QByteArray window();
    static QByteArray label(const ControlPair &pair);
    static QByteArray popupMenu(const ControlPair &pair);
    static QByteArray bevelButton();

    static QString labelName(const ControlPair &pair);
    static QString popupMenuName(const ControlPair &pair);
};

} // namespace padbinder
