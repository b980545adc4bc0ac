// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#pragma once

#include "BinaryStream.h"

#include <QString>

namespace framework {

// The save on Windows: the old file whole or the new one, never a torn
// file. A new file is made beside the target as the stream opens, and at
// close() written, flushed to the disk (FlushFileBuffers) and closed, each
// step checked, then put in the target's place: over an existing file by
// ReplaceFileW, which gives the new file the old one's security,
// attributes and streams, and a new name by MoveFileExW, written through.
// Until then the target is untouched; on a failure, or a stream dropped
// before close(), the new file is deleted.
//
// What cannot be saved over is refused as the stream opens, with the old
// file left as it was: a folder, a read-only file, a file another program
// holds open without sharing it, a folder that is gone. Paths go to the
// system in their long form (\\?\), so no length short of the system's own
// limit is refused, and as UTF-16, so any name is saved as it is. The
// reasons shown are the system's own (FormatMessageW). The write, the
// flush and the putting in place go through Platform::current(), whose
// failures a test can make.
class WindowsBinaryStream : public BinaryStream
{
public:
    explicit WindowsBinaryStream(const QString &given);
    ~WindowsBinaryStream() override;
    WindowsBinaryStream(const WindowsBinaryStream &) = delete;
    WindowsBinaryStream &operator=(const WindowsBinaryStream &) = delete;

    // The path in the long form the system takes at any length.
    static QString longPath(const QString &path);
    // A system error code as the system words it, in the user's language.
    static QString reason(unsigned long error);

private:
    bool commit() override;
    bool checkTarget();
    bool makeNewFile();
    bool putInPlace();
    void closeNewFile();
    void dropNewFile();
    bool failWith(SaveFailure::Step step, unsigned long error);

    QString m_target;       // long form
    bool m_exists = false;  // a file to save over
    QString m_newFile;      // long form, once made
    void *m_file = nullptr; // its HANDLE while open
};

} // namespace framework
