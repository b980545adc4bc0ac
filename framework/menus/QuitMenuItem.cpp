// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "QuitMenuItem.h"

#include <QCoreApplication>

namespace framework {

bool QuitMenuItem::canRun(QWidget * /*focus*/) const
{
    return true;
}

void QuitMenuItem::Action(QWidget * /*focus*/)
{
    QCoreApplication::quit();
}

} // namespace framework
