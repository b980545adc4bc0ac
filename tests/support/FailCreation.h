// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/ObjectCreation.h"

#include <typeinfo>

// Makes creating one class of object give none, for as long as it lives.
class FailCreation
{
public:
    explicit FailCreation(const std::type_info &type)
        : m_previous(framework::ObjectCreation::setGateForTesting(
            [&type](const std::type_info &asked) { return asked != type; }))
    { }
    ~FailCreation() { framework::ObjectCreation::setGateForTesting(std::move(m_previous)); }
    FailCreation(const FailCreation &) = delete;
    FailCreation &operator=(const FailCreation &) = delete;

private:
    framework::ObjectCreation::Gate m_previous;
};
