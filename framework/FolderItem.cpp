// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "FolderItem.h"

#include "BinaryStream.h"
#include "Picture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace framework {
namespace {
// Holds one cleaned path and derives the program's own file, the parent folder and direct children
// from it as new items, with null where there is none. Pictures and binary streams are opened from
// the same path. The executable's path can be overridden by a process-wide string, which stays in
// force until it is set again.
QString &executableOverride()
{
    static QString path;
    return path;
}
} // namespace

FolderItem::FolderItem(const QString &absolutePath)
    : m_path(QDir::cleanPath(absolutePath))
{ }

std::shared_ptr<FolderItem> FolderItem::executable()
{
    QString path = executableOverride();
    if (path.isEmpty())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        return nullptr;
    // The canonical path resolves symbolic links, so parent() gives the real file's folder; it is
    // empty for a file that does not exist, and then the path is used as it stands.
    return std::make_shared<FolderItem>(
        QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath());
}

QString FolderItem::setExecutablePathForTesting(QString path)
{
    return std::exchange(executableOverride(), std::move(path));
}

std::shared_ptr<FolderItem> FolderItem::parent() const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    // A root folder is its own parent: "/" gives "/" again, which ends an upward walk with null.
    if (folder == m_path)
        return nullptr;
    return std::make_shared<FolderItem>(folder);
}

std::shared_ptr<FolderItem> FolderItem::child(const QString &name) const
{
    // Only a single plain name passes, so "a/b" and ".." both give null and the result stays
    // directly inside this folder.
    if (name.isEmpty() || name == u"."_s || name == u".."_s || name.contains(u'/')
        || name.contains(QDir::separator()))
        return nullptr;
    return std::make_shared<FolderItem>(QDir(m_path).filePath(name));
}

QString FolderItem::nativePath() const
{
    return QDir::toNativeSeparators(m_path);
}

std::shared_ptr<const Picture> FolderItem::openAsPicture() const
{
    return Picture::open(m_path);
}

std::unique_ptr<BinaryStream> FolderItem::createBinaryFile(const QString & /*typeName*/)
{
    // Cleared first, so a reason left from an earlier failure does not outlive a later success.
    m_lastError.clear();
    return BinaryStream::create(m_path, &m_lastError);
}

} // namespace framework
