// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>
#include <memory>
#include <typeinfo>

namespace framework {

// Object creation may give none, and the program must cope (it raises
// NilObjectException). The gate lets tests make a given creation fail.
class ObjectCreation
{
public:
    using Gate = std::function<bool(const std::type_info &type)>;

    static bool allowed(const std::type_info &type);
    // Returns the previous gate; an empty gate lets every creation through.
    static Gate setGateForTesting(Gate replacement);
};

template<class T> std::shared_ptr<T> New()
{
    if (!ObjectCreation::allowed(typeid(T)))
        return nullptr;
    return std::make_shared<T>();
}

} // namespace framework
