// The manager's lifecycle, role entry, report queue and timing against the role, on the fake
// clock with a recording callback.
#include "ManagerHarness.h"

#include <atomic>

using namespace Tolv::AAS;

namespace {

const std::string kNotLimited = "OnLeftTime(false,2147483647)";

// A stored queue text of these events.
std::string QueueText(const std::vector<AASEvent> &events)
{
    std::string text;
    for (const AASEvent &event : events)
        text += JsonToString(event.toJsonValue()) + kEventSeparator;
    return text;
}

AASEvent Stored(int type, int onlineTime)
{
    AASEvent event;
    event.event_type = type;
    event.sdk_uid = "u1";
    event.udid = "udid-1";
    event.role_id = "r1";
    event.role_enter_sn = "sn-old";
    event.online_time = onlineTime;
    return event;
}

} // namespace

TEST_F(ManagerTest, LaunchTwiceAndADisabledTypeLetsEveryRoleThrough)
{
    ASSERT_NO_FATAL_FAILURE(launch(0));
    EXPECT_TRUE(logged("[aas] aasType disabled"));
    EXPECT_TRUE(manager->Launch(1, 1, 1));
    EXPECT_TRUE(logged("[aas] duplicate aas Launch, already launched!"));
    start();
    roleEnter();
    EXPECT_EQ(callback.calls(), std::vector<std::string>{kNotLimited});
    EXPECT_TRUE(server.requestsTo("/aas/client_enter").isEmpty());
    manager->RoleQuit();
    manager->QueryRealname(kUid, 1);
    settle();
    EXPECT_TRUE(logged("[aas] unrealname but aas turn off"));
    EXPECT_TRUE(server.requestsTo("/aas/client_quit").isEmpty());
    EXPECT_TRUE(server.requestsTo("/aas/is_need_realname").isEmpty());
}

// The process's exit: the worker, which outlives every release, ends before the libraries its
// requests use are cleaned up, and takes no step after.
TEST_F(ManagerTest, AtExitTheWorkerEndsAndTakesNoMoreSteps)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    std::atomic<bool> ran{false};
    ASSERT_TRUE(manager->PostToWorker([&ran] { ran = true; }));
    ASSERT_TRUE(pump([&ran] { return ran.load(); }));
    manager->StopAtExit();
    EXPECT_FALSE(manager->PostToWorker([] {})) << "no worker is left to take it";
}

TEST_F(ManagerTest, RoleEnterBeforeStartOrWithoutTimingSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    roleEnter();
    EXPECT_EQ(callback.calls(), std::vector<std::string>{kNotLimited}) << "before Start";
    start();
    callback.clear();
    roleEnter(true, false);
    EXPECT_EQ(callback.calls(), std::vector<std::string>{kNotLimited}) << "needAas 0";
    EXPECT_TRUE(server.requestsTo("/aas/client_enter").isEmpty());
    EXPECT_EQ(manager->QueryLeftTime(), nullptr);
}

TEST_F(ManagerTest, AnEnterWhileEnteredQueuesAQuitFirst)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    roleEnter();
    const QList<DevServer::Request> requests = server.requests();
    QStringList paths;
    for (const DevServer::Request &request : requests) {
        if (request.path.startsWith("/aas/client_"))
            paths << QString::fromLatin1(request.path);
    }
    EXPECT_EQ(paths, (QStringList{"/aas/client_enter", "/aas/client_quit", "/aas/client_enter"}));
    ASSERT_EQ(bodiesOf("client_quit").size(), 1u);
    EXPECT_EQ(bodiesOf("client_quit")[0]["quit_reason"].toInt(), -1);
    EXPECT_FALSE(bodiesOf("client_quit")[0]["role_enter_sn"].toString().isEmpty());
}

