#include "tallyo/Tallyo.h"

#include "DevServer.h"
#include "ServiceSettings.h"
#include "base/Settings.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fetchrelay::tallyo {
namespace {

// The base address, a slash, then the path: the configuration request's path begins with two
// slashes, and the server records it as sent.
const QByteArray kConfigPath = "//sdk/project_config";
const QByteArray kEventsPath = "/sdk/events";

// The package's client and its buffering task live as long as the process and read the package's
// clock whenever they wait, so the fake clock they are given must never be destroyed.
FakeClock &packageClock()
{
    static FakeClock *const clock = new FakeClock;
    return *clock;
}

// The analytics role of the local platform server as the region's analytics service, and the
// package's waits on a fake clock.
class TallyoTest : public ::testing::Test
{
protected:
    // Each case starts without the package's client; the send buffer of an earlier one is stopped
    // and leaves no wait on the clock.
    void SetUp() override
    {
        Reset();
        UseClock(clock);
        ASSERT_TRUE(clock.waitUntil([](std::size_t pending) { return pending == 0; }));
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ServiceSettings::setValue(QStringLiteral("fetchrelay/tallyo/mainlandApi"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
    }

    Error init(const std::string &appKey)
    {
        return Init(Context::background(), appKey, "device-1", "10.0.19045", "u42", "1.2.3",
                    "official", "sub", "zh_CN", "00:11:22:33:44:55", true, 60, 1001, 2002, "1.0",
                    "2.0", false);
    }
    static std::string liveKey() { return settings::tallyoAppKey("LiveTallyoCNAppKey"); }

    // The events of every upload so far, one array per request.
    std::vector<nlohmann::json> uploads()
    {
        std::vector<nlohmann::json> bodies;
        for (const DevServer::Request &r : server.requestsTo(kEventsPath))
            bodies.push_back(nlohmann::json::parse(r.body.toStdString()));
        return bodies;
    }

    DevServer server;
    FakeClock &clock = packageClock();
    LogCapture log;
};

TEST_F(TallyoTest, ConfigurationRequestCarriesTheAppKey)
{
    ASSERT_FALSE(init(liveKey()));
    const QList<DevServer::Request> asked = server.requestsTo(kConfigPath);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].method, "POST");
    EXPECT_EQ(asked[0].header("X-Auth-Token").toStdString(), liveKey());
    EXPECT_TRUE(log.contains("[tallyo] init success"));
}

TEST_F(TallyoTest, EventsCarryTheCommonFieldsAndEachIsPostedAlone)
{
    ASSERT_FALSE(init(liveKey()));
    LogEvent("fetchrelay_up", nullptr, false);
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 1));
    LogEvent("fetchrelay_verify_error", {{"output", "path: a, reason: b, err: c"}, {"game_id", 7}},
             false);
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 2));

    const QList<DevServer::Request> posted = server.requestsTo(kEventsPath);
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0].header("X-Content-Type"), "application/list");
    EXPECT_FALSE(posted[0].header("X-Auth-User").isEmpty());
    const std::vector<nlohmann::json> bodies = uploads();
    ASSERT_EQ(bodies[0].size(), 1u);
    const nlohmann::json &up = bodies[0][0];
    EXPECT_EQ(up["event"], "fetchrelay_up");
    EXPECT_EQ(up["source"], "downloader");
    EXPECT_EQ(up["__system_type"], "windows");
    EXPECT_EQ(up["__app_version_code"], "1.2.3");
    EXPECT_EQ(up["uid"], "u42");
    EXPECT_EQ(up["project"], "zorva_client");
    EXPECT_TRUE(up["is_ssd"].is_boolean());
    EXPECT_TRUE(up["game_id"].is_number_integer());
    EXPECT_EQ(up["game_id"], 1001);
    EXPECT_EQ(up["content_id"], 2002);
    EXPECT_TRUE(up["timestamp"].is_number_integer());
    EXPECT_EQ(up["unique_id"].get<std::string>().size(), 36u);
    EXPECT_EQ(up["session_id"], bodies[1][0]["session_id"]);
    EXPECT_NE(up["unique_id"], bodies[1][0]["unique_id"]);
    EXPECT_EQ(bodies[1][0]["game_id"], 7) << "a parameter replaces the common value";
    EXPECT_EQ(bodies[1][0]["output"], "path: a, reason: b, err: c");

    // Keys as sent are in sorted order.
    const nlohmann::ordered_json raw = nlohmann::ordered_json::parse(posted[0].body.toStdString());
    std::vector<std::string> keys;
    for (auto it = raw[0].begin(); it != raw[0].end(); ++it)
        keys.push_back(it.key());
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST_F(TallyoTest, PermissionPathEventsGoInOneRequest)
{
    ASSERT_FALSE(init(liveKey()));
    platform::RM_PROCESS_INFO game;
    const std::u16string name = u"game.exe";
    std::copy(name.begin(), name.end(), game.strAppName);
    game.ApplicationType = 1;
    platform::RM_PROCESS_INFO shell = game;
    shell.ApplicationType = 5;
    LogEventPermissionPath({});
    LogEventPermissionPath({{"/g/a.pak", {game}}, {"/g/b.pak", {shell}}});
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 1));
    const std::vector<nlohmann::json> bodies = uploads();
    ASSERT_EQ(bodies.size(), 1u);
    ASSERT_EQ(bodies[0].size(), 2u);
    EXPECT_EQ(bodies[0][0]["event"], "fetchrelay_permission_path");
    EXPECT_EQ(bodies[0][0]["permission_path"], "/g/a.pak");
    EXPECT_EQ(bodies[0][0]["process_name"], "game.exe");
    EXPECT_EQ(bodies[0][0]["process_status"], "RmMainWindow");
    EXPECT_EQ(bodies[0][1]["process_status"], "RmConsole");
    EXPECT_TRUE(log.contains("[tallyo] log events, count: 2, true"));
}

