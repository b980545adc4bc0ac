// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "DurableSave.h"
#include "SaveFailure.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace framework {

// A binary file being written, whole or not at all (DurableSave says how):
// the target changes only when close() has put every byte on disk, and a
// stream dropped without close(), or one whose close failed, leaves the
// target as it was and no temporary file.
class BinaryStream
{
public:
    // Opens a new stream for the file at path; none, with *failure filled
    // in, when it cannot be created.
    static std::unique_ptr<BinaryStream> create(const QString &path, SaveFailure *failure);

    // Appends the bytes as they are. Throws IOException with the save's
    // failure once it has failed or is closed.
    void write(QByteArrayView bytes);
    // Puts the file in place. Throws IOException with the failure's message,
    // which also says what the file now holds; again on every later call
    // once the save has failed.
    void close();

private:
    explicit BinaryStream(const QString &path);
    [[noreturn]] void fail() const;

    DurableSave m_save;
};

} // namespace framework
