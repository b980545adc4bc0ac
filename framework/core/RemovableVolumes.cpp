// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "RemovableVolumes.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace framework {
namespace {

// The mount points in the kernel's mount table, in the order they were
// mounted (/proc/self/mountinfo, field 5, with its octal escapes).
QStringList mountPoints()
{
    QFile table(u"/proc/self/mountinfo"_s);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    QStringList points;
    for (const QByteArray &line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        QByteArray point = fields.at(4);
        for (qsizetype at = point.indexOf('\\'); at >= 0 && at + 3 < point.size();
             at = point.indexOf('\\', at + 1))
            point.replace(at, 4, QByteArray(1, char(point.mid(at + 1, 3).toInt(nullptr, 8))));
        points << QFile::decodeName(point);
    }
    return points;
}

} // namespace

QStringList RemovableVolumes::defaultRoots()
{
    const struct passwd *user = ::getpwuid(::geteuid());
    if (!user)
        return {u"/mnt"_s};
    const QString name = QFile::decodeName(user->pw_name);
    return {u"/media/"_s + name, u"/run/media/"_s + name, u"/mnt"_s};
}

RemovableVolumes::RemovableVolumes(QStringList roots, QObject *parent)
    : QObject(parent)
    , m_roots(std::move(roots))
    , m_mountTable(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
{
    // The kernel marks the table with POLLPRI once after each change of a
    // mount, and the poll that sees the mark clears it.
    if (m_mountTable < 0)
        return;
    m_notifier = new QSocketNotifier(qintptr(m_mountTable), QSocketNotifier::Exception, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &RemovableVolumes::changed);
}

RemovableVolumes::~RemovableVolumes()
{
    delete m_notifier;
    if (m_mountTable >= 0)
        ::close(m_mountTable);
}

QList<QUrl> RemovableVolumes::urls() const
{
    QList<QUrl> volumes;
    for (const QString &point : mountPoints()) {
        const QString parent = QDir::cleanPath(point + u"/.."_s);
        if (m_roots.contains(parent) && !volumes.contains(QUrl::fromLocalFile(point)))
            volumes.prepend(QUrl::fromLocalFile(point));
    }
    return volumes;
}

} // namespace framework
