// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Waker.h"

#include "framework/core/DeviceChangeWatch.h"

namespace framework {

// Windows' news of a device interface that came or went (a pad plugged in
// or pulled among them): SDL then looks for pads in a short burst of pumps.
class DeviceChangeWaker : public Waker
{
    Q_OBJECT

public:
    explicit DeviceChangeWaker(QObject *parent = nullptr);

    bool watching() const { return m_watch.watching(); }
    // The news comes as it happens: nothing waits to be taken.
    bool drain() override { return true; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }

private:
    DeviceChangeWatch m_watch;
    bool m_enabled = true;
};

} // namespace framework
