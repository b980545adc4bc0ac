// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QString>

#include <memory>

namespace framework {

class BinaryStream;
class Picture;

// A file or folder by its absolute path. The item need not exist: a child
// of a missing folder is still an item, one that reports it does not exist.
class FolderItem
{
public:
    explicit FolderItem(const QString &absolutePath);

    // The running program's own executable, links resolved; none if unknown.
    static std::shared_ptr<FolderItem> executable();

    // The folder that holds this item; none for the root.
    std::shared_ptr<FolderItem> parent() const;
    // The item called name inside this folder; none for a name that is not a
    // single path component (empty, ".", "..", or holding a separator).
    std::shared_ptr<FolderItem> child(const QString &name) const;

    const QString &path() const { return m_path; }
    QString nativePath() const;

    // The picture this file holds; none when it cannot be read as one.
    std::shared_ptr<const Picture> openAsPicture() const;

    // A stream writing a new file here; none when it cannot be created,
    // with the report to show in lastError() ("Cannot create file %1:\n%2",
    // the file and the reason). The type name sets no attributes.
    std::unique_ptr<BinaryStream> createBinaryFile(const QString &typeName);
    QString lastError() const { return m_lastFailure.message(); }
    const SaveFailure &lastFailure() const { return m_lastFailure; }

private:
    QString m_path;
    SaveFailure m_lastFailure;
};

} // namespace framework
