// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Application.h"

namespace padbinder {

// The application object. It handles no application event of its own: an
// exception that leaves a handler goes to the default report.
class App final : public framework::Application
{
};

} // namespace padbinder
