// The title utilities: the folder copy, the rename list, the remaining time, the engine update,
// the registry entries and the processes of the title's executables.
#include "TitleUtils.h"
#include "PeerCopies.h"

#include "ProcessUtil.h"
#include "Registry.h"

#include "LogCapture.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

class TitleUtilsTest : public SandboxTest
{
protected:
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    ino_t inode(const QString &relative) const
    {
        struct stat status
        {
        };
        ::stat(QFile::encodeName(path(relative)).constData(), &status);
        return status.st_ino;
    }
};

TEST_F(TitleUtilsTest, RenameFilesAppliesSafeLinesAndRefusesTheOthers)
{
    writeFile(QStringLiteral("game/a/b.dat"), "b");
    writeFile(QStringLiteral("game/d.dat"), "d");
    writeFile(QStringLiteral("game/f.dat"), "f");
    writeFile(QStringLiteral("game/g.dat"), "g");
    writeFile(QStringLiteral("game/h.dat"), "h");
    writeFile(QStringLiteral("game/h2.dat"), "old h2");
    writeFile(QStringLiteral("x"), "outside");
    writeFile(QStringLiteral("list/rename.txt"),
              "a\\b.dat|c.dat|ignored\r\n" // renamed in its own folder
              "d.dat|e.dat\n"              // no second bar: the line break stays out
              "../x|y\n"                   // leaves the game folder
              "f.dat|../y\n"               // a new name that climbs
              "g.dat|s/y\n"                // a new name with a separator
              "g.dat|s\\y\n"
              "g.dat|..\n"
              "g.dat\n"             // no new name at all
              "missing.dat|z.dat\n" // nothing to rename
              "h.dat|h2.dat|\n");   // replaces an existing file

    LogCapture log;
    renameFiles(path("game"), path("list") + QLatin1Char('/'));

    EXPECT_EQ(read("game/a/c.dat"), QByteArray("b"));
    EXPECT_FALSE(QFileInfo::exists(path("game/a/b.dat")));
    EXPECT_EQ(read("game/e.dat"), QByteArray("d"));
    EXPECT_EQ(read("x"), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(path("y")));
    EXPECT_EQ(read("game/f.dat"), QByteArray("f"));
    EXPECT_EQ(read("game/g.dat"), QByteArray("g"));
    EXPECT_FALSE(QFileInfo::exists(path("game/s")));
    EXPECT_FALSE(QFileInfo::exists(path("game/z.dat")));
    EXPECT_EQ(read("game/h2.dat"), QByteArray("h"));
    EXPECT_EQ(QDir(path("game")).entryList(QDir::Files),
              (QStringList{QStringLiteral("e.dat"), QStringLiteral("f.dat"),
                           QStringLiteral("g.dat"), QStringLiteral("h2.dat")}));
    EXPECT_EQ(log.count("rename line refused"), 6) << log.text();
    EXPECT_EQ(log.count("change filename success."), 3) << log.text();
    EXPECT_TRUE(QFileInfo::exists(path("list/rename.txt")));
}

