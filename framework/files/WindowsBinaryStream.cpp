// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "WindowsBinaryStream.h"

#include "SaveLog.h"

#include "framework/core/Platform.h"

#include <QDir>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace framework {

std::unique_ptr<BinaryStream> BinaryStream::create(const QString &path, SaveFailure *failure)
{
    return opened(std::make_unique<WindowsBinaryStream>(path), failure);
}

QString WindowsBinaryStream::longPath(const QString &path)
{
    const QString native = QDir::toNativeSeparators(QDir::cleanPath(path));
    if (native.startsWith(u"\\\\?\\"_s))
        return native;
    if (native.startsWith(u"\\\\"_s)) // \\server\share\...
        return u"\\\\?\\UNC\\"_s + native.mid(2);
    return u"\\\\?\\"_s + native;
}

QString WindowsBinaryStream::reason(unsigned long error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString worded = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    LocalFree(text);
    return worded.isEmpty() ? u"Error %1"_s.arg(error) : worded;
}

WindowsBinaryStream::WindowsBinaryStream(const QString &given)
    : BinaryStream(given)
    , m_target(longPath(path()))
{
    if (checkTarget() && makeNewFile())
        qCDebug(lcSave) << "saving" << path() << (m_exists ? "over the old file" : "as a new file");
}

WindowsBinaryStream::~WindowsBinaryStream()
{
    dropNewFile();
}

// Whether the target is a file that can be saved over, or a name in a
// folder that is there.
bool WindowsBinaryStream::checkTarget()
{
    const DWORD attributes = GetFileAttributesW(qUtf16Printable(m_target));
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || failWith(SaveFailure::Step::Create, error);
    }
    m_exists = true;
    // Windows' own answer to writing either.
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0)
        return failWith(SaveFailure::Step::Create, ERROR_ACCESS_DENIED);
    // Opened as ReplaceFileW will open it, sharing everything: a program
    // holding it without sharing it makes that fail now, not after the
    // write.
    HANDLE probe = CreateFileW(qUtf16Printable(m_target), DELETE | FILE_READ_ATTRIBUTES,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE)
        return failWith(SaveFailure::Step::Create, GetLastError());
    CloseHandle(probe);
    return true;
}

// The new file, made beside the target under a fresh name.
bool WindowsBinaryStream::makeNewFile()
{
    const QString folder = m_target.left(m_target.lastIndexOf(u'\\') + 1);
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100 && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
         ++attempt) {
        const QString name = folder + temporaryName();
        HANDLE file = CreateFileW(qUtf16Printable(name), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_file = file;
            m_newFile = name;
            return true;
        }
        error = GetLastError();
    }
    return failWith(SaveFailure::Step::Create, error);
}

bool WindowsBinaryStream::commit()
{
    const Platform &system = Platform::current();
    if (const unsigned long error = system.writeFile(m_file, bytes()))
        return failWith(SaveFailure::Step::Write, error);
    if (const unsigned long error = system.flushFile(m_file))
        return failWith(SaveFailure::Step::Write, error);
    // A network share may report a lost write only as the file closes.
    const HANDLE file = std::exchange(m_file, nullptr);
    if (!CloseHandle(file))
        return failWith(SaveFailure::Step::Write, GetLastError());
    return putInPlace();
}

bool WindowsBinaryStream::putInPlace()
{
    const Platform &system = Platform::current();
    unsigned long error = 0;
    if (m_exists) {
        error = system.replaceFile(m_target, m_newFile);
        // The old file was moved aside but the new one not named: the name
        // is free, and the new file takes it.
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
            error = system.moveFile(m_newFile, m_target);
    } else {
        error = system.moveFile(m_newFile, m_target);
        // Made meanwhile by someone else: saved over, as the user asked.
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
            error = system.replaceFile(m_target, m_newFile);
    }
    if (error != 0)
        return failWith(SaveFailure::Step::Write, error);
    m_newFile.clear();
    return true;
}

void WindowsBinaryStream::closeNewFile()
{
    if (m_file)
        CloseHandle(std::exchange(m_file, nullptr));
}

void WindowsBinaryStream::dropNewFile()
{
    closeNewFile();
    if (!m_newFile.isEmpty())
        DeleteFileW(qUtf16Printable(std::exchange(m_newFile, QString())));
}

bool WindowsBinaryStream::failWith(SaveFailure::Step step, unsigned long error)
{
    dropNewFile();
    return fail(step, int(error), reason(error));
}

} // namespace framework