TEST_F(TallyoTest, ConfigurationStatusNotOkDropsLaterEventsAtOnce)
{
    DevServer::Reply refused;
    refused.body = R"({"status":"fail","msg":"project disabled"})";
    server.script("POST", kConfigPath, refused);
    const Error err = init(liveKey());
    EXPECT_EQ(err.text(), "[tallyo] get config error: tallyo config error: fail,project disabled");
    EXPECT_TRUE(log.contains("[tallyo] init failed"));
    LogEvent("fetchrelay_up", nullptr, false);
    ASSERT_TRUE(log.waitFor("[tallyo] utils not enabled, drop event: fetchrelay_up"));
    EXPECT_EQ(clock.pendingTimers(), 0u);
}

TEST_F(TallyoTest, WithoutAnAppKeyAnEventWaitsTenSecondsThenIsDropped)
{
    const Error err = init("");
    EXPECT_TRUE(err.is(kEmptyAppKey));
    EXPECT_FALSE(log.contains("[tallyo] init failed"));
    EXPECT_TRUE(server.requestsTo(kConfigPath).isEmpty());
    LogEvent("fetchrelay_up", nullptr, false);
    for (int second = 0; second < 10; ++second) {
        ASSERT_TRUE(clock.waitForTimers(1));
        EXPECT_FALSE(log.contains("drop event"));
        clock.advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(log.waitFor("[tallyo] utils not enabled, drop event: fetchrelay_up"));
}

TEST_F(TallyoTest, AnEventLoggedBeforeTheStartIsSentOnceTheClientIsUp)
{
    LogEvent("fetchrelay_up", nullptr, false);
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(clock.waitForTimers(1));
    ASSERT_FALSE(init(liveKey()));
    // The event's wait and the send buffer's idle period are pending.
    ASSERT_TRUE(clock.waitForTimers(2));
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done"));
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(uploads()[0][0]["event"], "fetchrelay_up");
}

} // namespace
} // namespace fetchrelay::tallyo
