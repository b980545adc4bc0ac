// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/controls/BevelButton.h"
#include "framework/core/Platform.h"
#include "window/Window1.h"

#include <QDir>
#include <QTemporaryDir>

// The real window with its save dialog stood in: every press of Submit saves
// to the same file in a fresh folder under the current one.
class StoodInExport
{
public:
    explicit StoodInExport(const QString &folderPattern)
        : m_dir(QDir::currentPath() + u'/' + folderPattern)
        , m_target(m_dir.filePath(QStringLiteral("UserSettingsCode")))
        , m_saveDialog([this](framework::Platform &services) {
            services.askWhereToSave = [this](const QString &, const QString &) { return m_target; };
        })
        , m_window(padbinder::instance::Window1())
    { }
    ~StoodInExport()
    {
        framework::Window::closeAll();
        padbinder::FinalRelease();
    }
    StoodInExport(const StoodInExport &) = delete;
    StoodInExport &operator=(const StoodInExport &) = delete;

    void press() const { m_window->BevelButton1()->click(); }
    const QString &target() const { return m_target; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_target;
    framework::Platform::StandIn m_saveDialog;
    QPointer<padbinder::Window1> m_window;
};
