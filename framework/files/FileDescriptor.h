// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace framework {

// An open file descriptor, closed when it goes.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int handle)
        : m_handle(handle)
    { }
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor &&other) noexcept
        : m_handle(std::exchange(other.m_handle, -1))
    { }
    FileDescriptor &operator=(FileDescriptor &&other) noexcept
    {
        reset(std::exchange(other.m_handle, -1));
        return *this;
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_handle; }
    explicit operator bool() const { return m_handle >= 0; }
    // Closes the one held, if any, and holds handle.
    void reset(int handle = -1)
    {
        if (m_handle >= 0)
            ::close(m_handle);
        m_handle = handle;
    }
    // Closes it and tells whether the system reported an error then: 0 or
    // the errno. On Linux the descriptor is gone even when close() fails,
    // so it is never retried.
    int close()
    {
        const int result = ::close(std::exchange(m_handle, -1));
        return result == 0 ? 0 : errno;
    }

private:
    int m_handle = -1;
};

} // namespace framework
