// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "ExtendedAttributes.h"

#include <QList>

#include <cerrno>
#include <sys/xattr.h>

namespace framework {
namespace {

// Copies attributes in one pass: the names are listed, those in neither the must-keep nor the
// keep-if-permitted group are skipped, and each remaining value is read by path and set on the
// open descriptor. The first error that counts ends the pass. Attributes set before it stay on the
// target.
constexpr char kAccessAcl[] = "system.posix_acl_access";

bool mustBeKept(const QByteArray &name)
{
    return name.startsWith("user.") || name == kAccessAcl;
}

bool keptWherePermitted(const QByteArray &name)
{
    return name.startsWith("security.") || name.startsWith("trusted.");
}

// Reads a list or a value whose size may change between the two calls.
template<typename Read> int readGrowing(QByteArray *into, Read read)
{
    // A null buffer asks for the size; ERANGE from the second call means the data grew in between,
    // so both are repeated, at most eight times.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return errno;
        into->resize(size);
        const ssize_t got = read(into->data(), size_t(into->size()));
        if (got >= 0) {
            into->resize(got);
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
    return ERANGE;
}

bool noAttributesHere(int error)
{
    return error == ENOTSUP || error == ENOSYS;
}

} // namespace

int copyExtendedAttributes(const QByteArray &from, int to)
{
    QByteArray names;
    if (const int error = readGrowing(
            &names, [&](char *buffer, size_t size) { return ::llistxattr(from.constData(), buffer, size); }))
        return noAttributesHere(error) ? 0 : error;

    bool hadAccessAcl = false;
    // Each listed name ends in a null byte, so the split leaves an empty last piece: "user.a\0"
    // gives "user.a" and "".
    for (const QByteArray &name : names.split('\0')) {
        if (name.isEmpty() || (!mustBeKept(name) && !keptWherePermitted(name)))
            continue;
        hadAccessAcl = hadAccessAcl || name == kAccessAcl;
        QByteArray value;
        int error = readGrowing(&value, [&](char *buffer, size_t size) {
            return ::lgetxattr(from.constData(), name.constData(), buffer, size);
        });
        if (error == ENODATA) // removed since it was listed
            continue;
        if (error == 0 && ::fsetxattr(to, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            error = errno;
        // EPERM on a security.* name is passed over, but EPERM on user.* or ENOSPC on either ends
        // the copy.
        if (error != 0
            && !(keptWherePermitted(name) && (error == EPERM || error == EACCES || noAttributesHere(error))))
            return error;
    }
    if (!hadAccessAcl && ::fremovexattr(to, kAccessAcl) != 0 && errno != ENODATA && !noAttributesHere(errno))
        return errno;
    return 0;
}

} // namespace framework
