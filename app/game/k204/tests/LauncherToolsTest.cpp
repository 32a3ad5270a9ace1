// The title tools: the archive signature search, free space, and the repair from the backup.
#include "LauncherTools.h"

#include "K204Model.h"
#include "LauncherConfig.h"
#include "ModelProvider.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// A 7z signature header: signature, version 0.4, start-header CRC, then 20 header bytes.
QByteArray signatureHeader(bool crcMatches)
{
    // These 20 bytes are what the checksum covers. They only need to be fixed and varied, running
    // from 3 up to 136, and they describe no real archive, so a search accepts the header while
    // opening an archive there fails.
    QByteArray rest(20, '\0');
    for (int i = 0; i < rest.size(); ++i)
        rest[i] = char(i * 7 + 3);
    // zlib's crc32 starts from 0 and takes the 20 trailing bytes alone, not the signature or the
    // version. Flipping its lowest bit below is enough to make a header that differs from a good
    // one only in the checksum.
    quint32 crc = quint32(::crc32(0L, reinterpret_cast<const Bytef *>(rest.constData()), 20));
    if (!crcMatches)
        crc ^= 1;
    // The explicit length is needed because the seventh byte is zero: without it QByteArray would
    // stop there and drop the version.
    QByteArray header("7z\xBC\xAF\x27\x1C\x00\x04", 8);
    // The checksum is stored with its lowest byte first, whatever the byte order of the machine:
    // 0x11223344 becomes 44 33 22 11. The result is 8 + 4 + 20 = 32 bytes, the length the position
    // sums below rely on.
    for (int i = 0; i < 4; ++i)
        header.append(char((crc >> (8 * i)) & 0xFF));
    return header + rest;
}

// Gives size bytes of the pattern z77z77..., which puts the first two signature bytes, 7z, at
// offsets 2, 5, 8 and so on, but never the third one. A search that gave up or jumped too far
// after a partial match would show here.
QByteArray filler(qint64 size)
{
    // The narrowing to int holds for the sizes used here; the largest is 16777216 + 65536 + 100 =
    // 16842852.
    QByteArray bytes(int(size), '7'); // candidates everywhere, none of them a header
    for (int i = 0; i < bytes.size(); i += 3)
        bytes[i] = 'z';
    return bytes;
}

