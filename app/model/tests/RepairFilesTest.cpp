/*
 * Checks the file side of game repair against real files in a temporary folder: hashing, the
 * stored lists of files to repair, and the downloader's state file. Tests mostly drive the model
 * to write or read a file and then compare the raw bytes on disk, or place raw bytes there and
 * compare what the model makes of them. Both directions meet in the repair folder of one game id,
 * which the fixture moves into the test's own data folder. The exact text matters because the
 * lists are also read outside the model, so key order, line ends and sorting are compared
 * literally.
 */
#include "RepairModel.h"

#include "ModelTestSupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <xxhash.h>

namespace {

constexpr int kGame = 101;

class RepairFilesTest : public ModelTest
{
protected:
    // XDG_DATA_HOME is the root of per-user data on Linux. Pointing it into the test folder keeps
    // the repair files out of the real user's data, and the old value is kept for TearDown.
    void SetUp() override
    {
        m_savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    QString repairFile(const QString &name) const
    {
        return RepairModel::repairFolder(kGame) + QLatin1Char('/') + name;
    }
    // An unreadable file gives a marker text instead of an empty array, so one comparison can tell
    // a missing file from an empty one.
    QByteArray read(const QString &file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void write(const QString &file, const QByteArray &content) const
    {
        // Opening a file for writing does not create its folder, so the parent folders come first.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        // A fatal assertion needs a function returning void, and it leaves only this helper: the
        // calling test goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The url is built from the path, so each entry has its own and a test can see whether it was
    // written or read back.
    static DownloadFileEntry entry(const char *path, const char *md5, const char *xxh,
                                   std::int64_t size)
    {
        DownloadFileEntry e;
        e.path = path;
        e.md5 = md5;
        e.xxh = xxh;
        e.url = std::string("https://cdn.test/") + path;
        e.size = size;
        return e;
    }

    // The fixture, and this member with it, is constructed before SetUp changes the environment,
    // so the tests rely on the data folder being looked up at call time.
    RepairModel model;
    QByteArray m_savedDataHome;
};

TEST_F(RepairFilesTest, HashesStreamTheWholeFileMd5InAnyCaseXxhInLowerCase)
{
    // Larger than several reading pieces, with a tail that is not a whole piece.
    QByteArray large(3 * 65536 + 1234, Qt::Uninitialized);
    // The largest product is 197841 * 7919 = 1566702879, which still fits a 32-bit int. Past index
    // 271181 it would overflow.
    for (int i = 0; i < large.size(); ++i)
        large[i] = char((i * 7919) >> 3);
    const QString empty = writeFile(QStringLiteral("empty.bin"), {});
    const QString abc = writeFile(QStringLiteral("abc.bin"), "abc");
    const QString big = writeFile(QStringLiteral("big.bin"), large);
    // The hash uses seed 0 and is padded to 16 digits; without the padding a hash with a leading
    // zero would come out shorter than the model's text.
    const QString bigXxh =
        QStringLiteral("%1").arg(quint64(XXH64(large.constData(), size_t(large.size()), 0)), 16,
                                 16, QLatin1Char('0'));
    const QString bigMd5 =
        QString::fromLatin1(QCryptographicHash::hash(large, QCryptographicHash::Md5).toHex());

    struct Case
    {
        const char *name;
        QString file;
        QString xxh;
        QString md5;
    };
    const Case cases[] = {
        {"empty", empty, "ef46db3751d8e999", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", abc, "44bc2cf5ad770999", "900150983cd24fb0d6963f7d28e17f72"},
        {"several-pieces", big, bigXxh, bigMd5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RepairModel::xxh64sum(c.file), c.xxh);
        EXPECT_TRUE(RepairModel::xxhChecksum(c.file, c.xxh));
        EXPECT_FALSE(RepairModel::xxhChecksum(c.file, c.xxh.toUpper()));
        EXPECT_TRUE(RepairModel::checksum(c.file, c.md5));
        EXPECT_TRUE(RepairModel::checksum(c.file, c.md5.toUpper()));
        // A wrong digest is needed for each case. The large file's MD5 serves for the two small
        // files, and for the large file itself its xxh text is used instead.
        EXPECT_FALSE(RepairModel::checksum(c.file, bigMd5 == c.md5 ? c.xxh : bigMd5));
    }

    // A missing file hashes to an empty string, yet an empty expected hash must not count as a
    // match. The MD5 given here is that of empty content, so a failed open must not pass for an
    // empty file either.
    const QString missing = path(QStringLiteral("missing.bin"));
    EXPECT_EQ(RepairModel::xxh64sum(missing), QString());
    EXPECT_FALSE(RepairModel::xxhChecksum(missing, QString()));
    EXPECT_FALSE(RepairModel::checksum(missing, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e")));
    EXPECT_FALSE(RepairModel::checksum(path(), QString())) << "a folder is no readable file";
}

TEST_F(RepairFilesTest, ProtectedListIsWrittenCompactSortedAndReadBack)
{
    GameDownloadInfoData info;
    info.protection_files_validate_mode = 2;
    // The mixed-case MD5 values show that digests are stored as given, and 5000000000 does not fit
    // in 32 bits, so a size cut to an int would show up.
    info.protection_files_v2 = {entry("bin/game.exe", "AB12", "00ff", 12),
                                entry("data/a.pak", "cd34", "11ee", 5000000000)};
    const QString file = repairFile(QStringLiteral("protected.json"));

    model.writeProtectFiles(kGame, info);
    EXPECT_EQ(read(file), "<missing>") << "no version code, no file";

    info.main_content.version_code = "1.2.3";
    model.writeProtectFiles(kGame, info);
    // Keys stand in alphabetical order without white space, while the files keep the order of the
    // input list.
    EXPECT_EQ(read(file),
              "{\"files\":[{\"md5\":\"AB12\",\"path\":\"bin/game.exe\",\"size\":12,"
              "\"url\":\"https://cdn.test/bin/game.exe\",\"xxh\":\"00ff\"},"
              "{\"md5\":\"cd34\",\"path\":\"data/a.pak\",\"size\":5000000000,"
              "\"url\":\"https://cdn.test/data/a.pak\",\"xxh\":\"11ee\"}],"
              "\"protection_files_validate_mode\":2,\"version_code\":\"1.2.3\"}");
    const RepairFileList list = model.readProtectFiles(kGame);
    EXPECT_EQ(list.validateMode, 2);
    ASSERT_EQ(list.files.size(), 2u);
    EXPECT_EQ(list.files[1].path, "data/a.pak");
    EXPECT_EQ(list.files[1].md5, "cd34");
    EXPECT_EQ(list.files[1].xxh, "11ee");
    EXPECT_EQ(list.files[1].size, 5000000000);
    EXPECT_EQ(list.files[1].url, "") << "the address is not read back";

    info.protection_files_v2.clear();
    model.writeProtectFiles(kGame, info);
    EXPECT_TRUE(read(file).startsWith("{\"files\":[],")) << "an existing list is emptied";

    // With the file gone, the same empty list that has just overwritten it must not create it
    // again.
    QFile::remove(file);
    model.writeProtectFiles(kGame, info);
    EXPECT_EQ(read(file), "<missing>") << "an empty list with no file writes nothing";
}

TEST_F(RepairFilesTest, ListReadersFallBackToTheirDefaults)
{
    struct Case
    {
        const char *name;
        QByteArray content; // null: no file
        int mode;
        size_t files;
    };
    // The default mode depends on why it is absent: 1 when there is no file, 0 when a file exists
    // but gives no mode or is not a JSON object.
    const Case cases[] = {
        {"missing-file", QByteArray(), 1, 0},
        {"no-mode", "{\"files\":[{\"path\":\"a\"}]}", 0, 1},
        {"not-json", "files: a", 0, 0},
        {"array-root", "[1,2]", 0, 0},
        {"mode-3", "{\"protection_files_validate_mode\":3,\"files\":[{\"path\":\"x\"}]}", 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without the previous case's file, otherwise the missing-file case would
        // read a leftover.
        QFile::remove(repairFile(QStringLiteral("protected.json")));
        if (!c.content.isNull())
            write(repairFile(QStringLiteral("protected.json")), c.content);
        const RepairFileList list = model.readProtectFiles(kGame);
        EXPECT_EQ(list.validateMode, c.mode);
        EXPECT_EQ(list.files.size(), c.files);
    }
}

TEST_F(RepairFilesTest, CrashReportIsStoredAsSentReadAndRemoved)
{
    const QString file = repairFile(QStringLiteral("crash_repair.json"));
    EXPECT_EQ(model.getCrashRepairType(kGame), 1) << "no report";

    model.writeCrashRepairFiles(kGame, QString());
    EXPECT_EQ(read(file), "<missing>");

    const QString report = QStringLiteral(
        "{\"type\":1,\"protection_files_validate_mode\":3,\"files\":[{\"path\":\"d/é.dat\","
        "\"md5\":\"ab\",\"size\":4}],\"extra\":true}");
    // The first report is there to be replaced: the second must overwrite it, not be added to it.
    model.writeCrashRepairFiles(kGame, QStringLiteral("{\"type\":2}"));
    model.writeCrashRepairFiles(kGame, report);
    // The text is stored byte for byte with one newline added, so keys the reader ignores, such as
    // "extra", survive.
    EXPECT_EQ(read(file), report.toUtf8() + "\n");
    EXPECT_EQ(model.getCrashRepairType(kGame), 1);
    const RepairFileList list = model.readCrashRepairFiles(kGame);
    EXPECT_EQ(list.validateMode, 3);
    ASSERT_EQ(list.files.size(), 1u);
    EXPECT_EQ(list.files[0].path, "d/é.dat");
    EXPECT_EQ(list.files[0].md5, "") << "only the path is read";
    EXPECT_EQ(list.files[0].size, 0);

    model.removeCrashRepairFiles(kGame);
    EXPECT_FALSE(QFile::exists(file));
    // A report that exists but cannot be parsed gives type 0, unlike the 1 given when there is no
    // report.
    write(file, "not json");
    EXPECT_EQ(model.getCrashRepairType(kGame), 0);
}

TEST_F(RepairFilesTest, RepairListIsSortedByUtf16UnitsAndNeverLeftStale)
{
    const QString file = repairFile(QStringLiteral("fr_repair.txt"));
    // U+1F600 is stored as surrogates (0xD83D…), which sort below U+FF21.
    const QStringList paths = {QStringLiteral("b/x"), QStringLiteral("a/x"),
                               QStringLiteral("B/x"), QStringLiteral("a/x"),
                               QString::fromUtf8("\xEF\xBC\xA1"), QString::fromUtf8("\xF0\x9F\x98\x80")};
    EXPECT_TRUE(model.saveLinksToFile(paths, kGame));
    // Six paths give five lines, as the second "a/x" is dropped. Upper case sorts before lower
    // case, and the last two lines would swap if UTF-8 bytes were compared (0xEF is below 0xF0).
    EXPECT_EQ(read(file), "B/x\na/x\nb/x\n\xF0\x9F\x98\x80\n\xEF\xBC\xA1\n");

    // A repair with nothing to list leaves no earlier list for the downloader program.
    EXPECT_FALSE(model.saveLinksToFile({}, kGame));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RepairFilesTest, StagedRepairIsReadFromTheDownloadersAppState)
{
    const QString install = path(QStringLiteral("games/101"));
    repository()->setInstallPath(kGame, install);
    const QString state = install + QStringLiteral("/.dlstorage/downloading/101_app.state");
    // The state file is keyed by content id, not by game id, so the expected key is taken from the
    // same model that knows the mapping.
    const int content = ModelProvider::getModel<MyGamesModel>()->getAppContentId(kGame);
    const QByteArray key = QByteArray::number(content);

    struct Case
    {
        const char *name;
        QByteArray content; // null: no file
        bool staged;
    };
    // Only the number 3 under exactly this content id counts as staged. The text "3" does not, nor
    // does a longer id that merely begins with the same digits.
    const Case cases[] = {
        {"mode-3", "{\"staged_contents\":{\"" + key + "\":{\"Mode\":3}}}", true},
        {"mode-2", "{\"staged_contents\":{\"" + key + "\":{\"Mode\":2}}}", false},
        {"mode-text", "{\"staged_contents\":{\"" + key + "\":{\"Mode\":\"3\"}}}", false},
        {"other-content", "{\"staged_contents\":{\"" + key + "7\":{\"Mode\":3}}}", false},
        {"not-json", "Mode 3", false},
        {"empty", "", false},
        {"missing", QByteArray(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(state);
        // An empty literal gives an array that is empty but not null, so the "empty" case writes a
        // file of zero bytes while "missing" writes none.
        if (!c.content.isNull())
            write(state, c.content);
        EXPECT_EQ(model.readAppState(kGame), c.staged);
    }
}

} // namespace
