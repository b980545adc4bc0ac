// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

namespace framework {

// Gives the open file `to` the extended attributes of the file at `from`
// (a path, not followed if it is a link) that a copy of it must carry to be
// the same file to its users: every user.* attribute and the access ACL
// (system.posix_acl_access); security.* and trusted.* ones where this
// process may set them (elsewhere the system gives the new file its own, as
// it does to any new file). An access ACL that `to` inherited from its
// folder and `from` did not have is removed.
//
// Returns 0, or the errno of an attribute that could not be read or set. A
// file system without extended attributes has none to copy.
int copyExtendedAttributes(const QByteArray &from, int to);

} // namespace framework
