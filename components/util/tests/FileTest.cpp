#include "File.h"

#include "AppIdentity.h"
#include "ProbeCopy.h"
#include "QtPrinters.h"
#include "Runner.h"
#include "SandboxHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace Util::File;

class FileTest : public SandboxHomeTest
{
protected:
    void SetUp() override
    {
        SandboxHomeTest::SetUp();
        platform::setApplicationNames();
    }
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        SandboxHomeTest::TearDown();
    }

    QString base() const { return path("data/ZorvaGames/ZorvaGamesInstaller"); }
};

// Makes `folder` the working folder for the lifetime of the object.
class WorkingFolder
{
public:
    explicit WorkingFolder(const QString &folder)
        : m_previous(QDir::currentPath())
    {
        QDir().mkpath(folder);
        QDir::setCurrent(folder);
    }
    ~WorkingFolder() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

TEST_F(FileTest, EveryLocationKindMapsToItsFolderAndCreatesIt)
{
    const std::pair<LocationType, const char *> kinds[] = {
        {kLogs, "logs"},
        {kDownload, "download"},
        {kImages, "images"},
        {kCache, "cache"},
        {kSql, "sql"},
        {kVarsk, "varsk"},
        {kUpdate, "update"},
        {kK204, "game/k204"},
        {kGame, "game"},
        {kK204PTR, "game/k204PTR"},
        {kIcon, "icon"},
        {kK204Oct, "game/k204Oct"},
        {kK204Two, "game/k204Two"},
        {kDriftwing, "game/driftwing"},
    };
    for (const auto &[kind, folder] : kinds) {
        SCOPED_TRACE(folder);
        const QString expected = base() + '/' + folder;
        EXPECT_EQ(writeLocation(kind), expected);
        EXPECT_TRUE(QFileInfo(expected).isDir());
    }
}

TEST_F(FileTest, UnknownKindsGiveTheDataFolderUncreated)
{
    for (int kind : {15, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(writeLocation(static_cast<LocationType>(kind)), base());
        EXPECT_FALSE(QFileInfo::exists(base()));
    }
}

TEST_F(FileTest, SystemDownloadIsTheUsersDownloadsFolderUncreated)
{
    EXPECT_EQ(writeLocation(kSystemDownload), path("home/Downloads"));
    EXPECT_FALSE(QFileInfo::exists(path("home/Downloads")));
    EXPECT_FALSE(QFileInfo::exists(base()));
}

TEST_F(FileTest, K204EditionsChooseTheirLocation)
{
    const std::pair<int, LocationType> editions[] = {
        {0, kK204}, {1, kK204PTR}, {2, kK204Oct}, {3, kK204Two}, {7, kK204}, {-1, kK204},
    };
    for (const auto &[edition, kind] : editions) {
        SCOPED_TRACE(edition);
        EXPECT_EQ(standardLocationOf(edition), kind);
    }
}

TEST_F(FileTest, ImageLocationIsPerGameWithItsBackgroundFolder)
{
    const QString background = imageLocation(false, 42);
    EXPECT_EQ(background, base() + "/mygames/42/background");
    EXPECT_TRUE(QFileInfo(background).isDir());

    const QString folderOnly = imageLocation(true, -7);
    EXPECT_EQ(folderOnly, base() + "/mygames/-7");
    EXPECT_TRUE(QFileInfo(folderOnly).isDir());
    EXPECT_FALSE(QFileInfo::exists(folderOnly + "/background"));
}

struct NameCase
{
    const char *name;
    const char *url;
    const char *expected; // cacheFileName(url, "pre")
};

TEST_F(FileTest, CacheFileNamesAreDecodedAndCleaned)
{
    const NameCase cases[] = {
        {"empty-url", "", ""},
        {"plain", "https://cdn.example.com/a/b/pic.png", "pre_pic.png"},
        {"query-and-fragment", "https://cdn.example.com/pic.png?v=3#top", "pre_pic.png"},
        {"percent-decoded", "https://h/dir/na%20me%E4%BD%A0.png", "pre_na me\xE4\xBD\xA0.png"},
        {"forbidden-characters", "https://h/dir/a%5Cb%3Ac%2Ad%3Fe%22f%3Cg%3Eh%7Ci.jpg",
         "pre_abcdefghi.jpg"},
        {"encoded-slashes", "https://h/dir/..%2F..%2Fescape.txt", "pre_escape.txt"},
        {"folder-url", "https://h/dir/", "pre_"},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cacheFileName(c.url, "pre"), QByteArray(c.expected));
    }
}

TEST_F(FileTest, CacheFilePathWritesIntoTheCacheFolder)
{
    const QString expected = base() + "/cache/pic.png";
    EXPECT_EQ(cacheFilePath("https://h/a/pic%3F.png?x=1", "first", true), expected);
    EXPECT_EQ(readBytes(expected), "first");

    EXPECT_EQ(cacheFilePath("https://h/b/pic.png", "second", false), expected);
    EXPECT_EQ(readBytes(expected), "first");

    EXPECT_EQ(cacheFilePath("https://h/b/pic.png", "third", true), expected);
    EXPECT_EQ(readBytes(expected), "third");

    EXPECT_EQ(cacheFilePath("https://h/a/..%2F..%2Fescape.txt", "x", true),
              base() + "/cache/escape.txt");
}

TEST_F(FileTest, CacheFilePathWritesNothingForNamesOfDotsOrNoName)
{
    for (const char *url : {"", "https://h/dir/", "https://h/a/..", "https://h/a/%2E%2E",
                            "https://h/a/.", "https://h/a/%2F"}) {
        SCOPED_TRACE(url);
        EXPECT_EQ(cacheFilePath(url, "content", true), QString());
    }
    EXPECT_EQ(QDir(base()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(base() + "/cache").entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(FileTest, SpecialFoldersMapToThisPlatformsFolders)
{
    const std::pair<int, QString> folders[] = {
        {0, path("home/Desktop")}, {25, path("home/Desktop")}, {2, path("data/applications")},
        {28, path("data")},        {35, path("machine")},      {1, QString()},
        {-1, QString()},
    };
    for (const auto &[csidl, folder] : folders) {
        SCOPED_TRACE(csidl);
        EXPECT_EQ(specialFolderPath(csidl), folder);
    }
}

TEST_F(FileTest, ServiceGamesFolderIsCreatedAndEndsWithASeparator)
{
    const QString folder = serviceGamesFolder();
    EXPECT_EQ(folder, QDir::toNativeSeparators(path("machine/ZorvaGamesService/games/")));
    EXPECT_TRUE(folder.endsWith(QDir::separator()));
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(FileTest, ReadFromFileJoinsTheLinesWithoutLineEnds)
{
    EXPECT_EQ(readFromFile(writeFile("lf.txt", "a\nb\n")), "ab");
    EXPECT_EQ(readFromFile(writeFile("crlf.txt", "{\"k\":\r\n1}\r\n")), "{\"k\":1}");
    EXPECT_EQ(readFromFile(writeFile("utf8.txt", "\xE4\xBD\xA0\n")), QStringLiteral("\u4F60"));
    EXPECT_EQ(readFromFile(path("missing.txt")), QString());
}

TEST_F(FileTest, ReadBytesGivesTheFileAsItIs)
{
    EXPECT_EQ(readBytes(writeFile("data.bin", QByteArray("a\r\nb\0c", 6))),
              QByteArray("a\r\nb\0c", 6));
    EXPECT_EQ(readBytes(path("missing.bin")), QByteArray());
}

// The table is process-wide and kept once filled, so one test walks it from empty to filled.
TEST_F(FileTest, CsvMapIsReadOnceFromTheNewestCsvFile)
{
    EXPECT_TRUE(readCsvMap(path("cwd")).isEmpty()); // nothing there yet: the next call looks again

    const QString older = writeFile("cwd/older.csv", "0,old.example.com\r\n");
    const QString newer = writeFile("cwd/newer.csv", "0,first.example.com\r\n"
                                                     "justaword\r\n"
                                                     "a,b,c\r\n"
                                                     "0,pages.example.com\r\n");
    QFile file(older);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    file.close();

    const QMap<QByteArray, QByteArray> expected{{"0", "pages.example.com"}};
    std::vector<QMap<QByteArray, QByteArray>> seen(8);
    std::vector<std::thread> threads;
    for (auto &result : seen)
        threads.emplace_back([&result, folder = path("cwd")] { result = readCsvMap(folder); });
    for (std::thread &thread : threads)
        thread.join();
    for (const auto &result : seen)
        EXPECT_EQ(result, expected);

    QFile::remove(newer);
    QFile::remove(older);
    EXPECT_EQ(readCsvMap(path("cwd")), expected);
}

TEST_F(FileTest, DeferredRemovalFreesTheNameAtOnceAndDeletesInTheBackground)
{
    const QString cwdBefore = QDir::currentPath();
    writeFile("games/T8/data/big.pak", "content");
    writeFile("games/T8/readme.txt", "content");

    EXPECT_TRUE(removeDirDeferred(path("games/T8/")));
    EXPECT_FALSE(QFileInfo::exists(path("games/T8")));

    // A fresh install under the same name while the old content is still being deleted.
    writeFile("games/T8/new.txt", "fresh");
    QThreadPool::globalInstance()->waitForDone();

    EXPECT_EQ(QDir(path("games")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"T8"});
    EXPECT_EQ(readBytes(path("games/T8/new.txt")), "fresh");
    EXPECT_EQ(QDir::currentPath(), cwdBefore);
}

TEST_F(FileTest, DeferredRemovalDeletesInPlaceWhenTheRenameFails)
{
    // The renamed form of a name of 250 characters exceeds the file system's name limit.
    const QString name(250, QLatin1Char('n'));
    writeFile("games/" + name + "/sub/file.bin", "content");

    EXPECT_TRUE(removeDirDeferred(path("games/" + name)));
    EXPECT_EQ(QDir(path("games")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList());

    // Nothing is left to delete later under the old name, which a fresh install may take.
    writeFile("games/" + name + "/new.txt", "fresh");
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(readBytes(path("games/" + name + "/new.txt")), "fresh");
}

TEST_F(FileTest, DeferredRemovalRemovesLinksAndNeverWhatTheyPointAt)
{
    writeFile("outside/sub/keep", "keep");
    writeFile("games/T8/data.pak", "content");
    QFile::link(path("outside"), path("games/T8/linked"));
    QFile::link(path("outside"), path("games/K6"));

    EXPECT_TRUE(removeDirDeferred(path("games/T8")));
    EXPECT_TRUE(removeDirDeferred(path("games/K6")));
    QThreadPool::globalInstance()->waitForDone();

    EXPECT_EQ(QDir(path("games")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList());
    EXPECT_EQ(readBytes(path("outside/sub/keep")), "keep");
}

TEST_F(FileTest, DeferredRemovalOfNothing)
{
    const WorkingFolder cwd(path("cwd"));
    writeFile("cwd/keep.txt", "keep");

    EXPECT_FALSE(removeDirDeferred(QString()));
    EXPECT_TRUE(removeDirDeferred(path("missing")));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QFileInfo::exists(path("cwd/keep.txt")));
}

TEST_F(FileTest, QtRenderMarkerLiesAboveTheProgramsFolder)
{
    // The marker belongs to the program's folder: a copy of the probe program in the sandbox.
    const QString program = copyProbe(path("programs/bin/testprobe"));
    const auto qtRender = [&program](const char *action) {
        return probeOutput(program, {"qt-render", action}).value(0);
    };
    const QString marker = path("programs/QtRender.txt");
    EXPECT_EQ(qtRender("exists"), "false");
    EXPECT_EQ(qtRender("remove"), "false");

    EXPECT_EQ(qtRender("create"), "true");
    EXPECT_TRUE(QFileInfo(marker).isFile());
    EXPECT_EQ(qtRender("exists"), "true");

    EXPECT_EQ(qtRender("remove"), "true");
    EXPECT_FALSE(QFileInfo::exists(marker));
    EXPECT_EQ(qtRender("exists"), "false");
}

} // namespace
