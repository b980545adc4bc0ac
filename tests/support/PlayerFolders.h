// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "framework/core/Platform.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <utility>

// A player's folders for one test, apart from the machine's: a home (the
// folder the dialog's sidebar offers), the save dialog's own settings (the
// folder it last showed), and a media folder whose sticks are the only
// removable volumes the dialog lists; none of the machine's own is listed
// or touched. Lines a case adds to the real mount table come from
// extraMounts.
class PlayerFolders
{
public:
    explicit PlayerFolders(std::function<QByteArray()> extraMounts = {})
        : m_extraMounts(std::move(extraMounts))
    {
        m_made = m_dir.isValid() && QDir(m_dir.path()).mkpath(QStringLiteral("home"))
                 && QDir(m_dir.path()).mkpath(QStringLiteral("media"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(filePath(QStringLiteral("config"))));
        qputenv("HOME", QFile::encodeName(filePath(QStringLiteral("home"))));
    }
    PlayerFolders(const PlayerFolders &) = delete;
    PlayerFolders &operator=(const PlayerFolders &) = delete;

    bool isValid() const { return m_made; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_made = false;
    std::function<QByteArray()> m_extraMounts;
    framework::Platform::StandIn m_volumes{[this](framework::Platform &services) {
        services.removableRoots = [this] { return QStringList{filePath(QStringLiteral("media"))}; };
        services.mountTable = [this, real = services.mountTable] {
            return m_extraMounts ? real() + m_extraMounts() : real();
        };
    }};
};
