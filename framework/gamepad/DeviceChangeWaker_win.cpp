// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DeviceChangeWaker.h"

namespace framework {

DeviceChangeWaker::DeviceChangeWaker(QObject *parent)
    : Waker(parent)
{
    connect(&m_watch, &DeviceChangeWatch::changed, this, [this] {
        if (m_enabled)
            Q_EMIT woken();
    });
}

} // namespace framework
