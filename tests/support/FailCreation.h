// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Platform.h"

#include <typeinfo>

// Makes creating one class of object give none, for as long as it lives.
class FailCreation
{
public:
    explicit FailCreation(const std::type_info &type)
        : m_standIn([&type](framework::Platform &services) {
            services.mayCreate = [&type](const std::type_info &asked) { return asked != type; };
        })
    { }

private:
    framework::Platform::StandIn m_standIn;
};
