// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "AttributeCopy.h"

#include "framework/core/LibraryCall.h"

namespace framework {

const AttributeCopy *AttributeCopy::loaded()
{
    static const AttributeCopy calls = [] {
        // Never unloaded: a QLibrary going away leaves its library loaded.
        QLibrary attr(QStringLiteral("attr"), 1);
        QLibrary acl(QStringLiteral("acl"), 1);
        AttributeCopy found;
        found.m_complete = resolveCall(attr, found.copyAttributes, "attr_copy_fd")
                           && resolveCall(attr, found.copyAction, "attr_copy_action")
                           && resolveCall(acl, found.copyPermissions, "perm_copy_fd")
                           && resolveCall(acl, found.hasExtendedAcl, "acl_extended_fd");
        return found;
    }();
    return calls.m_complete ? &calls : nullptr;
}

} // namespace framework
