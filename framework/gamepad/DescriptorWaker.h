// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "Waker.h"

#include <QSocketNotifier>

#include <memory>

namespace framework {

// A file descriptor that turns readable: a pad's evdev node opened again
// (the kernel gives every reader its own copy of each event), an inotify
// watch, a test's pipe. Owns the descriptor and closes it.
class DescriptorWaker : public Waker
{
    Q_OBJECT

public:
    explicit DescriptorWaker(int descriptor, QObject *parent = nullptr);
    ~DescriptorWaker() override;
    DescriptorWaker(const DescriptorWaker &) = delete;
    DescriptorWaker &operator=(const DescriptorWaker &) = delete;

    bool drain() override;
    void setEnabled(bool enabled) override { m_notifier->setEnabled(enabled); }

private:
    int m_descriptor;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace framework
