// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

// The save's choice of its way, from the facts alone: every rule, without
// root, chattr or a full disk. What the stream then does with each answer
// is in tst_files.
#include "framework/files/SaveMethod.h"

#include <QTest>

#include <cerrno>
#include <linux/magic.h>

using framework::SaveMethod;
using Facts = SaveMethod::Facts;
using Setback = SaveMethod::Setback;
using Step = SaveMethod::Setback::Step;
using Way = SaveMethod::Way;
using Fallback = SaveMethod::Fallback;

// Checks three functions of SaveMethod: the first choice of a way, the choice after a setback, and
// the syncs a file system needs. Table rows start from one of two base sets of facts, an old file
// or a new name, and change one or two of them, so that a failing row points at one rule. One test
// builds its combinations in loops instead, to show that a known size settles the matter. The
// declarations here let these types travel through QTest's table columns.
Q_DECLARE_METATYPE(Facts)
Q_DECLARE_METATYPE(Setback)
Q_DECLARE_METATYPE(Way)
Q_DECLARE_METATYPE(Fallback)

namespace {

// An ordinary file of 1 block with one name, writable, in an ordinary
// folder on ext4.
Facts oldFile()
{
    // What is not set here keeps the default of Facts. The row "denied, but the folder takes new
    // files" counts on folderTakesNewFiles starting out true.
    Facts facts;
    facts.exists = true;
    facts.links = 1;
    facts.fileWritable = true;
    // In bytes: the room the old file already holds, against which the size is measured once the
    // disk is full. 4096 bytes still fit, 4097 do not.
    facts.allocated = 4096;
    facts.fileSystemType = EXT4_SUPER_MAGIC;
    return facts;
}

// A name with no file behind it yet: exists is left at its default, which has to be false for the
// rows built on this.
Facts newName()
{
    Facts facts;
    facts.fileSystemType = EXT4_SUPER_MAGIC;
    return facts;
}

// Takes the facts by value, so the change lands on a copy and a shared base such as closedFolder
// stays as it was for the next row.
template<typename Change> Facts with(Facts facts, Change change)
{
    change(facts);
    return facts;
}

// Lies between the two amounts of room used here: 1266 bytes fit in 4096 and not in 0. It has to
// be a qint64 like the size column, as QTest rejects a value of another type.
constexpr qint64 kBindFile = 1266;

} // namespace

// QTest runs the slot ending in _data first, then the slot it is named after once for each row.
class SaveMethodTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void first_data();
    void first();
    void afterSetback_data();
    void afterSetback();
    void aKnownSizeIsNeverPutOffAgain();
    void fileSystems_data();
    void fileSystems();
};

void SaveMethodTest::first_data()
{
    QTest::addColumn<Facts>("facts");
    QTest::addColumn<Way>("way");

    QTest::newRow("a new name") << newName() << Way::Replace;
    QTest::newRow("a file with one name") << oldFile() << Way::Replace;
    // Replacing puts a new file under one name and would leave the other name on the old content.
    // Writing in place keeps both names on one file.
    QTest::newRow("a file with two names: in place")
        << with(oldFile(), [](Facts &f) { f.links = 2; }) << Way::InPlace;
    QTest::newRow("an immutable folder: in place")
        << with(oldFile(), [](Facts &f) { f.folderImmutable = true; }) << Way::InPlace;
    // An append-only folder lets names be added but not removed or replaced, so nothing can take
    // over the old name; the file itself can still be written.
    QTest::newRow("an append-only folder: in place")
        << with(oldFile(), [](Facts &f) { f.folderAppendOnly = true; }) << Way::InPlace;
    QTest::newRow("a new name in an append-only folder: added")
        << with(newName(), [](Facts &f) { f.folderAppendOnly = true; }) << Way::Add;
    // The making is refused then, with the system's own reason.
    QTest::newRow("a new name in an immutable folder")
        << with(newName(), [](Facts &f) { f.folderImmutable = true; }) << Way::Replace;
    // With both flags the immutable one decides. A rule that looked at append-only first would
    // answer Add and fail here.
    QTest::newRow("a new name in an immutable, append-only folder") << with(newName(), [](Facts &f) {
        f.folderImmutable = true;
        f.folderAppendOnly = true;
    }) << Way::Replace;
}

void SaveMethodTest::first()
{
    QFETCH(Facts, facts);
    QFETCH(Way, way);
    const SaveMethod::Choice choice = SaveMethod::first(facts);
    QCOMPARE(choice.way, way);
    // The pointer is tested before it is read: each choice must carry a reason that is neither
    // null nor empty.
    QVERIFY(choice.why && *choice.why);
}