TEST_F(ManagerTest, AnAcceptedEnterShowsTheRuleDetailsOnceAndStartsTheTimer)
{
    struct Case
    {
        const char *rm;
        int kind;
    };
    for (const Case &c : {Case{"20", 1}, Case{"11", 0}, Case{"1x", -1}}) {
        SCOPED_TRACE(c.rm);
        answerFor(QString::fromLatin1(kUid),
                  {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("rm"), QString::fromLatin1(c.rm)},
                                                         {QStringLiteral("online_time_left"), 3000}}}});
        callback.clear();
        ASSERT_NO_FATAL_FAILURE(enter());
        const std::vector<std::string> details = callback.callsOf("OnShowRuleDetails");
        if (c.kind < 0)
            EXPECT_TRUE(details.empty());
        else
            EXPECT_EQ(details, std::vector<std::string>{"OnShowRuleDetails(" + std::to_string(c.kind) + ",3000)"});
        EXPECT_TRUE(callback.has("OnLeftTime(true,3000)"));
        tick();
        EXPECT_TRUE(logged("[aas] time left [3000] seconds")) << "the timer runs";
        tick();
        EXPECT_EQ(callback.callsOf("OnShowRuleDetails").size(), details.size()) << "once";
        manager.reset();
    }
}

TEST_F(ManagerTest, TicksAccumulateAndTheIntervalSendsATiming)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    tick();
    std::vector<AASEvent> stored = storedQueue(kUid);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].event_type, 4);
    EXPECT_EQ(stored[0].online_time, 10);
    EXPECT_EQ(stored[0].timing_reason, 1);
    EXPECT_TRUE(server.requestsTo("/aas/client_timing").isEmpty()) << "nothing sent";
    tick(4);
    EXPECT_TRUE(server.requestsTo("/aas/client_timing").isEmpty());
    callback.clear();
    tick();
    const std::vector<QJsonObject> timings = bodiesOf("client_timing");
    ASSERT_EQ(timings.size(), 1u) << "the sixth tick reaches the interval of 60 s";
    EXPECT_EQ(timings[0]["online_time"].toInt(), 60);
    EXPECT_FALSE(timings[0]["role_enter_sn"].toString().isEmpty());
    EXPECT_TRUE(callback.has("OnLeftTime(true,5340)")) << "the reply renews the left time";
    EXPECT_TRUE(storedQueue(kUid).empty());
}

TEST_F(ManagerTest, TimeUpShowsTheAlertOrLeavesItToTheGame)
{
    const QJsonArray timeUp{QJsonObject{{QStringLiteral("subcode"), 2},
                                        {QStringLiteral("msg"), QStringLiteral("时间到了")}}};
    {
        SCOPED_TRACE("automatic alert");
        ASSERT_NO_FATAL_FAILURE(enter());
        scriptAas(QStringLiteral("client_timing"), timeUp);
        tick(6);
        EXPECT_EQ(alertText(), QStringLiteral("时间到了"));
        EXPECT_TRUE(callback.has("OnForceLogout()"));
        EXPECT_TRUE(callback.has("OnLeftTime(true,0)"));
        EXPECT_FALSE(callback.has("OnTimeout()"));
        manager.reset();
    }
    SCOPED_TRACE("the game's alert");
    callback.clear();
    ASSERT_NO_FATAL_FAILURE(enter());
    manager->SetAutoAlert(true);
    EXPECT_TRUE(logged("[aas] auto alert disabled"));
    scriptAas(QStringLiteral("client_timing"), timeUp);
    tick(6);
    EXPECT_TRUE(callback.has("OnTimeout()"));
    EXPECT_EQ(manager->OpenAlert(), nullptr);
    manager->ShowTimeoutAlert();
    settle();
    EXPECT_EQ(alertText(), QStringLiteral("时间到了"));
    manager->OpenAlert()->Close(0);
    settle();
    manager->ShowTimeoutAlert();
    settle();
    EXPECT_TRUE(logged("[aas] don't allow show alert"));
    EXPECT_EQ(manager->OpenAlert(), nullptr);
}

