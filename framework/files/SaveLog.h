// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLoggingCategory>

namespace framework {

// How each save chose its way and why, for a user reporting a fault:
// silent unless QT_LOGGING_RULES="framework.save.debug=true" asks.
Q_DECLARE_LOGGING_CATEGORY(lcSave)

} // namespace framework
