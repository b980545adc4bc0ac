// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

namespace framework {

// Windows' news of devices and volumes that come and go (WM_DEVICECHANGE):
// to a message-only window of its own, the device interfaces registered for
// (every class: pads, disks, volumes); and, through Qt's native event
// filter, what the system tells every top-level window, Qt's among them (a
// drive letter given or taken, which comes after its volume's interface).
// The window lives in the thread's message loop, which Qt's event loop
// runs.
class DeviceChangeWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit DeviceChangeWatch(QObject *parent = nullptr);
    ~DeviceChangeWatch() override;
    DeviceChangeWatch(const DeviceChangeWatch &) = delete;
    DeviceChangeWatch &operator=(const DeviceChangeWatch &) = delete;

    // Whether the system took the registration: false, nothing is heard.
    bool watching() const { return m_registration != nullptr; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void changed();

private:
    void *m_window = nullptr;       // HWND
    void *m_registration = nullptr; // HDEVNOTIFY
};

} // namespace framework
