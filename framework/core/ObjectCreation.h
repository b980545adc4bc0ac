// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Platform.h"

#include <memory>
#include <typeinfo>

namespace framework {

// Creates an object of class T. Creation may give none, and the program must
// cope (it raises NilObjectException): the platform says whether it may, so
// that a test can make a given creation fail.
template<class T> std::shared_ptr<T> New()
{
    if (!Platform::current().mayCreate(typeid(T)))
        return nullptr;
    return std::make_shared<T>();
}

} // namespace framework
