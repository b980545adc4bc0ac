// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <cerrno>
#include <sys/stat.h>

// What the save's parts share of the system's calls.
namespace framework::systemCall {

// A call the system interrupted, made again.
template<typename Call> auto retried(Call call)
{
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// An errno as the system words it, as the user is told.
inline QString reason(int error)
{
    return qt_error_string(error);
}

inline bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

} // namespace framework::systemCall