void SaveMethodTest::afterSetback_data()
{
    QTest::addColumn<Facts>("facts");
    QTest::addColumn<Setback>("setback");
    QTest::addColumn<qint64>("size"); // -1: not known yet
    QTest::addColumn<Fallback>("fallback");

    const Facts readOnly = with(oldFile(), [](Facts &f) { f.fileWritable = false; });
    const Facts closedFolder = with(oldFile(), [](Facts &f) { f.folderTakesNewFiles = false; });
    const Facts empty = with(oldFile(), [](Facts &f) { f.allocated = 0; });

    // Writing in place leaves the old file's owner and attributes alone, so this answer needs no
    // size.
    QTest::newRow("an owner not given back: in place")
        << oldFile() << Setback{Step::Keeping, EPERM} << qint64(-1) << Fallback::InPlace;
    QTest::newRow("an attribute not given back, the size known: in place")
        << oldFile() << Setback{Step::Keeping, ENOTSUP} << kBindFile << Fallback::InPlace;
    // With no old file there is nothing to write into, so a setback on a new name ends in a
    // refusal.
    QTest::newRow("a new name not made: refused")
        << newName() << Setback{Step::Making, EACCES} << qint64(-1) << Fallback::Refuse;
    QTest::newRow("a new name, the disk full: refused")
        << newName() << Setback{Step::Writing, ENOSPC} << kBindFile << Fallback::Refuse;

    // The old file might still hold the new bytes, but that cannot be told before their number is
    // known.
    QTest::newRow("the disk full at the making: wait for the size")
        << oldFile() << Setback{Step::Making, ENOSPC} << qint64(-1) << Fallback::WhenSizeKnown;
    // A full quota is treated like a full disk: 1266 bytes fit in the 4096 already held.
    QTest::newRow("the quota full at the write, the bytes fit: in place")
        << oldFile() << Setback{Step::Writing, EDQUOT} << kBindFile << Fallback::InPlace;
    QTest::newRow("the disk full at the naming, the bytes fit: in place")
        << oldFile() << Setback{Step::Naming, ENOSPC} << kBindFile << Fallback::InPlace;
    QTest::newRow("the disk full, the bytes fit exactly: in place")
        << oldFile() << Setback{Step::Writing, ENOSPC} << qint64(4096) << Fallback::InPlace;
    QTest::newRow("the disk full, the bytes a byte too many: refused")
        << oldFile() << Setback{Step::Writing, ENOSPC} << qint64(4097) << Fallback::Refuse;
    QTest::newRow("the disk full, the old file empty: refused")
        << empty << Setback{Step::Writing, ENOSPC} << kBindFile << Fallback::Refuse;
    // The 1266 bytes would fit; the missing right to write the old file alone turns the answer.
    QTest::newRow("the disk full, the file read-only to this user: refused")
        << readOnly << Setback{Step::Writing, ENOSPC} << kBindFile << Fallback::Refuse;

    QTest::newRow("the folder refuses new files (EACCES): in place")
        << closedFolder << Setback{Step::Making, EACCES} << qint64(-1) << Fallback::InPlace;
    QTest::newRow("the folder refuses new files (EPERM): in place")
        << closedFolder << Setback{Step::Making, EPERM} << qint64(-1) << Fallback::InPlace;
    // The same error as in the closed folder, but the facts say that new files are taken. The
    // error alone is not enough for going in place.
    QTest::newRow("denied, but the folder takes new files: refused")
        << oldFile() << Setback{Step::Making, EACCES} << qint64(-1) << Fallback::Refuse;
    QTest::newRow("the folder refuses new files, the file read-only too: refused")
        << with(closedFolder, [](Facts &f) { f.fileWritable = false; }) << Setback{Step::Making, EACCES}
        << qint64(-1) << Fallback::Refuse;
    // The reverse case: the closed folder does not count when the failure is an EIO at the write.
    QTest::newRow("the folder closed, the write fails otherwise: refused")
        << closedFolder << Setback{Step::Writing, EIO} << kBindFile << Fallback::Refuse;
    QTest::newRow("the naming fails otherwise: refused")
        << oldFile() << Setback{Step::Naming, EIO} << kBindFile << Fallback::Refuse;
}

