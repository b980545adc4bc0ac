// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The Windows save on its own, in a temporary folder: what lands on disk,
// what is refused with the system's reason, and what a failure leaves (the
// old file as it was, no new file beside it). Runs on Windows, and under
// Wine in the Linux CI.
#include "FolderContents.h"

#include "framework/core/Platform.h"
#include "framework/core/RuntimeException.h"
#include "framework/files/BinaryStream.h"
#include "framework/files/WindowsBinaryStream.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;
using framework::BinaryStream;
using framework::Platform;
using framework::SaveFailure;
using framework::WindowsBinaryStream;

namespace {

using namespace folderContents;

// Saves bytes at path; the failure's message, or empty when saved, and in
// *code the system's error code the failure kept.
QString save(const QString &path, const QByteArray &bytes, unsigned long *code = nullptr)
{
    // Two places can hold the failure: this one when create() gives no stream, and the stream's
    // own once it has opened. The caller's code is read from whichever applies.
    SaveFailure failure;
    std::unique_ptr<BinaryStream> stream = BinaryStream::create(path, &failure);
    if (!stream) {
        if (code)
            *code = static_cast<unsigned long>(failure.error);
        return failure.message();
    }
    try {
        stream->write(bytes);
        // Closing belongs inside the try, because the new bytes take the old file's place only
        // here. A stream that is written but never closed leaves the old file, as
        // droppedStreamLeavesNothing shows.
        stream->close();
    } catch (const framework::IOException &error) {
        // The stream is declared outside the try so that it is still alive here to be asked. If it
        // kept no failure, the caller's code stays as it was.
        if (code && stream->failure())
            *code = static_cast<unsigned long>(stream->failure()->error);
        return error.message();
    }
    return {};
}

// The message a failed save must give, word for word. The verb tells when it failed: "create"
// while opening, "write" for any later step, flush and replace included. The three values go in
// with one arg() call, so a path that itself holds "%3" is not filled in a second time.
QString cannot(const char *what, const QString &path, unsigned long error)
{
    return u"Cannot %1 file %2:\n%3"_s.arg(QLatin1StringView(what), QDir::toNativeSeparators(path),
                                           WindowsBinaryStream::reason(error));
}

} // namespace

class WindowsSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void savesTheBytes_data();
    void savesTheBytes();
    void refusedAsItOpensAndLeftAsItWas_data();
    void refusedAsItOpensAndLeftAsItWas();
    void failedStepLeavesTheOldFile_data();
    void failedStepLeavesTheOldFile();
    void droppedStreamLeavesNothing();
    void reasonIsTheSystems();

private:
    // Replaced before each test function and each data row. Letting go of the previous
    // QTemporaryDir deletes its folder, so no row sees another's files.
    std::unique_ptr<QTemporaryDir> m_folder;
};

void WindowsSaveTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void WindowsSaveTest::savesTheBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("overAFile");
    QTest::newRow("a new file") << u"UserSettingsCode"_s << false;
    QTest::newRow("over a file") << u"UserSettingsCode"_s << true;
    QTest::newRow("a name in any script") << u"Ελληνικά 日本語 ✓.cfg"_s << true;
    // Past MAX_PATH (260), which a path not in its long form may not pass.
    QTest::newRow("a path of 300 characters") << u"UserSettingsCode"_s << true;
}

void WindowsSaveTest::savesTheBytes()
{
    QFETCH(QString, name);
    QFETCH(bool, overAFile);
    QString folder = m_folder->path();
    // The tag is a plain char pointer; the byte array on the right makes this compare the text,
    // not the addresses.
    if (QTest::currentDataTag() == QByteArrayLiteral("a path of 300 characters")) {
        // Each pass adds 41 characters, in names of 40 because a single name may not pass 255.
        // From a folder of 50 characters, six passes give 296 and the seventh 337, and the file
        // name adds 17 more.
        while (folder.size() < 300)
            folder += u"/"_s + QString(40, u'f');
        QVERIFY(QDir().mkpath(folder));
    }
    const QString path = folder + u"/"_s + name;
    if (overAFile)
        QVERIFY(writeFile(path, kOld));

    QCOMPARE(save(path, kNew), QString());
    QCOMPARE(readAll(path), kNew);
    QCOMPARE(entries(folder), QStringList{name}); // no new file left beside it
    // Saved again over what it saved.
    QCOMPARE(save(path, kOld), QString());
    // By now the file exists in every row, so "a new file" also goes through the saving over an
    // old one.
    QCOMPARE(readAll(path), kOld);
}

void WindowsSaveTest::refusedAsItOpensAndLeftAsItWas_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<unsigned long>("error");
    QTest::newRow("a read-only file") << u"read-only"_s << static_cast<unsigned long>(ERROR_ACCESS_DENIED);
    QTest::newRow("a folder") << u"folder"_s << static_cast<unsigned long>(ERROR_ACCESS_DENIED);
    QTest::newRow("held open without sharing")
        << u"held"_s << static_cast<unsigned long>(ERROR_SHARING_VIOLATION);
    QTest::newRow("a folder that is gone") << u"gone"_s << static_cast<unsigned long>(ERROR_PATH_NOT_FOUND);
}