TEST_F(ManagerTest, RefusedEnterAsksForRealNameOrShowsTheTimeoutAlert)
{
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("code"), 405},
                                                     {QStringLiteral("subcode"), 9},
                                                     {QStringLiteral("msg"), QStringLiteral("请实名")}}}});
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_TRUE(callback.has("OnLeftTime(true,0)"));
    EXPECT_TRUE(callback.has("OnRealnameGuide(0,1,请实名)"));
    EXPECT_EQ(manager->OpenAlert(), nullptr);
    manager.reset();

    callback.clear();
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("code"), 405},
                                                     {QStringLiteral("subcode"), 3},
                                                     {QStringLiteral("msg"), QStringLiteral("不可进入")}}}});
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_TRUE(callback.has("OnLeftTime(true,0)"));
    EXPECT_EQ(alertText(), QStringLiteral("不可进入"));
    EXPECT_TRUE(callback.has("OnForceLogout()"));
    EXPECT_TRUE(callback.callsOf("OnRealnameGuide").empty());
}

TEST_F(ManagerTest, AnUploadThatStaysUnacceptableEndsInTheUploadError)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    server.script("POST", "/aas/client_timing", reply(500, "<html>"), 20);
    tick(5);
    callback.clear();
    clock.advanceMilliseconds(10000);
    const std::int64_t firstSend = qbase::TickClock::Now();
    settle();
    const QList<DevServer::Request> sends = server.requestsTo("/aas/client_timing");
    EXPECT_EQ(sends.size(), 8) << "at 0, 15, ..., 105 s";
    EXPECT_EQ((qbase::TickClock::Now() - firstSend) / 1000000, 120) << "the error after 120 s";
    EXPECT_TRUE(callback.has("OnUploadFailed()"));
    EXPECT_TRUE(storedQueue(kUid).empty());
    EXPECT_EQ(alertText(), QStringLiteral("防沉迷数据异常，请重启游戏。"));
    EXPECT_TRUE(callback.has("OnForceLogout()"));
}

TEST_F(ManagerTest, StoredReportsAreRecoveredAtLaunch)
{
    struct Case
    {
        const char *name;
        std::vector<AASEvent> stored;
        int quits;
        int onlineTime;
    };
    const Case cases[] = {
        {"timing then quit", {Stored(2, 300), Stored(3, 0)}, 1, 300},
        {"starts with an enter", {Stored(1, 0), Stored(3, 0)}, 0, 0},
        {"a single accumulating report", {Stored(4, 40)}, 1, 40},
        {"two timings", {Stored(2, 60), Stored(2, 60)}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        storeEvents(kUid, QueueText(c.stored));
        ASSERT_NO_FATAL_FAILURE(launch());
        const std::vector<QJsonObject> quits = bodiesOf("client_quit");
        ASSERT_EQ(int(quits.size()), c.quits);
        if (c.quits) {
            EXPECT_EQ(quits[0]["online_time"].toInt(), c.onlineTime);
            EXPECT_EQ(quits[0]["quit_reason"].toInt(), 1);
            EXPECT_EQ(quits[0]["role_enter_sn"].toString(), "sn-old");
        }
        EXPECT_TRUE(server.requestsTo("/aas/client_timing").isEmpty());
        if (c.quits) {
            EXPECT_TRUE(storedQueue(kUid).empty()) << "the sent quit leaves the store";
        }
        manager.reset();
    }
}

TEST_F(ManagerTest, FewerThanFifteenMinutesLeftOpensTheToastOnce)
{
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("online_time_left"), 890},
                                                     {QStringLiteral("msg_tip"), QStringLiteral("还剩%@分钟")}}}});
    ASSERT_NO_FATAL_FAILURE(enter());
    ToastAlertForm *toast = manager->OpenToast();
    ASSERT_NE(toast, nullptr);
    auto *msg = dynamic_cast<Tolv_DuiLib::CTextUI *>(toast->GetPaintManager().FindControl(QStringLiteral("msg")));
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(StripMarkupTags(msg->GetText()), QStringLiteral("还剩15分钟"));
    EXPECT_TRUE(logged("[aas] ShowToastAlert create new"));
    tick(2);
    EXPECT_FALSE(logged("[aas] ShowToastAlert")) << "toastShown keeps it from coming again";
}