void SaveMethodTest::afterSetback()
{
    QFETCH(Facts, facts);
    QFETCH(Setback, setback);
    QFETCH(qint64, size);
    QFETCH(Fallback, fallback);
    // The table's -1 becomes an empty optional here, the form in which the function is told that
    // the size is unknown; 4097 is passed on as it is.
    const SaveMethod::FallbackChoice choice =
        SaveMethod::afterSetback(facts, setback, size < 0 ? std::nullopt : std::optional<qint64>(size));
    QCOMPARE(choice.fallback, fallback);
    QVERIFY(choice.why && *choice.why);
}

// close() asks again with the size and then must have an answer: over every
// combination of the facts the rules read, with the size known the choice
// is never put off.
void SaveMethodTest::aKnownSizeIsNeverPutOffAgain()
{
    int asked = 0;
    for (const bool exists : {false, true})
        for (const bool writable : {false, true})
            for (const bool takesNewFiles : {false, true})
                for (const qint64 allocated : {qint64(0), qint64(4096)})
                    for (const Step step : {Step::Making, Step::Keeping, Step::Writing, Step::Naming})
                        for (const int error : {EACCES, EPERM, ENOSPC, EDQUOT, EIO, EROFS})
                            for (const qint64 size : {qint64(0), kBindFile, qint64(8192)}) {
                                // The next three lines overwrite what the base set, so each base
                                // also meets values it would not have on a disk, such as a new
                                // name with 4096 bytes allocated.
                                Facts facts = exists ? oldFile() : newName();
                                facts.fileWritable = writable;
                                facts.folderTakesNewFiles = takesNewFiles;
                                facts.allocated = allocated;
                                const auto choice = SaveMethod::afterSetback(facts, {step, error}, size);
                                QVERIFY2(choice.fallback != Fallback::WhenSizeKnown, choice.why);
                                ++asked;
                            }
    // Shows that no loop was left empty: 1152 combinations must have been asked.
    QCOMPARE(asked, 2 * 2 * 2 * 2 * 4 * 6 * 3);
}

void SaveMethodTest::fileSystems_data()
{
    // Unsigned and wide, since values such as 0xFF534D42 do not fit a signed 32-bit number.
    QTest::addColumn<qulonglong>("type"); // statfs's f_type
    QTest::addColumn<bool>("fileAgain");
    QTest::addColumn<bool>("fileSystem");
    QTest::addColumn<bool>("certain");

    // After a rename and a sync of the folder alone, a power cut left an
    // empty file on FAT (which writes a file's directory entry with the
    // file) and on btrfs (whose sync of the unnamed file did not carry its
    // data to the name it got), both on a real kernel (tests/kernel/).
    QTest::newRow("FAT (vfat, msdos)") << 0x4d44ull << true << true << true;
    QTest::newRow("btrfs") << 0x9123683Eull << true << false << true;
    // One type number stands for every FUSE file system, whatever is behind it. The second sync is
    // therefore expected, and the answers do not count as certain.
    QTest::newRow("FUSE (fusefat among them)") << 0x65735546ull << true << false << false;
    // An unknown type gets the second sync as a precaution, while its answers still count as
    // certain.
    QTest::newRow("a file system the system cannot name") << 0ull << true << false << true;
    QTest::newRow("ext4") << 0xEF53ull << false << false << true;
    QTest::newRow("xfs") << 0x58465342ull << false << false << true;
    QTest::newRow("exFAT") << 0x2011BAB0ull << false << false << true;
    QTest::newRow("tmpfs") << 0x01021994ull << false << false << true;
    // This row and the three after it expect no further sync, but their answers are not certain,
    // as another system stands behind the mount.
    QTest::newRow("NFS") << 0x6969ull << false << false << false;
    QTest::newRow("CIFS") << 0xFF534D42ull << false << false << false;
    QTest::newRow("SMB2") << 0xFE534D42ull << false << false << false;
    QTest::newRow("9p") << 0x01021997ull << false << false << false;
}

void SaveMethodTest::fileSystems()
{
    QFETCH(qulonglong, type);
    QFETCH(bool, fileAgain);
    QFETCH(bool, fileSystem);
    QFETCH(bool, certain);
    const SaveMethod::FileSystemNeeds needs = SaveMethod::needsOf(static_cast<unsigned long>(type));
    QCOMPARE(needs.syncFileAgainAfterRename, fileAgain);
    QCOMPARE(needs.syncFileSystem, fileSystem);
    QCOMPARE(needs.answersAreCertain, certain);
}

// Needs no display: this main creates only a QCoreApplication.
QTEST_GUILESS_MAIN(SaveMethodTest)
#include "tst_savemethod.moc"
