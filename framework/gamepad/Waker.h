// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

namespace framework {

// What the system makes ready when a pad or the machine's devices have
// something for SDL: the pump sleeps until a waker wakes it. Each system
// has its own (DescriptorWaker on Linux, DeviceChangeWaker on Windows);
// tests make their own from a pipe.
class Waker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Takes whatever waits, so that the waker sleeps again. False once it
    // will never wake again (the pad pulled, a stand-in's pipe closed).
    virtual bool drain() = 0;
    // Wakers sleep while another program is active.
    virtual void setEnabled(bool enabled) = 0;

Q_SIGNALS:
    void woken();
};

} // namespace framework
