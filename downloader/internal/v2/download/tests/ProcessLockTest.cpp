/*
 * Checks process-lock detection against real files in the home folder: the count, the text, the
 * log lines and the analytics event it posts. The fixture starts a local server that receives the
 * events and creates two empty files. A test holds a file simply by keeping a descriptor open on
 * it, so the test process is itself the holder that gets reported.
 */
#include "ProcessLock.h"

#include "DevServer.h"
#include "testsupport/AnalyticsOnServer.h"
#include "RestartManager.h"
#include "ServiceSettings.h"
#include "base/Settings.h"
#include "tallyo/Tallyo.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace fetchrelay::download {
namespace {

class ProcessLockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Analytics is initialised on this server, so the server has to be up and its settings
        // written first.
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_FALSE(testsupport::initAnalyticsOn(server));
        held = std::string(std::getenv("HOME")) + "/held.pak";
        free = std::string(std::getenv("HOME")) + "/free.pak";
        // Each file is closed as soon as it exists, so neither is held when a test begins.
        for (const std::string &path : {held, free})
            ::close(::open(path.c_str(), O_CREAT | O_WRONLY, 0644));
    }

    DevServer server;
    LogCapture log;
    std::string held, free;
};

TEST_F(ProcessLockTest, AHeldFileIsCountedNamedAndReported)
{
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // The descriptor must stay open until the check returns. A read-only one is enough to count,
    // and the empty path adds nothing to the count of 1.
    const auto [count, text] = CheckProcessLock({held, "", free});
    ::close(fd);

    EXPECT_EQ(count, 1);
    EXPECT_EQ(text.rfind("{(process_name: ", 0), 0u) << text;
    EXPECT_NE(text.find(", path: " + held + ")}"), std::string::npos) << text;
    EXPECT_TRUE(log.contains(held + " lock by process:"));
    EXPECT_TRUE(log.contains(free + " has no process lock"));
    EXPECT_TRUE(log.contains("[permission] === 检查路径: " + held + " ==="));

    // The upload can finish after the check has returned, so the test waits for its log line
    // before reading the server's requests.
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done"));
    const QList<DevServer::Request> posted = server.requestsTo("/sdk/events");
    ASSERT_EQ(posted.size(), 1);
    const nlohmann::json events = nlohmann::json::parse(posted[0].body.toStdString());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "fetchrelay_permission_path");
    EXPECT_EQ(events[0]["permission_path"], held);
    EXPECT_EQ(text, "{(process_name: " + events[0]["process_name"].get<std::string>()
                        + ", status: " + events[0]["process_status"].get<std::string>()
                        + ", path: " + held + ")}");
}

TEST_F(ProcessLockTest, NothingHeldAndFolders)
{
    // A folder is skipped with a log line and not counted. The braces come from CheckProcessLock,
    // as genLockProcessInfoMsg returns the bare text.
    EXPECT_EQ(CheckProcessLock({free, std::getenv("HOME")}),
              (std::pair<int, std::string>{0, "{no process lock}"}));
    EXPECT_TRUE(log.contains("find path is directory, skip find lock process: "
                             + std::string(std::getenv("HOME"))));
    EXPECT_EQ(genLockProcessInfoMsg({}), "no process lock");

    platform::RM_PROCESS_INFO a;
    const std::u16string name = u"game.exe";
    std::copy(name.begin(), name.end(), a.strAppName);
    a.ApplicationType = 1000;
    // Two processes on one path give two entries joined by " | ", each repeating the path.
    EXPECT_EQ(genLockProcessInfoMsg({{"/g/x", {a, a}}}),
              "(process_name: game.exe, status: RmCritical, path: /g/x) | (process_name: "
              "game.exe, status: RmCritical, path: /g/x)");
}

} // namespace
} // namespace fetchrelay::download