void WindowsSaveTest::refusedAsItOpensAndLeftAsItWas()
{
    QFETCH(QString, kind);
    QFETCH(unsigned long, error);
    QString path = m_folder->filePath(u"UserSettingsCode"_s);
    HANDLE held = INVALID_HANDLE_VALUE;
    // Runs on an early return from a failed check too. It holds path by reference, so it acts on
    // the path finally chosen. The handle is closed and the read-only mark taken off because
    // either would keep Windows from deleting the file with its folder.
    const auto letGo = qScopeGuard([&] {
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(held);
        SetFileAttributesW(qUtf16Printable(QDir::toNativeSeparators(path)), FILE_ATTRIBUTE_NORMAL);
    });
    if (kind == u"folder"_s) {
        QVERIFY(QDir().mkdir(path));
    } else if (kind == u"gone"_s) {
        // The parent folder is never made, hence "path not found" and not "file not found".
        path = m_folder->filePath(u"gone/UserSettingsCode"_s);
    } else {
        QVERIFY(writeFile(path, kOld));
        if (kind == u"read-only"_s)
            QVERIFY(
                SetFileAttributesW(qUtf16Printable(QDir::toNativeSeparators(path)), FILE_ATTRIBUTE_READONLY));
        if (kind == u"held"_s) {
            // A share mode of 0 refuses every other open for reading or writing until this handle
            // is closed.
            held = CreateFileW(qUtf16Printable(QDir::toNativeSeparators(path)), GENERIC_READ, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            QVERIFY(held != INVALID_HANDLE_VALUE);
        }
    }
    const QStringList before = entries(m_folder->path());

    // Zero is no row's expected error, so a save that fails to report its code is caught below.
    unsigned long kept = 0;
    QCOMPARE(save(path, kNew, &kept), cannot("create", path, error));
    QCOMPARE(kept, error);
    QCOMPARE(entries(m_folder->path()), before);
    if (kind == u"read-only"_s || kind == u"held"_s) {
        // Reading the file back would be refused while the handle is open. The exchange marks it
        // as closed, so letGo does not close it a second time.
        if (held != INVALID_HANDLE_VALUE)
            CloseHandle(std::exchange(held, INVALID_HANDLE_VALUE));
        QCOMPARE(readAll(path), kOld);
    }
}

void WindowsSaveTest::failedStepLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("overAFile");
    QTest::addColumn<unsigned long>("error");
    QTest::newRow("the disk full") << u"write"_s << true << static_cast<unsigned long>(ERROR_DISK_FULL);
    QTest::newRow("the flush") << u"flush"_s << true << static_cast<unsigned long>(ERROR_IO_DEVICE);
    QTest::newRow("the replace, the file taken meanwhile")
        << u"replace"_s << true << static_cast<unsigned long>(ERROR_SHARING_VIOLATION);
    // The only row without an old file: a new file is moved to its name, while an existing one is
    // replaced.
    QTest::newRow("the move of a new file")
        << u"move"_s << false << static_cast<unsigned long>(ERROR_ACCESS_DENIED);
}

void WindowsSaveTest::failedStepLeavesTheOldFile()
{
    QFETCH(QString, step);
    QFETCH(bool, overAFile);
    QFETCH(unsigned long, error);
    const QString path = m_folder->filePath(u"UserSettingsCode"_s);
    if (overAFile)
        QVERIFY(writeFile(path, kOld));
    const QStringList before = entries(m_folder->path());
    // Each row makes one step return its error without doing its work; the other steps stay as
    // they were.
    const Platform::StandIn failing([&](Platform &services) {
        if (step == u"write"_s)
            services.writeFile = [error](void *, QByteArrayView) { return error; };
        if (step == u"flush"_s)
            services.flushFile = [error](void *) { return error; };
        if (step == u"replace"_s)
            services.replaceFile = [error](const QString &, const QString &) { return error; };
        if (step == u"move"_s)
            services.moveFile = [error](const QString &, const QString &) { return error; };
    });

    unsigned long kept = 0;
    QCOMPARE(save(path, kNew, &kept), cannot("write", path, error));
    QCOMPARE(kept, error);
    // For the move row both listings are empty: neither the file nor its unfinished copy may
    // remain.
    QCOMPARE(entries(m_folder->path()), before);
    if (overAFile)
        QCOMPARE(readAll(path), kOld);
}

void WindowsSaveTest::droppedStreamLeavesNothing()
{
    const QString path = m_folder->filePath(u"UserSettingsCode"_s);
    QVERIFY(writeFile(path, kOld));
    {
        SaveFailure failure;
        std::unique_ptr<BinaryStream> stream = BinaryStream::create(path, &failure);
        QVERIFY(stream);
        QCOMPARE(entries(m_folder->path()).size(), 2); // the new file, beside it
        stream->write(kNew);
    }
    // Checked after the inner scope, since it is the stream's destruction that removes the
    // unfinished file.
    QCOMPARE(entries(m_folder->path()), QStringList{u"UserSettingsCode"_s});
    QCOMPARE(readAll(path), kOld);
}

void WindowsSaveTest::reasonIsTheSystems()
{
    // FormatMessageW's words, without its line break, and a number where
    // the system has none.
    QVERIFY(!WindowsBinaryStream::reason(ERROR_DISK_FULL).isEmpty());
    QVERIFY(!WindowsBinaryStream::reason(ERROR_DISK_FULL).endsWith(u'\n'));
    // 0xdead is 57005 in decimal.
    QCOMPARE(WindowsBinaryStream::reason(0xdead), u"Error 57005"_s);
    // Windows takes a path with this prefix literally, so ".." must be resolved and slashes turned
    // beforehand: "a/.." drops out and C:\b\f is left.
    QCOMPARE(WindowsBinaryStream::longPath(u"C:/a/../b/f"_s), u"\\\\?\\C:\\b\\f"_s);
    // For a network share, "UNC\" stands in place of the two leading slashes.
    QCOMPARE(WindowsBinaryStream::longPath(u"//server/share/f"_s), u"\\\\?\\UNC\\server\\share\\f"_s);
}

QTEST_GUILESS_MAIN(WindowsSaveTest)
#include "tst_windowssave.moc"
