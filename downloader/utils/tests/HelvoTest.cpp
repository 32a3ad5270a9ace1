#include "helvo/Helvo.h"

#include "DevServer.h"
#include "testsupport/AnalyticsOnServer.h"
#include "HelvoStub.h"
#include "ServiceSettings.h"
#include "base/Settings.h"
#include "tallyo/Tallyo.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

namespace fetchrelay::helvo {
namespace {

TEST(HelvoInit, TaskLimitAndProjectId)
{
    LogCapture log;
    struct Case
    {
        int maxTasks;
        int expected;
    } cases[] = {{0, 10}, {-3, 10}, {26, 10}, {25, 25}, {26, 25}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.maxTasks);
        Init("", false, false, c.maxTasks);
        EXPECT_EQ(MaxConcurrentTasks(), c.expected);
        EXPECT_EQ(ThreadNum(), std::to_string(c.expected));
        EXPECT_EQ(ProjectID(), "b27");
    }
    EXPECT_TRUE(log.contains("helvo max tasks is invalid (26), use default 10"));
    EXPECT_TRUE(log.contains("helvo project id is empty, use default b27"));
    EXPECT_TRUE(log.contains("init helvo success, helvoVersion: stub-1, project id: b27"));
    Init("p9", true, false, 0);
    EXPECT_EQ(ProjectID(), "p9");
    EXPECT_EQ(formatTaskCodeMessage(111, "x"), "SSL Error., 111, x");
    EXPECT_EQ(formatJobCodeMessage(7, "y"), ", 7, y");
}

// The stand-in library on a scripted set of tasks, the local platform server for fetched URLs
// and analytics, the monitor on a fake clock.
class HelvoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.start()) << server.errorString().toStdString();
        server.writeServiceSettings();
        ASSERT_FALSE(testsupport::initAnalyticsOn(server));
        helvoStubReset();
        UseClock(clock);
        Init("", false, true, 10);
    }
    void TearDown() override
    {
        cancelRun();
        helvoStubReset();
    }

    void script(const std::string &json) { ASSERT_EQ(helvoStubScript(json.c_str()), 0); }
    std::shared_ptr<DownloadTask> download(const std::string &url = "http://127.0.0.1:1/c1")
    {
        Result<std::shared_ptr<DownloadTask>> task = Download(run, url, 3, "/g/c1");
        EXPECT_TRUE(task.ok()) << task.error().text();
        return task.ok() ? task.value() : nullptr;
    }
    // Runs monitor cycles: feeds `netspeed` (when not negative) before each.
    void cycles(int count, std::int64_t netspeed = -1)
    {
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(clock.waitForTimers(1));
            if (netspeed >= 0)
                helvoProgressCallback(fmt::format(R"({{"netspeed":{}}})", netspeed).c_str());
            clock.advance(std::chrono::seconds(2));
        }
        ASSERT_TRUE(clock.waitForTimers(1));
    }
    std::vector<nlohmann::json> events(const std::string &name)
    {
        std::vector<nlohmann::json> found;
        for (const DevServer::Request &r : server.requestsTo("/sdk/events")) {
            for (const nlohmann::json &e : nlohmann::json::parse(r.body.toStdString())) {
                if (e["event"] == name)
                    found.push_back(e);
            }
        }
        return found;
    }

    DevServer server;
    FakeClock clock;
    LogCapture log;
    ContextPtr run;
    CancelFunc cancelRun;
    void startRun() { std::tie(run, cancelRun) = WithCancel(Context::background()); }

public:
    HelvoTest() { startRun(); }
};

TEST_F(HelvoTest, FetchedContentComesBackFromMemory)
{
    auto task = download(QStringLiteral("http://127.0.0.1:%1/__devserver/bytes?size=5000&seed=3")
                             .arg(server.httpPort())
                             .toStdString());
    Result<std::string> content = task->WaitForResult();
    ASSERT_TRUE(content.ok()) << content.error().text();
    EXPECT_EQ(content.value().size(), 5000u);
    EXPECT_FALSE(task->Close());
    EXPECT_EQ(helvoStubCommandCount("downloadappendstart"), 1);
    EXPECT_EQ(helvoStubCommandCount("downloadappend"), 1);
}

TEST_F(HelvoTest, FinishRecordsCompleteOnlyOpenTasks)
{
    script(R"({"rules":[{"action":"hang"}]})");
    auto task = download();
    helvoFinishCallback(R"({"type":"task","filepath":"not-a-task","finished":true,"filesize":3})",
                        "zzz");
    const std::string record = fmt::format(
        R"({{"type":"task","filepath":"{}","finished":true,"filesize":3}})", task->id());
    helvoFinishCallback(record.c_str(), "abc");
    helvoFinishCallback(record.c_str(), "xyz");
    EXPECT_EQ(task->WaitForResult().value(), "abc");
    task->Close();

    auto empty = download();
    helvoFinishCallback(
        fmt::format(R"({{"type":"task","filepath":"{}","finished":true,"filesize":5}})",
                    empty->id())
            .c_str(),
        nullptr);
    EXPECT_EQ(empty->WaitForResult().value(), "");
    helvoFinishCallback("not json", nullptr);
    EXPECT_TRUE(log.contains("helvo finish callback base unmarshal failed: not json"));
    EXPECT_TRUE(log.contains("helvo finish unknown callback type: not json"));
}

