// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <acl/libacl.h>
#include <attr/libattr.h>
#include <sys/acl.h>

namespace framework {

// The calls of libattr and libacl that carry a file's extended attributes,
// ACL and permission bits to a new copy, as GNU coreutils makes them.
//
// Loaded at the first save, not linked: linked, the two libraries stood
// first in the dynamic linker's search, in the way of every symbol it
// looks up at each start, for about 1.5 M instructions before the first
// frame (bench/startup), though only a save uses them. Debian's coreutils
// needs both, so they are on every system.
class AttributeCopy
{
public:
    // The calls, loaded once; none where the libraries cannot be loaded.
    static const AttributeCopy *loaded();

    decltype(&attr_copy_fd) copyAttributes = nullptr;
    decltype(&attr_copy_action) copyAction = nullptr;
    decltype(&perm_copy_fd) copyPermissions = nullptr;
    decltype(&acl_extended_fd) hasExtendedAcl = nullptr;

private:
    bool m_complete = false; // every call found
};

} // namespace framework
