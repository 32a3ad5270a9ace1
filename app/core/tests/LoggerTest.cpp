/*
 * Runs the logger's set-up and shutdown against a real log folder and checks what arrives in the
 * files. Each case starts without a log folder, calls initSpdLog itself and reads the file back;
 * afterwards the fixture restores the default logger that was there before. Only warnings are
 * flushed at once, so a case that logs at info level has to flush, or shut down, before it looks.
 */
#include "SpdLog.h"

#include "AppIdentity.h"
#include "QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes first because AppDataLocation is made up from the application's names.
        platform::setApplicationNames();
        logFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                    + QStringLiteral("/logs");
        QDir(logFolder).removeRecursively();
        // removeRecursively deletes a folder only; the console case leaves a plain file at this
        // path.
        QFile::remove(logFolder);
        previous = spdlog::default_logger();
    }
    // The later cases of the binary log through the logger they had before.
    void TearDown() override
    {
        // Frees the name "logger" for the next initSpdLog. It also clears the default logger, so
        // the previous one must be set after it.
        spdlog::drop_all();
        spdlog::set_default_logger(previous);
    }

    QString logFile(const QString &name = QStringLiteral("ZorvaGamesInstallerLog.txt")) const
    {
        return logFolder + QLatin1Char('/') + name;
    }
    QByteArray logContent() const
    {
        // Opened without the Text flag, so the "\r\n" line ends that the cases check are kept.
        QFile file(logFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString logFolder;
    std::shared_ptr<spdlog::logger> previous;
};

TEST_F(LoggerTest, WarningIsInTheFileAtOnceInTheDesignedFormat)
{
    initSpdLog();
    // The expected line number is that of the very next line, so the log call must stay directly
    // below.
    const int line = __LINE__ + 1;
    SPDLOG_WARN("[test] warned {}", 42);

    const QString content = QString::fromUtf8(logContent());
    // Anchored at both ends: the warning must be the only line in the file, so the set-up may log
    // nothing itself.
    const QRegularExpression format(
        QStringLiteral(
            "^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\]\\[T=\\d+\\]\\[warning\\]"
            "\\[LoggerTest\\.cpp:%1\\] \\[test\\] warned 42\\r\\n$")
            .arg(line));
    EXPECT_TRUE(format.match(content).hasMatch()) << content.toStdString();
}

TEST_F(LoggerTest, DebugIsDroppedAndLastLineIsWrittenAtShutdown)
{
    initSpdLog();
    // A runtime call: the compile-time macro would drop the line before the level is checked.
    spdlog::debug("[test] not wanted");
    SPDLOG_INFO("[test] wanted");
    unInitSpdLog();

    const QByteArray content = logContent();
    EXPECT_FALSE(content.contains("not wanted"));
    EXPECT_TRUE(content.contains("[info]"));
    EXPECT_TRUE(content.contains("[test] wanted\r\n"));
    EXPECT_TRUE(content.endsWith("] last line\r\n"));
    SPDLOG_INFO("[test] still usable");
}

TEST_F(LoggerTest, RotationKeepsThreeOlderFiles)
{
    initSpdLog();
    // The prefix pushes twenty such lines past 20971520 bytes, so 19 fit in a file. The 102 lines
    // fill five files and start a sixth, while only four may remain.
    const std::string chunk(1 << 20, 'x'); // 1 MiB a line: five files' worth
    for (int i = 0; i < 5 * 20 + 2; ++i)
        SPDLOG_INFO("{}", chunk);
    // Info lines may still be buffered, and the sizes are read from disk.
    spdlog::default_logger()->flush();

    for (const char *name : {"ZorvaGamesInstallerLog.txt", "ZorvaGamesInstallerLog.1.txt",
                             "ZorvaGamesInstallerLog.2.txt", "ZorvaGamesInstallerLog.3.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(QFileInfo::exists(logFile(QString::fromLatin1(name))));
        EXPECT_LE(QFileInfo(logFile(QString::fromLatin1(name))).size(), 20971520);
    }
    EXPECT_FALSE(QFileInfo::exists(logFile(QStringLiteral("ZorvaGamesInstallerLog.4.txt"))));
}

TEST_F(LoggerTest, UnwritableLogFolderFallsBackToTheConsole)
{
    // A file where the folder should be: the folder cannot be made, even by root.
    QDir().mkpath(QFileInfo(logFolder).absolutePath());
    QFile blocker(logFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // The message is written during the set-up, so capturing has to start before it.
    testing::internal::CaptureStderr();
    initSpdLog();
    const std::string error = testing::internal::GetCapturedStderr();

    EXPECT_EQ(error.rfind("spdlog: file logging unavailable: ", 0), 0u) << error;
    EXPECT_EQ(error.back(), '\n');
    ASSERT_TRUE(spdlog::default_logger());
    EXPECT_EQ(spdlog::default_logger()->name(), "logger");
    // One sink means that the console is left and no half-made file sink was added.
    EXPECT_EQ(spdlog::default_logger()->sinks().size(), 1u);
    SPDLOG_WARN("[test] console only");
}

} // namespace
