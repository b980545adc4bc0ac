// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "FolderItem.h"

#include "BinaryStream.h"
#include "Picture.h"

#include "framework/core/Platform.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace framework {
FolderItem::FolderItem(const QString &absolutePath)
    : m_path(QDir::cleanPath(absolutePath))
{ }

std::shared_ptr<FolderItem> FolderItem::executable()
{
    const QString path = Platform::current().executablePath();
    if (path.isEmpty())
        return nullptr;
    return std::make_shared<FolderItem>(
        QFileInfo(path).canonicalFilePath().isEmpty() ? path : QFileInfo(path).canonicalFilePath());
}

std::shared_ptr<FolderItem> FolderItem::parent() const
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (folder == m_path)
        return nullptr;
    return std::make_shared<FolderItem>(folder);
}

std::shared_ptr<FolderItem> FolderItem::child(const QString &name) const
{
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

// The type name is what the caller calls the file's kind. Files here carry
// no type codes, and none of their attributes depends on it.
std::unique_ptr<BinaryStream> FolderItem::createBinaryFile(const QString & /*typeName*/)
{
    m_lastFailure = {};
    return BinaryStream::create(m_path, &m_lastFailure);
}

} // namespace framework
