// The settings file, the log file and DelFileEx on real files.
#include "IniFile.h"
#include "BenchmarkLog.h"
#include "DelFileEx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using namespace benchmark;

namespace {

void logEach(BenchmarkLog &log, int level, const char *format, ...)
{
    // The log takes a va_list, so this wrapper builds one from the variable arguments, as a
    // printf-like caller would. The list must be ended in the same function that started it.
    va_list args;
    va_start(args, format);
    log.write(level, format, args);
    va_end(args);
}

} // namespace

class FilesTest : public ::testing::Test
{
protected:
    std::string path(const char *name) const { return dir.filePath(QString(name)).toStdString(); }

    QByteArray read(const char *name) const
    {
        QFile file(QString::fromStdString(path(name)));
        // The marker keeps a file that cannot be opened apart from an empty one, which matters
        // where a test expects an empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    void write(const char *name, const QByteArray &bytes) const
    {
        QFile file(QString::fromStdString(path(name)));
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir dir;
};

TEST_F(FilesTest, IniFileReadsSectionsKeysAndValues)
{
    // The sample has blanks inside a header, a value with its own "=", blanks around a key, and a
    // section opened twice. The line splits at the first "=", so key holds a=b, and the second
    // [Display] adds to the first.
    write("a.ini", "# comment\r\nbefore = 0\r\n[ Display ]\r\nkey=a=b\r\n  spaced  =  v  \r\n"
                   "[Display]\r\nmode = 3\r\n\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path("a.ini")));
    EXPECT_EQ(ini.find("Display", "key"), "a=b");
    EXPECT_EQ(ini.find("Display", "spaced"), "v");
    EXPECT_EQ(ini.find("Display", "mode"), "3");
    // Keys above the first header are held under the empty section name.
    EXPECT_EQ(ini.find("", "before"), "0");
    EXPECT_EQ(ini.find("Display", "missing"), std::nullopt);
    EXPECT_EQ(ini.find("Other", "key"), std::nullopt);
}

TEST_F(FilesTest, IniFileStopsAtALineWithoutSeparatorAndKeepsWhatWasRead)
{
    // The third line has no closing bracket, so it is no header, and no "=", so it is no key
    // either. Loading ends there and the line after it is not read.
    write("a.ini", "[s]\r\nfirst = 1\r\n[ \r\nsecond = 2\r\n");
    IniFile ini;
    EXPECT_FALSE(ini.load(path("a.ini")));
    EXPECT_EQ(ini.error().message, "Parse Error.");
    EXPECT_EQ(ini.error().text, "[ ");
    EXPECT_EQ(ini.error().line, 3);
    EXPECT_EQ(ini.find("s", "first"), "1");
    EXPECT_EQ(ini.find("s", "second"), std::nullopt);

    IniFile missing;
    EXPECT_FALSE(missing.load(path("none.ini")));
    EXPECT_EQ(missing.error().message, "Cannot Open File.");
    EXPECT_EQ(missing.error().text, path("none.ini"));
    EXPECT_EQ(missing.error().line, 0);
}

TEST_F(FilesTest, IniFileRefusesValuesThatCannotBeStored)
{
    IniFile ini;
    // Values are trimmed when set, so this one is held as "old", which the loop below expects to
    // find unchanged.
    ASSERT_TRUE(ini.setText("s", "k", " old\t"));
    struct Case
    {
        const char *name;
        std::string value;
    };
    // Blanks trim down to nothing and are refused like the empty value. The zero byte needs the
    // explicit length 3, or the string would end after "a".
    const Case refused[] = {{"blanks", "  \t \r"},
                            {"empty", ""},
                            {"line feed", "a\nb"},
                            {"zero byte", std::string("a\0b", 3)}};
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ini.setText("s", "k", c.value));
        EXPECT_EQ(ini.find("s", "k"), "old");
    }
    EXPECT_TRUE(ini.setInteger("s", "n", -12));
    int value = 0;
    EXPECT_TRUE(IniFile::getInteger(*ini.find("s", "n"), value));
    EXPECT_EQ(value, -12);
    // Parsing skips leading blanks and stops at the first character that is no digit, so trailing
    // text is accepted. Without a leading number the call fails.
    EXPECT_TRUE(IniFile::getInteger("  42abc", value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(IniFile::getInteger("x1", value));
}

TEST_F(FilesTest, IniFileWritesSortedSectionsWithCrLfAndDropsKeysBeforeTheFirstHeader)
{
    write("a.ini", "lost = 1\r\n[zeta]\r\nb = 2\r\na = 1\r\n[Alpha]\r\n[beta]\r\nx = y\r\n");
    write("b.ini", "[beta]\r\nx = z\r\nw = v\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path("a.ini")));
    ASSERT_TRUE(ini.load(path("b.ini"))); // adds to what is held
    ASSERT_TRUE(ini.save(path("out.ini")));
    // The later file wins for x, the section without keys is not written, and sections and keys
    // come out sorted, each section closed by an empty line.
    EXPECT_EQ(read("out.ini"), "[beta]\r\nw = v\r\nx = z\r\n\r\n[zeta]\r\na = 1\r\nb = 2\r\n\r\n");

    IniFile onlyOrphans;
    write("c.ini", "a = 1\nb = 2\n");
    ASSERT_TRUE(onlyOrphans.load(path("c.ini")));
    // Saving over the file it was loaded from leaves it empty, since both keys stand before any
    // header. The bare line feeds were accepted on loading.
    ASSERT_TRUE(onlyOrphans.save(path("c.ini")));
    EXPECT_EQ(read("c.ini"), "");

    EXPECT_FALSE(ini.save(path("no/such/dir.ini")));
    EXPECT_EQ(ini.error().message, "Cannot Open File.");
}

TEST_F(FilesTest, IniFileSaveReplacesTheFileWholeAndNeverTruncatesIt)
{
    // A reader that opened the old file (here a second name of it) keeps the old bytes whole.
    write("benchmark.ini", "[benchmark]\r\nID = old\r\n\r\n");
    // A hard link gives the same file a second name. Writing in place would show through both
    // names, so the old bytes under reader.ini prove that save puts a new file in place of the old
    // one.
    ASSERT_EQ(::link(path("benchmark.ini").c_str(), path("reader.ini").c_str()), 0);
    IniFile ini;
    ASSERT_TRUE(ini.setText("benchmark", "ID", "new"));
    ASSERT_TRUE(ini.save(path("benchmark.ini")));
    EXPECT_EQ(read("benchmark.ini"), "[benchmark]\r\nID = new\r\n\r\n");
    EXPECT_EQ(read("reader.ini"), "[benchmark]\r\nID = old\r\n\r\n");
    // Nothing else may be left in the folder, such as a temporary file used for the replacement.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("benchmark.ini"), QStringLiteral("reader.ini")}));
}

TEST_F(FilesTest, LogWritesNothingWithoutAPath)
{
    // At level 5 no message is dropped for its level, so the missing path is the one reason
    // nothing is written.
    setenv("LOG_LEVEL", "5", 1);
    BenchmarkLog log;
    logEach(log, kLogError, "no file %d", 1);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    logError("the program's log has no path either");
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FilesTest, LogThresholdIsThreeWithoutLogLevel)
{
    // The environment belongs to the process, so a level set by an earlier test would otherwise
    // still apply here.
    unsetenv("LOG_LEVEL");
    BenchmarkLog log;
    log.setPath(path("b.log"));
    logEach(log, kLogInfo, "info %s", "dropped");
    EXPECT_EQ(read("b.log"), ""); // opened for appending, nothing written
    logEach(log, kLogError, "error %d", 7);
    logEach(log, kLogDebug, "debug dropped");
    const QByteArray text = read("b.log");
    // The pattern has to match the whole file, which also proves that the info and debug lines
    // were dropped.
    EXPECT_TRUE(QRegExp(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\]:\[ERROR\] error 7\n)")
                    .exactMatch(QString::fromUtf8(text)))
        << text.toStdString();
}

TEST_F(FilesTest, LogLevelFiveWritesDebugLinesAndMessagesAreCut)
{
    setenv("LOG_LEVEL", "5", 1);
    BenchmarkLog log;
    log.setPath(path("b.log"));
    logEach(log, kLogDebug, "debug %s", "kept");
    logEach(log, kLogInfo, "%s", std::string(2000, 'x').c_str());
    const QList<QByteArray> lines = read("b.log").split('\n');
    // Two lines that each end in a line feed split into three pieces, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith("]:[DEBUG] debug kept"));
    // Of the 2000 characters 1023 are kept, and the line feed still follows, so a cut message does
    // not run into the next line.
    EXPECT_TRUE(lines[1].endsWith("]:[INFO] " + QByteArray(1023, 'x')));
    EXPECT_FALSE(lines[1].endsWith(QByteArray(1024, 'x')));
}

TEST_F(FilesTest, DelFileExRemovesReadOnlyFilesAndLeavesDirectories)
{
    write("ro.txt", "x");
    ASSERT_EQ(chmod(path("ro.txt").c_str(), 0444), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    EXPECT_TRUE(DelFileEx(path("ro.txt")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("ro.txt"))));
    // True does not mean that something was deleted: a directory is left alone and a missing file
    // counts as done.
    EXPECT_TRUE(DelFileEx(path("sub")));
    EXPECT_TRUE(QDir(QString::fromStdString(path("sub"))).exists());
    EXPECT_TRUE(DelFileEx(path("missing.txt")));
}

TEST_F(FilesTest, DelFileExFailsInAReadOnlyDirectoryAndLogsIt)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root may delete in a read-only folder";
    setenv("LOG_LEVEL", "3", 1);
    // DelFileEx reports to the program's shared log, so that log needs a path, and one outside the
    // folder that is about to be locked.
    BenchmarkLog::instance().setPath(path("del.log"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
    write("locked/f.txt", "x");
    ASSERT_EQ(chmod(path("locked").c_str(), 0555), 0);
    EXPECT_FALSE(DelFileEx(path("locked/f.txt")));
    // Write permission comes back before the checks, so the temporary folder can be removed even
    // when one of them fails.
    chmod(path("locked").c_str(), 0755);
    BenchmarkLog::instance().setPath({});
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path("locked/f.txt"))));
    // The number at the end is the system error: 13 is EACCES, permission denied.
    EXPECT_TRUE(read("del.log").contains("]:[ERROR] DelFileEx 删除文件不成功 [ "
                                         + QByteArray::fromStdString(path("locked/f.txt"))
                                         + " ] 13\n"))
        << read("del.log").toStdString();
}