TEST_F(ManagerTest, TheLastSecondsRunOutAtATick)
{
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("enter"), QJsonObject{{QStringLiteral("online_time_left"), 5},
                                                     {QStringLiteral("msg"), QStringLiteral("到点了")}}}});
    ASSERT_NO_FATAL_FAILURE(enter());
    tick();
    const std::vector<QJsonObject> quits = bodiesOf("client_quit");
    ASSERT_EQ(quits.size(), 1u);
    EXPECT_EQ(quits[0]["quit_reason"].toInt(), 2);
    EXPECT_EQ(quits[0]["online_time"].toInt(), 0);
    EXPECT_EQ(bodiesOf("client_timing").size(), 1u) << "the accumulated 10 s go out first";
    EXPECT_EQ(alertText(), QStringLiteral("到点了"));
    EXPECT_TRUE(callback.has("OnLeftTime(true,0)"));
}

TEST_F(ManagerTest, QueryLeftTime)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    EXPECT_EQ(manager->QueryLeftTime(), nullptr) << "before Start";
    start();
    roleEnter(false, true);
    const char *text = manager->QueryLeftTime();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "{\"isRealname\":false,\"leftTime\":5400}\n");
}

TEST_F(ManagerTest, TheCoreReachesTheProcesssManagerOnLogoutAndUserUpdates)
{
    AASMgr *process = AASMgr::GetInstance();
    ASSERT_TRUE(process->Init(&callback, "first", kAasKey, "orlimar", kUdid, mainHost().c_str(),
                              rulesHost().c_str()));
    process->SetUserText(kUid);
    ASSERT_TRUE(process->Launch(1, 1, 1));
    process->Start();
    process->RoleEnter("cls-1", kUid, "player", 3, false, true, "r1", 7, 0, "");
    ASSERT_TRUE(pump([this] { return callback.has("OnLeftTime(true,5400)"); }));
    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("query"), QJsonObject{{QStringLiteral("aas_guide"), 4}}}});
    core.NotifyAasUserInfoUpdated(kUid, true, true);
    ASSERT_TRUE(pump([this] { return aasState(QString::fromLatin1(kUid))[QStringLiteral("queries")].toInt() == 1; }))
        << "the role branch queries the service";
    core.Logout(true);
    ASSERT_TRUE(pump([this] { return !bodiesOf("client_quit").empty(); }));
    EXPECT_EQ(bodiesOf("client_quit")[0]["quit_reason"].toInt(), 6);
    EXPECT_EQ(game.callsOf(2).size(), 1u);
    process->Release();
    // The process's manager outlives the test: let its worker finish with this test's clock
    // and callback before they go.
    std::atomic<bool> idle{false};
    ASSERT_TRUE(static_cast<AASMgrImp *>(process)->PostToWorker([&idle] { idle = true; }));
    ASSERT_TRUE(pump([&idle] { return idle.load(); }));
}

TEST_F(ManagerTest, ATiming411EndsTheEntryWithTheTimeoutAlert)
{
    ASSERT_NO_FATAL_FAILURE(enter());
    scriptAas(QStringLiteral("client_timing"),
              QJsonArray{QJsonObject{{QStringLiteral("code"), 411}, {QStringLiteral("subcode"), 1},
                                     {QStringLiteral("msg"), QStringLiteral("宵禁时间")}}});
    callback.clear();
    tick(6);
    EXPECT_TRUE(logged("[aas] UploadTiming 411"));
    EXPECT_EQ(alertText(), QStringLiteral("宵禁时间"));
    EXPECT_TRUE(callback.has("OnLeftTime(true,0)"));
    EXPECT_TRUE(storedQueue(kUid).empty()) << "with no enter queued the queue ends empty";
    tick();
    EXPECT_EQ(server.requestsTo("/aas/client_timing").size(), 1) << "the timer stopped";
}