TEST_F(HelvoTest, TheJobCancelRecordFailsEveryOpenTask)
{
    script(R"({"rules":[{"action":"hang"}]})");
    auto first = download();
    auto second = download();
    CancelAllTask();
    for (const auto &task : {first, second}) {
        Result<std::string> result = task->WaitForResult();
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text().rfind("helvo job canceled: ", 0), 0u);
    }
    // The run's end fails what is still open with the context's error.
    auto third = download();
    cancelRun();
    EXPECT_TRUE(third->WaitForResult().error().is(kCanceled));
}

TEST_F(HelvoTest, LowSpeedFallsBackAfterThirtyOneCycles)
{
    script(R"({"rules":[{"action":"hang"}]})");
    auto task = download();
    helvoProgressCallback(R"({"netspeed":10240})");
    StartHelvoMonitor(run);
    cycles(40, 10240);
    EXPECT_TRUE(IsHelvoOpen()) << "10,240 B/s is not low";

    cycles(30, 10239);
    EXPECT_TRUE(IsHelvoOpen());
    EXPECT_TRUE(log.contains("detect low speed, current net speed: 10239, low speed time: 60"));
    cycles(1, 10239);
    EXPECT_FALSE(IsHelvoOpen());
    EXPECT_TRUE(log.contains("helvo download low speed, try canceled all helvo task and fallback"));
    EXPECT_FALSE(task->WaitForResult().ok()) << "the job cancel fails the open task";

    ASSERT_TRUE(log.waitFor("[tallyo] upload event done"));
    ASSERT_EQ(events("fetchrelay_helvo_fallback").size(), 1u);
    EXPECT_EQ(events("fetchrelay_helvo_fallback")[0]["related_type"], 1);

    // Fallen back: no SDK fetch, and the net limit stays with the library as it was.
    Result<std::shared_ptr<DownloadTask>> refused = Download(run, "http://x/c", 3, "/g/c");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().text(), "helvo is not open");
    SetNetLimit(4096);
    EXPECT_TRUE(log.contains("helvo not open, skip set net limit"));
    EXPECT_EQ(helvoStubNetLimit(), -1);
}

TEST_F(HelvoTest, TooManyFailuresFallBackAndOnlyFifteenAreReported)
{
    script(R"({"rules":[{"action":"fail","code":1,"error":"connect refused"}]})");
    for (int i = 0; i < 30; ++i) {
        Result<std::string> result = download()->WaitForResult();
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().text().rfind("helvo task failed: {", 0), 0u);
    }
    StartHelvoMonitor(run);
    cycles(2, 20000);
    EXPECT_TRUE(IsHelvoOpen()) << "30 failures are tolerated";
    EXPECT_FALSE(download()->WaitForResult().ok());
    // The failure is counted after the waiter is woken; its code line follows the count.
    ASSERT_TRUE(log.waitFor("Connect Error., 1, connect refused", 31));
    cycles(1, 20000);
    EXPECT_FALSE(IsHelvoOpen());
    EXPECT_TRUE(log.contains("helvo failed too much, try canceled all helvo task and fallback"));

    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 16));
    EXPECT_EQ(events("fetchrelay_helvo_failed").size(), 15u);
    ASSERT_EQ(events("fetchrelay_helvo_fallback").size(), 1u);
    EXPECT_EQ(events("fetchrelay_helvo_fallback")[0]["related_type"], 2);
}

TEST_F(HelvoTest, AHungTaskFallsBackWithTheTimeoutEvent)
{
    script(R"({"rules":[{"action":"hang"}]})");
    auto task = download();
    StartHelvoMonitor(run);
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(std::chrono::seconds(601));
    ASSERT_TRUE(clock.waitForTimers(1));
    EXPECT_FALSE(IsHelvoOpen());
    EXPECT_TRUE(
        log.contains("helvo task timeout: /g/c1, url: http://127.0.0.1:1/c1, id: " + task->id()));
    ASSERT_TRUE(log.waitFor("[tallyo] upload event done", 2));
    const auto timeout = events("fetchrelay_helvo_timeout");
    ASSERT_EQ(timeout.size(), 1u);
    EXPECT_NE(timeout[0]["input"].get<std::string>().find(task->id()), std::string::npos);
    EXPECT_EQ(events("fetchrelay_helvo_fallback")[0]["related_type"], 3);
}

TEST_F(HelvoTest, NetLimitReachesTheLibraryWhileOpen)
{
    SetNetLimit(100000);
    EXPECT_EQ(helvoStubNetLimit(), 100000);
    EXPECT_TRUE(log.contains("set helvo net limit: 100000"));
}

} // namespace
} // namespace fetchrelay::helvo
