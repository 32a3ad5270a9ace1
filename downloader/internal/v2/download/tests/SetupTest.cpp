/*
 * Tests the one-time environment set-up and the disk-full message. A replaced file-manager service
 * records its arguments and returns a layout built from the game path, so the tests can see both
 * how often set-up ran and where it opened its log. Set-up state lasts for the whole process,
 * which makes the order of the tests matter.
 */
#include "Setup.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "ShellServices.h"
#include "env/Env.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace fetchrelay;
using namespace fetchrelay::download;

namespace {

class SetupEnvTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        services().NewFileManager
            = [this](std::int64_t contentId, const std::string &gamePath, int mode) {
                  calls.push_back(std::to_string(contentId) + " " + gamePath + " "
                                  + std::to_string(mode));
                  // The second path is the downloading folder, in which set-up is expected to open
                  // download.log.
                  return StorageLayout{gamePath, gamePath + "/.dlstorage/downloading", gamePath};
              };
    }

    std::vector<std::string> calls;
};

// Before the set-up that succeeds: that one holds for the rest of the process.
TEST_F(SetupEnvTest, LogFailureUnwindsWithTheLogsText)
{
    // A plain file at the folder's path makes it impossible to open a log inside it.
    writeFile("game/.dlstorage/downloading", "a file where the folder should be");
    try {
        SetupEnv("live", false, 120, path("game").toStdString(), false);
        FAIL() << "set-up went on";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()).rfind("failed to open log file ", 0), 0u) << e.what();
    }
}

TEST_F(SetupEnvTest, RunsOncePerProcessAndOpensTheLogInTheDownloadingFolder)
{
    const std::string game = path("game").toStdString();
    SetupEnv("qa", true, 120, game, false);
    // Every argument that could show differs from the first call, so the single recorded call and
    // the name "qa" prove that this one changed nothing.
    SetupEnv("dev", false, 121, path("other").toStdString(), false);

    EXPECT_EQ(calls, std::vector<std::string>{"120 " + game + " 2"});
    EXPECT_EQ(env::ENV().EnvName, "qa");
    QFile log(path("game/.dlstorage/downloading/download.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray content = log.readAll();
    EXPECT_TRUE(content.contains(QByteArray("input game path: ") + game.c_str()));
    EXPECT_TRUE(content.contains(QByteArray("safe check root path: ") + game.c_str()));
}

TEST(DiskFullMessageTest, IsCompactJson)
{
    EXPECT_EQ(GetDiskFullMsg(5), "{\"NeedSpaceSize\":5}");
    EXPECT_EQ(GetDiskFullMsg(1048576), "{\"NeedSpaceSize\":1048576}");
}

} // namespace
