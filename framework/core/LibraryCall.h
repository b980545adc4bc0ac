// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QLibrary>

namespace framework {

// One call of a library loaded when first needed (SDL2, libattr and libacl,
// libxcb), found by its name: call is set to it, typed as declared, and
// the answer says whether the library has it. Every library linked costs
// every start (the dynamic linker searches it for every symbol), so those
// only some runs need are loaded so instead.
template<typename Function> bool resolveCall(QLibrary &library, Function &call, const char *name)
{
    call = reinterpret_cast<Function>(library.resolve(name));
    return call != nullptr;
}

} // namespace framework
