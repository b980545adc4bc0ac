// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/SingleInstances.h"
#include "app/Startup.h"
#include "framework/BevelButton.h"
#include "framework/FolderItem.h"
#include "framework/SaveFileDialog.h"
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
    {
        framework::SaveFileDialog::setStandInForTesting([this](const QString &, const QString &) {
            return std::make_shared<framework::FolderItem>(m_target);
        });
        m_window = padbinder::instance::Window1();
    }
    ~StoodInExport()
    {
        delete m_window.data();
        padbinder::FinalRelease();
        framework::SaveFileDialog::setStandInForTesting({});
    }
    StoodInExport(const StoodInExport &) = delete;
    StoodInExport &operator=(const StoodInExport &) = delete;

    void press() const { m_window->BevelButton1()->click(); }
    const QString &target() const { return m_target; }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_target;
    QPointer<padbinder::Window1> m_window;
};
