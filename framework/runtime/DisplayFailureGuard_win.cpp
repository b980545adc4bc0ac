// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// On Windows Qt's GUI always has the desktop to start on, and says nothing
// a person must be spared while it starts: there is nothing to guard.

#include "DisplayFailureGuard.h"

namespace framework {

DisplayFailureGuard::DisplayFailureGuard() = default;
DisplayFailureGuard::~DisplayFailureGuard() = default;

} // namespace framework
