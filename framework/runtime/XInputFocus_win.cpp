// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// Windows gives the keyboard back to the window under a closed dialog
// itself: nobody is ever found holding it.

#include "XInputFocus.h"

namespace framework {

bool XInputFocus::heldByNobody()
{
    return false;
}

void XInputFocus::giveTo(QWidget *) { }

} // namespace framework
