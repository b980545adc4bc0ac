// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DescriptorWaker.h"

#include <cerrno>
#include <unistd.h>

namespace framework {

DescriptorWaker::DescriptorWaker(int descriptor, QObject *parent)
    : Waker(parent)
    , m_descriptor(descriptor)
    , m_notifier(std::make_unique<QSocketNotifier>(descriptor, QSocketNotifier::Read))
{
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &Waker::woken);
}

DescriptorWaker::~DescriptorWaker()
{
    // The notifier first: it leaves the event loop's watch before its
    // descriptor is gone.
    m_notifier.reset();
    ::close(m_descriptor);
}

// Reads whatever waits: the pad's own copy of its events (SDL reads its
// own), or inotify's records.
bool DescriptorWaker::drain()
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(m_descriptor, buffer, sizeof buffer);
        if (count > 0)
            continue;
        if (count < 0 && errno == EINTR)
            continue;
        return count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
}

} // namespace framework