TEST(FormatRemainingTime, PrintsTotalHoursBelowTwoDays)
{
    const struct
    {
        qint64 seconds;
        const char *text;
    } cases[]
        = {{0, "00:00:00"},      {3661, "01:01:01"},   {90000, "25:00:00"}, {172799, "47:59:59"},
           {172800, "--:--:--"}, {999999, "--:--:--"}, {-5, "00:00:00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(formatRemainingTime(c.seconds), QString::fromLatin1(c.text));
    }
}

TEST_F(TitleUtilsTest, CheckCopyDirectorySkipsIdenticalFilesAndOverwritesChangedOnes)
{
    writeFile(QStringLiteral("src/same.bin"), "identical");
    writeFile(QStringLiteral("src/sub/changed.bin"), "new content");
    writeFile(QStringLiteral("src/deep/er/fresh.bin"), "fresh");
    QDir().mkpath(path("src/empty"));
    writeFile(QStringLiteral("dst/same.bin"), "identical");
    writeFile(QStringLiteral("dst/sub/changed.bin"), "old content"); // same size, other bytes
    const ino_t sameBefore = inode("dst/same.bin");

    EXPECT_TRUE(CheckCopyDirectory(0, path("src"), path("dst")));
    EXPECT_EQ(inode("dst/same.bin"), sameBefore);
    EXPECT_EQ(read("dst/sub/changed.bin"), QByteArray("new content"));
    EXPECT_EQ(read("dst/deep/er/fresh.bin"), QByteArray("fresh"));
    EXPECT_FALSE(QFileInfo::exists(path("dst/empty")));
}

TEST_F(TitleUtilsTest, CheckCopyDirectoryFailures)
{
    writeFile(QStringLiteral("src/sub/file.bin"), "x");
    writeFile(QStringLiteral("dst/sub"), "a file where the folder must go");
    const struct
    {
        const char *name;
        QString source;
        std::vector<const char *> logged;
    } cases[] = {
        {"a target file in the folder's place",
         path("src"),
         {"CopyDirectory 文件失败", "CopyDirectory 子目录失败"}},
        {"a source that cannot be listed", path("dst/sub"), {"CopyDirectory 查找文件失败"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_FALSE(CheckCopyDirectory(0, c.source, path("dst")));
        for (const char *line : c.logged)
            EXPECT_TRUE(log.contains(line)) << line << "\n" << log.text();
    }
}

TEST_F(TitleUtilsTest, UpdateEngineCopiesTheChannelsBinFolder)
{
    const struct
    {
        const char *name;
        const char *library; // placed in the binaries folder, or none
        bool footprint;
        const char *copied; // the bin folder whose file arrives, or none
    } cases[] = {
        {"no channel library", nullptr, false, "bin_zorvan"},
        {"the second library", "VarskCloudGameCloud.dll", false, "bin_cloud_orlimar"},
        {"the third library", "VarskTolv.dll", false, "bin_orlimar"},
        {"content marked as handled", "VarskTolv.dll", true, nullptr},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString game = QStringLiteral("game%1").arg(++round);
        for (const char *bin : {"bin_zorvan", "bin_cloud_orlimar", "bin_orlimar"})
            writeFile(game + QStringLiteral("/Client/Documents/Patch/Bin/") + QLatin1String(bin)
                          + QStringLiteral("/Engine/from.txt"),
                      bin);
        if (c.library)
            writeFile(game + QStringLiteral("/Client/Binaries/Win64/") + QLatin1String(c.library),
                      "lib");
        if (c.footprint)
            writeFile(game + QStringLiteral("/Client/Documents/Patch/Misc/contentfootprint"), "");

        LogCapture log;
        updateEngine(0, path(game) + QLatin1Char('/'));
        if (c.copied) {
            EXPECT_EQ(read(game + QStringLiteral("/Engine/from.txt")), QByteArray(c.copied));
            EXPECT_TRUE(log.contains("copy engine files success.")) << log.text();
        } else {
            EXPECT_FALSE(QFileInfo::exists(path(game + QStringLiteral("/Engine"))));
            EXPECT_FALSE(log.contains("Find Channel dll")) << log.text();
        }
    }
}

TEST(ParseJsonObj, AcceptsObjectsOnly)
{
    const struct
    {
        const char *text;
        bool ok;
        const char *logged;
    } cases[] = {
        {R"({"progress":42})", true, nullptr},
        {"[1,2]", false, "onProgress Json NoObject"},
        {"{progress", false, "progress json fail"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        QJsonObject object;
        EXPECT_EQ(parseJsonObj(QString::fromUtf8(c.text), object), c.ok);
        if (c.ok)
            EXPECT_EQ(object.value(QStringLiteral("progress")).toInt(), 42);
        else
            EXPECT_TRUE(log.contains(c.logged)) << log.text();
    }
}

TEST(RegistryEntries, HiDpiValueIsWrittenOnlyWhenItDiffers)
{
    const QString exe = QStringLiteral("/games/k204/Client/Binaries/Win64/tarnfell.exe");
    const platform::RegistryKey layers(
        platform::RegistryHive::CurrentUser,
        QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers"));
    const struct
    {
        const char *name;
        const char *before; // nullptr: no value
        bool tilde;
        const char *after;
        bool written;
    } cases[] = {
        {"no value yet", nullptr, true, "~ HIGHDPIAWARE", true},
        {"already in the tilde form", "~ HIGHDPIAWARE", true, "~ HIGHDPIAWARE", false},
        {"the plain form when the tilde form is asked", "HIGHDPIAWARE", true, "~ HIGHDPIAWARE",
         true},
        {"the plain form asked", "~ HIGHDPIAWARE", false, "HIGHDPIAWARE", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        platform::RegistryKey key(platform::RegistryHive::CurrentUser,
                                  QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\"
                                                 "AppCompatFlags\\Layers"));
        if (c.before)
            ASSERT_TRUE(key.setString(exe, QString::fromLatin1(c.before)));
        else
            key.remove(exe);
        LogCapture log;
        EXPECT_TRUE(SetHiDPIAware(exe, c.tilde));
        EXPECT_EQ(layers.string(exe), QString::fromLatin1(c.after));
        EXPECT_EQ(log.contains("SetHiDPIAware success"), c.written) << log.text();
    }
}

TEST(RegistryEntries, GpuNameFromRegistryTakesTheLargestMemoryLaterOnATie)
{
    const QString displayClass = QStringLiteral(
        "SYSTEM\\ControlSet001\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}\\");
    EXPECT_EQ(readGpuNameFromRegistry(), QString());
    const struct
    {
        const char *key;
        quint32 dword;
        quint64 qword;
        const char *name;
    } adapters[] = {
        {"0000", 100, 0, "small"},
        {"0001", 0, 5368709120ull, "large"}, // beyond 32 bits
        {"0003", 0, 5368709120ull, "large, later"},
        {"0006", 0, 9999999999ull, "beyond the six keys"},
    };
    for (const auto &a : adapters) {
        platform::RegistryKey key(platform::RegistryHive::LocalMachine,
                                  displayClass + QLatin1String(a.key));
        key.setDword(QStringLiteral("HardwareInformation.MemorySize"), a.dword);
        key.setQword(QStringLiteral("HardwareInformation.qwMemorySize"), a.qword);
        key.setString(QStringLiteral("HardwareInformation.AdapterString"),
                      QString::fromUtf8(a.name));
    }
    EXPECT_EQ(readGpuNameFromRegistry(), QStringLiteral("large, later"));
}

// Copies of the bus peer run under the title's executable names.
class TitleProcessTest : public SandboxTest
{
protected:
    // Starts a copy of the bus peer at `relative` in the sandbox; its pid.
    quint32 startCopy(const QString &relative) { return m_copies.start(path(relative)); }

    static int running(const QList<quint32> &pids)
    {
        int count = 0;
        for (const quint32 pid : pids)
            count += Util::isProcessRunning(pid) ? 1 : 0;
        return count;
    }

    const QString m_game = QStringLiteral("game/Client/Binaries/Win64/tarnfell.exe");
    PeerCopies m_copies;
};

TEST_F(TitleProcessTest, OnlyTheExactPathMatches)
{
    const quint32 game = startCopy(m_game);
    startCopy(QStringLiteral("game/Client/Binaries/Win64/Tarnfell.exe"));
    startCopy(QStringLiteral("elsewhere/Client/Binaries/Win64/tarnfell.exe"));

    EXPECT_EQ(EnumProcessByImage(path(m_game)), QList<quint32>{game});
    // The same file named through a link is the same executable.
    ASSERT_TRUE(QFile::link(path("game"), path("linked")));
    EXPECT_EQ(EnumProcessByImage(path("linked/Client/Binaries/Win64/tarnfell.exe")),
              QList<quint32>{game});
    EXPECT_TRUE(isGameClientRunning(path("game")));
    EXPECT_FALSE(isGameClientRunning(path("nothing")));
    EXPECT_TRUE(EnumProcessByImage(QString()).isEmpty());
}

TEST_F(TitleProcessTest, AtMostFiveAreKilledAndACopyOutsideSurvives)
{
    QList<quint32> inside;
    for (int i = 0; i < 6; ++i)
        inside.append(startCopy(m_game));
    const quint32 outside
        = startCopy(QStringLiteral("elsewhere/Client/Binaries/Win64/tarnfell.exe"));

    killGameProcess(path(m_game));
    EXPECT_EQ(running(inside), 1);
    EXPECT_TRUE(Util::isProcessRunning(outside));

    killGameProcess(path(m_game));
    EXPECT_EQ(running(inside), 0);
    EXPECT_FALSE(isGameClientRunning(path("game")));
    EXPECT_TRUE(Util::isProcessRunning(outside));
}

// Run only as the helper of the next test, from a copy of this binary at the title launcher's
// path: it ends the title's processes and must survive doing so.
TEST(TitleProcessHelper, KillClientProcessAsTheLauncher)
{
    const QString game = qEnvironmentVariable("K204_HELPER_GAME_FOLDER");
    if (game.isEmpty())
        GTEST_SKIP() << "started only by KillClientProcessNeverEndsTheCaller";
    killClientProcess(game, qEnvironmentVariable("K204_HELPER_LAUNCHER_FOLDER"));
}

TEST_F(TitleProcessTest, KillClientProcessNeverEndsTheCaller)
{
    const QList<quint32> games{startCopy(m_game),
                               startCopy(QStringLiteral("game/Client/Binaries/Win64/Client.exe"))};
    const QString launcher = path("launcher/Launcher/vorm_launcher.exe");
    QDir().mkpath(QFileInfo(launcher).path());
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), launcher));

    QProcess helper;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("K204_HELPER_GAME_FOLDER"), path("game") + QLatin1Char('/'));
    environment.insert(QStringLiteral("K204_HELPER_LAUNCHER_FOLDER"), path("launcher"));
    helper.setProcessEnvironment(environment);
    helper.setProcessChannelMode(QProcess::MergedChannels);
    helper.start(launcher, {QStringLiteral("--gtest_filter=TitleProcessHelper.*")});
    ASSERT_TRUE(helper.waitForFinished(60000));
    const QByteArray output = helper.readAll();
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(helper.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[       OK ] TitleProcessHelper")) << output.toStdString();
    EXPECT_EQ(running(games), 0);
}

} // namespace
