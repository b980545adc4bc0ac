// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "DeviceChangeWatch.h"

#include <QCoreApplication>

#include <windows.h>

#include <dbt.h>

namespace framework {
namespace {

constexpr wchar_t kWindowClass[] = L"DeviceChangeWatch";

// Arrivals and removals of interfaces and volumes; the rest (queries
// whether a device may go, configuration changes) change nothing listed.
bool comesOrGoes(WPARAM what)
{
    return what == DBT_DEVICEARRIVAL || what == DBT_DEVICEREMOVECOMPLETE || what == DBT_DEVNODES_CHANGED;
}

LRESULT CALLBACK receive(HWND window, UINT message, WPARAM what, LPARAM details)
{
    if (message != WM_DEVICECHANGE)
        return DefWindowProcW(window, message, what, details);
    auto *watch = reinterpret_cast<DeviceChangeWatch *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (watch && comesOrGoes(what))
        Q_EMIT watch->changed();
    return TRUE;
}

bool registerWindowClass()
{
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = &receive;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = kWindowClass;
        return RegisterClassExW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

DeviceChangeWatch::DeviceChangeWatch(QObject *parent)
    : QObject(parent)
{
    if (!registerWindowClass())
        return;
    // What is told to every top-level window comes to Qt's.
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(this);
    HWND window = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (!window)
        return;
    m_window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    m_registration = RegisterDeviceNotificationW(
        window, &filter, DEVICE_NOTIFY_WINDOW_HANDLE | DEVICE_NOTIFY_ALL_INTERFACE_CLASSES);
}

DeviceChangeWatch::~DeviceChangeWatch()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
    if (m_registration)
        UnregisterDeviceNotification(static_cast<HDEVNOTIFY>(m_registration));
    if (m_window) {
        SetWindowLongPtrW(static_cast<HWND>(m_window), GWLP_USERDATA, 0);
        DestroyWindow(static_cast<HWND>(m_window));
    }
}

bool DeviceChangeWatch::nativeEventFilter(const QByteArray & /*eventType*/, void *message,
                                          qintptr * /*result*/)
{
    // The watch's own window hears its news itself.
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->message == WM_DEVICECHANGE && msg->hwnd != m_window && comesOrGoes(msg->wParam))
        Q_EMIT changed();
    return false; // Qt's windows answer it as they would
}

} // namespace framework
