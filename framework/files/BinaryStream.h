// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArrayView>
#include <QString>

#include <memory>

class QSaveFile;

namespace framework {

// A binary file being written. The bytes go to a temporary file beside the
// target, which replaces the target only when close() has written, flushed
// and synced every byte; the folder is then synced so that the new name
// survives a power cut. A stream dropped without close(), or one whose write
// or close failed, leaves the target as it was and no temporary file.
// Two exceptions: where the folder refuses a temporary file but the existing
// file is writable, the file is written in place (a failure then leaves it
// cut short); and only a regular file, or a link to one, is ever replaced.
class BinaryStream
{
public:
    ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    // Opens a new stream for the file at path; none, with the reason in
    // *error, when it cannot be created.
    static std::unique_ptr<BinaryStream> create(const QString &path, QString *error);

    // Appends the bytes as they are. Throws IOException naming the file and
    // the reason.
    void write(QByteArrayView bytes);
    // Puts the file in place. Throws IOException naming the file and the
    // reason; the target is then untouched.
    void close();

private:
    explicit BinaryStream(std::unique_ptr<QSaveFile> file);
    [[noreturn]] void fail(const QString &reason);

    std::unique_ptr<QSaveFile> m_file;
    bool m_done = false;
};

} // namespace framework
