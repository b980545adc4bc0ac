// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "AttributeCopy.h"

#include <QLibrary>

#include <type_traits>

namespace framework {

const AttributeCopy *AttributeCopy::loaded()
{
    static const AttributeCopy calls = [] {
        // Never unloaded: a QLibrary going away leaves its library loaded.
        QLibrary attr(QStringLiteral("attr"), 1);
        QLibrary acl(QStringLiteral("acl"), 1);
        const auto take = [](QLibrary &library, auto &call, const char *name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(library.resolve(name));
            return call != nullptr;
        };
        AttributeCopy found;
        found.m_complete = take(attr, found.copyAttributes, "attr_copy_fd")
                           && take(attr, found.copyAction, "attr_copy_action")
                           && take(acl, found.copyPermissions, "perm_copy_fd")
                           && take(acl, found.hasExtendedAcl, "acl_extended_fd");
        return found;
    }();
    return calls.m_complete ? &calls : nullptr;
}

} // namespace framework
