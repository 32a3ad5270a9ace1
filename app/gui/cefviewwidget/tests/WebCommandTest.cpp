// Web-command links: what each command opens, through a recording shell layer and real
// processes; the refusals of outside paths, untrusted pages and other links.
#include "LinkRecorder.h"
#include "RepositoryModel.h"
#include "ServerModelTest.h"
#include "ShellLayer.h"
#include "WebCommand.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class WebCommandTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        QDir().mkpath(path("games/12/bin"));
        QDir().mkpath(path("games/12/data"));
        QDir().mkpath(path("outside"));
        installDir = QFileInfo(path("games/12")).canonicalFilePath();
        writeFile("games/12/bin/tool", "#!/bin/sh\n");
        writeFile("outside/secret", "x");
        QFile::link(path("outside/secret"), path("games/12/bin/escape"));
        ModelProvider::getModel<RepositoryModel>()->setInstallPath(12, installDir);
        shell = std::make_shared<platform::ScriptedShellLayer>(0);
        platform::ShellLayer::setInstance(shell);
    }

    void TearDown() override
    {
        platform::ShellLayer::setInstance(nullptr);
        ServerModelTest::TearDown();
    }

    QString installDir;
    std::shared_ptr<platform::ScriptedShellLayer> shell;
    LinkRecorder links;
};

TEST_F(WebCommandTest, GameFilesOpenInsideTheirInstallFolder)
{
    const struct
    {
        const char *link;
        const char *file;
        const char *params;
        const char *workDir;
    } cases[] = {
        {"zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool&params=-x", "bin/tool", "-x",
         "bin"},
        {"zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool&params=-x&working_dir=data",
         "bin/tool", "-x", "data"},
        {"zorvagame://open_game_file?gameid=12&subpath=bin/tool&params=a%20b", "bin/tool", "a b",
         "bin"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        ASSERT_TRUE(handleWebCommand(c.link, true));
        const auto opens = shell->opens();
        ASSERT_FALSE(opens.isEmpty());
        EXPECT_EQ(opens.last().file, installDir + "/" + c.file);
        EXPECT_EQ(opens.last().params, QString(c.params));
        EXPECT_EQ(opens.last().workDir,
                  QString(c.workDir).isEmpty() ? installDir : installDir + "/" + c.workDir);
    }
}

TEST_F(WebCommandTest, RefusedCommandsStopTheNavigationAndOpenNothing)
{
    const struct
    {
        const char *name;
        const char *link;
        bool trusted;
        const char *reason;
    } cases[] = {
        {"parent-dir subpath", "zorvagame://open_game_file?gameid=12&subpath=..%2Fx", true,
         "subpath"},
        {"absolute subpath", "zorvagame://open_game_file?gameid=12&subpath=%2Fbin%2Fsh", true,
         "subpath"},
        {"link out of the folder", "zorvagame://open_game_file?gameid=12&subpath=bin%2Fescape",
         true, "outside the install folder"},
        {"missing file", "zorvagame://open_game_file?gameid=12&subpath=bin%2Fnone", true,
         "not found"},
        {"working folder outside", "zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool&"
                                   "working_dir=..%2F..",
         true, "working_dir"},
        {"game not installed", "zorvagame://open_game_file?gameid=99&subpath=bin%2Ftool", true,
         "not installed"},
        {"relative native path", "zorvagame://open_native_file?path=bin%2Ftool", true,
         "not absolute"},
        {"missing native file", "zorvagame://open_native_file?path=%2Fno%2Fsuch%2Ffile", true,
         "does not exist"},
        {"untrusted page", "zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool", false,
         "not from a trusted main frame"},
        {"untrusted native file", "zorvagame://open_native_file?path=%2Fbin%2Fsh", false,
         "not from a trusted main frame"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        EXPECT_TRUE(handleWebCommand(c.link, c.trusted)) << "handled: the navigation stops";
        EXPECT_TRUE(shell->opens().isEmpty());
        const auto warnings = log.lines(spdlog::level::warn);
        ASSERT_EQ(warnings.size(), 1u) << log.text();
        EXPECT_NE(warnings.front().text.find(c.reason), std::string::npos)
            << warnings.front().text;
    }
}

TEST_F(WebCommandTest, OtherLinksAreLeftToTheView)
{
    for (const char *link : {"ZORVAGAME://open_native_file?path=%2Fbin%2Fsh",
                             "zorvagame://open_url?url=https%3A%2F%2Fexample.com%2F",
                             "zorvagame://open_game_file/?gameid=12&subpath=bin%2Ftool",
                             "https://127.0.0.1/open_native_file?path=%2Fbin%2Fsh", ""}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(handleWebCommand(link, true));
    }
    EXPECT_TRUE(shell->opens().isEmpty());
    EXPECT_TRUE(links.urls().isEmpty());
}

TEST_F(WebCommandTest, NativeFilesAndBrowserAddresses)
{
    const QString tool = installDir + "/bin/tool";
    ASSERT_TRUE(handleWebCommand("zorvagame://open_native_file?path="
                                     + QUrl::toPercentEncoding(tool) + "&params=%2561",
                                 true));
    ASSERT_EQ(shell->opens().size(), 1);
    EXPECT_EQ(shell->opens()[0].file, tool);
    EXPECT_EQ(shell->opens()[0].params, "%2561") << "params gets no extra decoding";
    EXPECT_EQ(shell->opens()[0].workDir, QString());

    const QString address = "https://example.com/page?a=1&b=x%20y";
    ASSERT_TRUE(handleWebCommand(
        "zorvagame://open_default_browser?url=" + QUrl::toPercentEncoding(address), true));
    ASSERT_EQ(links.urls().size(), 1);
    EXPECT_EQ(links.urls()[0], QUrl(address));

    LogCapture log;
    EXPECT_TRUE(handleWebCommand("zorvagame://open_default_browser?url="
                                     + QUrl::toPercentEncoding(tool),
                                 true));
    EXPECT_EQ(links.urls().size(), 1) << "a local path never reaches the desktop";
    EXPECT_FALSE(log.lines(spdlog::level::warn).empty());
}

TEST_F(WebCommandTest, ProgramsStartWithSplitArgumentsInTheirFolder)
{
    platform::ShellLayer::setInstance(nullptr);
    const QString record = path("record.txt");
    writeFile("games/12/bin/tool", "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > '"
                                       + record.toUtf8() + ".part' && mv '" + record.toUtf8()
                                       + ".part' '" + record.toUtf8() + "'\n");
    QFile::setPermissions(installDir + "/bin/tool",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const auto started = [&](const QString &link) {
        QFile::remove(record);
        EXPECT_TRUE(handleWebCommand(link, true));
        EXPECT_TRUE(waitUntil([&] { return QFile::exists(record); }));
        QFile file(record);
        return file.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)
                   : QStringList();
    };
    EXPECT_EQ(started("zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool&params=-x"),
              QStringList({installDir + "/bin", "-x"}));
    EXPECT_EQ(started("zorvagame://open_game_file?gameid=12&subpath=bin%2Ftool&params=-x&"
                      "working_dir=data"),
              QStringList({installDir + "/data", "-x"}));
    EXPECT_EQ(started("zorvagame://open_native_file?path="
                      + QUrl::toPercentEncoding(installDir + "/bin/tool")
                      + "&params=" + QUrl::toPercentEncoding(R"(-a "two words")")),
              QStringList({QFileInfo(QDir::currentPath()).canonicalFilePath(), "-a", "two words"}))
        << "one argument per split word, no shell";
}

} // namespace
