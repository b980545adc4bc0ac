// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "SaveFailure.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace framework {

class DurableSave;

// A binary file being written, whole or not at all (DurableSave says how):
// the target changes only when close() has put every byte on disk, and a
// stream dropped without close(), or one whose write or close failed, leaves
// the target as it was and no temporary file.
class BinaryStream
{
public:
    ~BinaryStream();
    BinaryStream(const BinaryStream &) = delete;
    BinaryStream &operator=(const BinaryStream &) = delete;

    // Opens a new stream for the file at path; none, with *failure filled
    // in, when it cannot be created.
    static std::unique_ptr<BinaryStream> create(const QString &path, SaveFailure *failure);

    // Appends the bytes as they are. Throws IOException with the failure's
    // message.
    void write(QByteArrayView bytes);
    // Puts the file in place. Throws IOException with the failure's message,
    // which also says what the file now holds.
    void close();

private:
    explicit BinaryStream(std::unique_ptr<DurableSave> save);
    [[noreturn]] void fail(const SaveFailure &failure);

    std::unique_ptr<DurableSave> m_save;
    bool m_done = false;
};

} // namespace framework
