/*
 * Runs log::Setup on real files in a sandbox folder and reads back what the loggers wrote. The
 * cases cover when download.log is continued and when it is moved to download_old.log, the exact
 * form of an entry, the level that the environment sets, and failures to open or move a file.
 * Existing logs must be prepared before Setup, which decides by their size and age. The open and
 * rename functions are global variables, so TearDown restores them.
 */
#include "QtPrinters.h"
#include "Sandbox.h"
#include "base/log/Log.h"
#include "base/log/Setup.h"
#include "env/Env.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fetchrelay;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

class LogFilesTest : public SandboxTest
{
protected:
    // A case may replace the set-up's file operations; the next one gets the defaults again.
    void TearDown() override
    {
        log::OpenFunc = log::OpenFileAutoCreate;
        log::RenameFunc = log::RenameFile;
        SandboxTest::TearDown();
    }

    std::string folder() const { return path("downloading").toStdString(); }
    QString current() const { return path("downloading/download.log"); }
    QString old() const { return path("downloading/download_old.log"); }

    // A log of `size` bytes that starts with `firstLine`, last modified `age` ago.
    void existingLog(const QString &file, qint64 size, std::chrono::seconds age,
                     const QByteArray &firstLine)
    {
        // writeFile wants a path relative to the sandbox, so the sandbox folder and the slash
        // after it are cut off.
        writeFile(QFileInfo(file).absoluteFilePath().mid(path().size() + 1), firstLine);
        // Growing a file with truncate fills it with zero bytes, so a 21 MiB log need not be
        // written out and still begins with its first line.
        ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), size), 0);
        const timespec when{::time(nullptr) - age.count(), 0};
        const timespec times[2] = {when, when};
        // Comes last, because writing and resizing both set the modification time to now.
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), times, 0), 0);
    }

    static QByteArray read(const QString &file)
    {
        QFile f(file);
        // A file that cannot be opened reads as empty, so a missing log fails the content checks
        // instead of stopping the test.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(LogFilesTest, RecentSmallLogIsReusedAfterThirtyLineBreaks)
{
    // Both values stay below the limits that the cases further down cross with 21 MiB and 73
    // hours.
    existingLog(current(), 19 * kMiB, std::chrono::hours(1), "old entries\n");
    // An Error converts to true when it holds a failure, so ASSERT_FALSE means that Setup
    // succeeded.
    ASSERT_FALSE(log::Setup(folder(), "download", true, false));
    FR_LOG.info("new entry");

    const QByteArray content = read(current());
    EXPECT_TRUE(content.startsWith("old entries\n"));
    // The old content ends at byte 19 * 1048576 = 19922944; the 30 breaks follow directly, and the
    // check after this one makes sure there is no thirty-first.
    EXPECT_EQ(content.mid(19 * kMiB, 30), QByteArray(30, '\n'));
    EXPECT_NE(content.at(19 * kMiB + 30), '\n');
    EXPECT_TRUE(content.endsWith("base-log INFO new entry  \n")) << content.right(80).toStdString();
    EXPECT_FALSE(QFileInfo::exists(old()));
}

// Each row gives one reason to move the log and keeps the other two values harmless, so a failing
// row names the rule that broke.
struct MoveCase
{
    const char *name;
    qint64 size;
    std::chrono::seconds age;
    // Passed to Setup as its third argument; false moves even a small, recent log aside.
    bool reuse;
};

class LogMovedAsideTest : public LogFilesTest, public ::testing::WithParamInterface<MoveCase>
{
};

TEST_P(LogMovedAsideTest, ReplacesTheOlderOldLogAndStartsAFreshOne)
{
    const MoveCase c = GetParam();
    // An older old log must already be there, to show that the move replaces it and does not fail
    // or append to it.
    existingLog(old(), 10, std::chrono::hours(200), "older old\n");
    existingLog(current(), c.size, c.age, "previous run\n");
    ASSERT_FALSE(log::Setup(folder(), "download", c.reuse, false));
    FR_LOG.info("fresh entry");

    EXPECT_TRUE(read(old()).startsWith("previous run\n"));
    // The size shows that the whole file was moved, not only its beginning.
    EXPECT_EQ(QFileInfo(old()).size(), c.size);
    const QByteArray fresh = read(current());
    EXPECT_TRUE(fresh.contains("fresh entry"));
    EXPECT_FALSE(fresh.contains("previous run"));
}

// The name function gives rows readable test names; GoogleTest accepts only letters, digits and
// underscores in them.
INSTANTIATE_TEST_SUITE_P(
    LargeOrOld, LogMovedAsideTest,
    ::testing::Values(MoveCase{"Size21MiB", 21 * kMiB, std::chrono::hours(1), true},
                      MoveCase{"Age73Hours", 100, std::chrono::hours(73), true},
                      MoveCase{"ReuseOff", 100, std::chrono::hours(1), false}),
    [](const ::testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

TEST_F(LogFilesTest, EntryLineFormatWithErrorTracebackAndFields)
{
    ASSERT_FALSE(log::Setup(folder(), "download", true, false));
    // The traceback names the line of the logging call, so that call has to stay directly below
    // this one with nothing inserted between them.
    const int line = __LINE__ + 1;
    FR_LOG.withError(Error("disk gone").withStack("\tframe-1\n")).error("write failed:", 7);
    FR_LOG.withField("path", "D:/游戏").withField("size", 3).warn("check");

    const QStringList lines = QString::fromUtf8(read(current())).split('\n');
    // indexOf with a regular expression matches the whole string, hence the .* at both ends.
    const int first = lines.indexOf(QRegularExpression(".*write failed: 7.*"));
    ASSERT_GE(first, 0);
    EXPECT_TRUE(
        QRegularExpression(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d base-log ERROR write failed: 7 $)")
            .match(lines[first])
            .hasMatch())
        << lines[first].toStdString();
    EXPECT_TRUE(
        lines[first + 1].startsWith(QStringLiteral("Traceback [LogFilesTest.cpp:%1:").arg(line)))
        << lines[first + 1].toStdString();
    EXPECT_TRUE(lines[first + 1].endsWith(
        "LogFilesTest_EntryLineFormatWithErrorTracebackAndFields_Test::TestBody()] "));
    // After the entry line come the traceback line, the error's text, its stack, and a line with a
    // single space that closes the block.
    EXPECT_EQ(lines[first + 2], "disk gone");
    EXPECT_EQ(lines[first + 3], "\tframe-1");
    EXPECT_EQ(lines[first + 4], " ");
    // The second entry has no error and so takes one line, directly after the block; its fields
    // are written as JSON with the Chinese characters unescaped.
    EXPECT_TRUE(lines[first + 5].endsWith(QString::fromUtf8(
        "base-log WARNING check  with fields: {\"path\":\"D:/游戏\",\"size\":3}")))
        << lines[first + 5].toStdString();
}

TEST_F(LogFilesTest, LiveLevelDropsDebugLinesThatDebugLoggerKeeps)
{
    // The process logger's level follows the environment, so this comes before Setup.
    env::InitEnv("live", false);
    ASSERT_FALSE(log::Setup(folder(), "download", true, false));
    FR_LOG.debug("process debug line");
    FR_DEBUG_LOG.debug("debug logger line");
    FR_LOG.info("process info line");

    const QByteArray content = read(current());
    EXPECT_FALSE(content.contains("process debug line"));
    EXPECT_TRUE(content.contains("base-log DEBUG debug logger line"));
    EXPECT_TRUE(content.contains("base-log INFO process info line"));
}

TEST_F(LogFilesTest, QaLevelWritesDebugLines)
{
    env::InitEnv("qa", false);
    ASSERT_FALSE(log::Setup(folder(), "download", true, false));
    FR_LOG.debug("process debug line");
    EXPECT_TRUE(read(current()).contains("base-log DEBUG process debug line"));
}

TEST_F(LogFilesTest, UnopenableFolderFailsSetUp)
{
    // A plain file in the folder's place makes the opening fail even for root, which a folder
    // without permissions would not.
    writeFile("downloading", "a file where the folder should be");
    const Error err = log::Setup(folder(), "download", true, false);
    ASSERT_TRUE(err);
    EXPECT_EQ(err.text().rfind("failed to open log file " + current().toStdString() + ", err: ", 0),
              0u)
        << err.text();
}

TEST_F(LogFilesTest, FailedMoveKeepsTheOldContentWhole)
{
    // 80 hours is past the age limit, so Setup does attempt the move that is refused below.
    existingLog(current(), 100, std::chrono::hours(80), "keep me\n");
    log::RenameFunc = [](const std::string &, const std::string &) {
        return Error("rename refused");
    };
    // A refused move is no failure of Setup: logging goes on in the same file, behind the old
    // content.
    ASSERT_FALSE(log::Setup(folder(), "download", true, false));
    FR_LOG.info("after failed move");

    const QByteArray content = read(current());
    EXPECT_TRUE(content.startsWith("keep me\n"));
    EXPECT_TRUE(content.contains("after failed move"));
}

} // namespace