// Each row gives a content, whether a header must be found in it, and at which offset. The rows
// without a find carry position 0 only to fill the field.
TEST(FindSignature, Cases)
{
    // The rows place headers relative to these two sizes. With kWindow - 20 the header starts at
    // 65516, so 20 of its bytes lie before the border at 65536 and 12 after it; a search that
    // looked at each window alone would miss it.
    constexpr qint64 kWindow = 65536;
    constexpr qint64 kLimit = 16 * 1024 * 1024;
    const struct
    {
        const char *name;
        QByteArray content;
        // In the row with two headers the first one, at 100, has the wrong checksum, so the
        // expected offset is that of the second: 100 + 32 + 5000 = 5132. The row that is cut short
        // keeps 31 of the 32 header bytes and must count as no header.
        bool found;
        qint64 position;
    } cases[] = {
        {"at the start", signatureHeader(true) + filler(100), true, 0},
        {"a header with a wrong CRC is skipped",
         filler(100) + signatureHeader(false) + filler(5000) + signatureHeader(true), true,
         100 + 32 + 5000},
        {"across the first window's border", filler(kWindow - 20) + signatureHeader(true), true,
         kWindow - 20},
        {"in a later window", filler(3 * kWindow + 11) + signatureHeader(true), true,
         3 * kWindow + 11},
        {"beyond 16 MiB and one window", filler(kLimit + kWindow + 100) + signatureHeader(true),
         false, 0},
        {"cut short at the end", filler(50) + signatureHeader(true).left(31), false, 0},
        {"empty", QByteArray(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer wants a pointer to a modifiable array and the table is const, hence the copy. It
        // must outlive the buffer, which reads from it directly.
        QByteArray content = c.content;
        QBuffer buffer(&content);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        qint64 position = -1;
        EXPECT_EQ(LauncherTools::instance()->findSignature(buffer, position), c.found);
        // The position is checked only after a find; what it holds after a failed search is left
        // open.
        if (c.found) {
            EXPECT_EQ(position, c.position);
        }
    }
}

using LauncherToolsTest = SandboxTest;

// Runs the search and the measuring on a real archive packed by the 7zz program, which has to be
// on the PATH. Its unpacked files come to 5000 + 3000 bytes, and the empty folder adds nothing.
TEST_F(LauncherToolsTest, A7zzArchiveBehindAnExtractorStubIsFoundAndMeasured)
{
    writeFile(QStringLiteral("content/a.txt"), QByteArray(5000, 'a'));
    writeFile(QStringLiteral("content/sub/b.bin"), QByteArray(3000, 'b'));
    QDir().mkpath(path("content/empty"));
    QProcess pack;
    pack.start(QStringLiteral("7zz"),
               {QStringLiteral("a"), QStringLiteral("-bd"), QStringLiteral("-bso0"),
                path("archive.7z"), path("content")});
    // Also false when the program could not be started, so a machine without 7zz fails here and
    // not later with a confusing message.
    ASSERT_TRUE(pack.waitForFinished(60000));
    ASSERT_EQ(pack.exitCode(), 0);
    QFile archive(path("archive.7z"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray stub = filler(70001); // longer than one window
    const QString package = writeFile(QStringLiteral("package.exe"), stub + archive.readAll());

    QFile file(package);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    qint64 position = -1;
    ASSERT_TRUE(LauncherTools::instance()->findSignature(file, position));
    EXPECT_EQ(position, stub.size());

    qint64 size = 0;
    qint64 total = 100; // the caller's running total
    // Reset so that the later check proves get7zSize sets the position itself and does not merely
    // leave the one from the search.
    position = -1;
    ASSERT_TRUE(LauncherTools::instance()->get7zSize(package, size, total, position));
    // The unpacked size is added to what the caller passed in, 100 + 8000 = 8100, so several
    // packages can be summed by passing the same variable on.
    EXPECT_EQ(total, 100 + 5000 + 3000);
    // In contrast to the total, the size is that of the whole package on disk, stub included.
    EXPECT_EQ(size, QFileInfo(package).size());
    EXPECT_EQ(position, stub.size());

    // A found header in front of bytes that are no archive.
    const QString broken
        = writeFile(QStringLiteral("broken.exe"), stub + signatureHeader(true) + filler(1000));
    EXPECT_FALSE(LauncherTools::instance()->get7zSize(broken, size, total, position));
    EXPECT_FALSE(LauncherTools::instance()->get7zSize(path("missing.exe"), size, total, position));
    // Both failed calls must leave the running total alone, or one bad package would spoil the sum
    // of the others.
    EXPECT_EQ(total, 8100);
}

// None of the three nested folders exists, so a positive figure requires going up to a parent that
// does. An empty or a relative path gives 0 instead of the space of the current directory.
TEST_F(LauncherToolsTest, FreeSpaceLooksAtTheNearestExistingFolder)
{
    LauncherTools *tools = LauncherTools::instance();
    EXPECT_GT(tools->freeSpace(path("not/yet/made")), 0);
    EXPECT_EQ(tools->freeSpace(QString()), 0);
    EXPECT_EQ(tools->freeSpace(QStringLiteral("relative/path")), 0);
}

// Names must match as a whole: resx goes although it begins with res. The kept names cover a
// folder and a plain file, and hidden entries are removed like the others.
TEST_F(LauncherToolsTest, RemoveAllExceptComparesNames)
{
    writeFile(QStringLiteral("cfs/firstpack/a"), "1");
    writeFile(QStringLiteral("cfs/res"), "2");
    writeFile(QStringLiteral("cfs/other/b"), "3");
    writeFile(QStringLiteral("cfs/.hidden"), "4");
    writeFile(QStringLiteral("cfs/resx"), "5");
    LauncherTools::instance()->removeAllExcept(
        path("cfs"), {QStringLiteral("firstpack"), QStringLiteral("res")});
    // Hidden entries are listed too, otherwise a surviving .hidden would go unnoticed. QDir sorts
    // by name by default, which fixes the order compared below.
    QStringList left
        = QDir(path("cfs")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{QStringLiteral("firstpack"), QStringLiteral("res")}));
}

// An installed edition with a patch folder, a cloud file folder and a backup.
class RepairTest : public SandboxTest
{
protected:
    // The model factory is in place before the body runs, because the body asks for the edition
    // models in order to connect to them.
    RepairTest()
        : m_provider([](int id) -> std::shared_ptr<Model> { return K204Model::createOfId(id); })
    {
        // The same text goes into the installed files and into their backups, so content alone
        // cannot tell them apart; only Engine/e.bin, written differently below, shows that the
        // copy took place.
        for (const char *file :
             {"Client/Binaries/Win64/tarnfell.exe", "Client/Documents/Patch/Bin/bin_zorvan/x.dll",
              "Client/Documents/Patch/Content/Shaders/a.ushaderbytecode",
              "Client/Documents/Patch/Content/Shaders/a.ushaderbytecodeindex",
              "Client/Documents/Patch/Content/Shaders/keep.txt",
              "Client/Documents/Patch/Content/Paks/DataTable.pak",
              "Client/Documents/Patch/Content/Paks/maps-1.index",
              "Client/Documents/Patch/Content/Paks/ui.pak",
              "Client/Documents/Patch/cur_version.txt", "Client/Content/cloudfilesys/firstpack/p",
              "Client/Content/cloudfilesys/res/r", "Client/Content/cloudfilesys/cache/c",
              "Client/Backup/Client/Binaries/Win64/tarnfell.exe", "Client/Backup/Engine/e.bin"})
            writeFile(QStringLiteral("game/") + QLatin1String(file), "backup");
        // An empty folder has no file that would bring it along, so it tests that the copy makes
        // folders in their own right.
        QDir().mkpath(path("game/Client/Backup/Engine/Empty"));
        QDir().mkpath(path("game/Client/Documents/Patch/Misc"));
        // The tests repair different editions, so the four models feed the same counter and list.
        // Without a receiver object the lambdas run directly in the emitting thread, with no event
        // loop needed before the checks.
        for (int edition = 0; edition < 4; ++edition) {
            const auto model = K204Model::modelForEdition(edition);
            QObject::connect(model.get(), &K204Model::sigStartRepair, [this] { ++starts; });
            QObject::connect(model.get(), &K204Model::sigRepairResult,
                             [this](int code, const QString &text) {
                                 results.append({code, text});
                             });
        }
        // An outdated read-only engine file that the backup replaces.
        const QString engine = writeFile(QStringLiteral("game/Engine/e.bin"), "broken");
        // With the write permission gone, an ordinary user cannot simply open the file and
        // overwrite it, so the repair has to get past that to put the backup's content in place.
        QFile::setPermissions(engine, QFileDevice::ReadOwner);
    }

    int repair(int edition) { return LauncherTools::instance()->repair(edition, path("game")); }

    bool exists(const char *relative) const
    {
        return QFileInfo::exists(path(QStringLiteral("game/") + QLatin1String(relative)));
    }

    // A file that cannot be opened reads as empty, the same as an empty file; use exists() where
    // the difference matters.
    QByteArray read(const char *relative) const
    {
        QFile file(path(QStringLiteral("game/") + QLatin1String(relative)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ModelProvider m_provider;
    int starts = 0;
    // Code and text of each result in the order of arrival. Entries add up over several repairs in
    // one test, hence the use of last() further down.
    QList<QPair<int, QString>> results;
};

TEST_F(RepairTest, EditionTwoCleansThePatchFolderKeepsFirstpackAndResAndCopiesTheBackup)
{
    EXPECT_EQ(repair(2), LauncherTools::RepairSuccess);
    EXPECT_EQ(starts, 1);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0], qMakePair(0, QStringLiteral("repair success")));

    EXPECT_FALSE(exists("Client/Documents/Patch/Bin"));
    EXPECT_FALSE(exists("Client/Documents/Patch/Content/Shaders/a.ushaderbytecode"));
    EXPECT_FALSE(exists("Client/Documents/Patch/Content/Shaders/a.ushaderbytecodeindex"));
    EXPECT_TRUE(exists("Client/Documents/Patch/Content/Shaders/keep.txt"));
    // The whole folder goes here, ui.pak included, whereas edition 0 without a cloud file folder
    // keeps that file.
    EXPECT_FALSE(exists("Client/Documents/Patch/Content/Paks"));
    EXPECT_FALSE(exists("Client/Documents/Patch/cur_version.txt"));
    EXPECT_TRUE(exists("Client/Content/cloudfilesys/firstpack/p"));
    EXPECT_TRUE(exists("Client/Content/cloudfilesys/res/r"));
    EXPECT_FALSE(exists("Client/Content/cloudfilesys/cache"));
    // The repair leaves this marker file in the Misc folder, which the constructor has made
    // beforehand.
    EXPECT_TRUE(exists("Client/Documents/Patch/Misc/setup"));
    EXPECT_EQ(read("Engine/e.bin"), QByteArray("backup"));
    EXPECT_TRUE(QFileInfo(path("game/Engine/Empty")).isDir());
}

TEST_F(RepairTest, WhatTheMainEditionRemovesFromThePatchContent)
{
    struct Case
    {
        const char *name;
        bool cloudFileSys;
        std::vector<const char *> gone, kept;
    };
    const Case cases[] = {
        {"without a cloud file folder: prefixed package files only",
         false,
         {"Client/Documents/Patch/Content/Paks/DataTable.pak",
          "Client/Documents/Patch/Content/Paks/maps-1.index",
          "Client/Documents/Patch/Content/Shaders/a.ushaderbytecode"},
         {"Client/Documents/Patch/Content/Paks/ui.pak",
          "Client/Documents/Patch/Content/Shaders/keep.txt"}},
        {"with a cloud file folder: the whole content",
         true,
         {"Client/Documents/Patch/Content"},
         {"Client/Content/cloudfilesys/firstpack/p"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor has already made the cloud file folder, so the first case must remove it
        // and the second must bring it back.
        if (c.cloudFileSys)
            writeFile(QStringLiteral("game/Client/Content/cloudfilesys/firstpack/p"), "x");
        else
            QDir(path("game/Client/Content/cloudfilesys")).removeRecursively();
        // Written anew for each case, since the repair of the case before has deleted some of
        // them.
        for (const char *file : {"Client/Documents/Patch/Content/Paks/DataTable.pak",
                                 "Client/Documents/Patch/Content/Paks/maps-1.index",
                                 "Client/Documents/Patch/Content/Paks/ui.pak",
                                 "Client/Documents/Patch/Content/Shaders/a.ushaderbytecode",
                                 "Client/Documents/Patch/Content/Shaders/keep.txt"})
            writeFile(QStringLiteral("game/") + QLatin1String(file), "x");
        EXPECT_EQ(repair(0), LauncherTools::RepairSuccess);
        for (const char *file : c.gone)
            EXPECT_FALSE(exists(file)) << file;
        for (const char *file : c.kept)
            EXPECT_TRUE(exists(file)) << file;
    }
}

// The obstacles pile up and are not cleared between the steps, so each new code also shows the
// order of work: the executable is looked for first, then the marker is made, and the backup is
// copied after that.
TEST_F(RepairTest, FailuresGiveTheirCodes)
{
    // The backup holds a folder where the install folder has a regular file.
    writeFile(QStringLiteral("game/Client/Backup/Blocked/f"), "x");
    writeFile(QStringLiteral("game/Blocked"), "a file in the way");
    EXPECT_EQ(repair(1), LauncherTools::RepairCopyFailed);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results[0].second, QStringLiteral("copy backup fail,path:%1").arg(path("game")));

    // The patch folder's marker cannot be made: a folder stands in its place.
    QFile::remove(path("game/Client/Documents/Patch/Misc/setup"));
    QDir().mkpath(path("game/Client/Documents/Patch/Misc/setup/inside"));
    EXPECT_EQ(repair(1), LauncherTools::RepairDeleteFailed);
    EXPECT_EQ(results.last().second, QStringLiteral("create setup fail"));

    QFile::remove(path("game/Client/Binaries/Win64/tarnfell.exe"));
    EXPECT_EQ(repair(1), LauncherTools::RepairGameMissing);
    EXPECT_EQ(results.last().second, QStringLiteral("can't find game,path:%1").arg(path("game")));
    // A repair announces its start even when it then fails, also when the executable is missing.
    EXPECT_EQ(starts, 3);
}

TEST_F(RepairTest, RepairOfTheConfiguredFolderMarksAForcedComparisonOnlyWhereTheKeyIs)
{
    // The repair with one argument takes the install folder from the edition's configuration, so
    // it has to be set first.
    LauncherConfig::instanceOf(3)->setInstallPath(path("game"));
    const struct
    {
        const char *name;
        QByteArray before;
        QJsonObject after; // empty: the file stays byte for byte
    } cases[] = {
        {"key present", R"({"force_cmp_files":0,"ver":"1.2"})",
         QJsonObject{{"force_cmp_files", 1}, {"ver", "1.2"}}},
        {"key absent", "{\"ver\":\"1.2\"}\n", {}},
        {"not JSON", "force_cmp_files=0", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("game/Client/patch_dat"), c.before);
        EXPECT_EQ(LauncherTools::instance()->repair(3), LauncherTools::RepairSuccess);
        // An unchanged file is compared byte for byte: the trailing newline of the second case
        // would be lost if the JSON were parsed and written back. A changed one is compared as an
        // object, so spacing and key order do not matter, but ver must survive beside the flag
        // that went from 0 to 1.
        if (c.after.isEmpty())
            EXPECT_EQ(read("Client/patch_dat"), c.before);
        else
            EXPECT_EQ(QJsonDocument::fromJson(read("Client/patch_dat")).object(), c.after);
    }
}

} // namespace
