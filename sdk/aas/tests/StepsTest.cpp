// Check-enter, the forced real-name query and the user-update branches against the role.
#include "ManagerHarness.h"

using namespace Tolv::AAS;

namespace {

const std::string kUnregisteredNotice =
    "【防沉迷】亲爱的玩家，根据国家新闻出版署《关于防止未成年人沉迷网络游戏的通知》《关于进一步严格管理 "
    "切实防止未成年人沉迷网络游戏的通知》，未实名账号不可体验游戏，请完成实名登记。";

} // namespace

class CheckEnterTest : public ManagerTest
{
protected:
    void checkEnter(const char *uid = kUid)
    {
        manager->CheckEnter("cls-9", uid, "player", 3, "orlimar");
        settle();
    }
    void verdict(QJsonObject members)
    {
        answerFor(QString::fromLatin1(kUid), {{QStringLiteral("check_enter"), members}});
    }
    void queryAnswer(QJsonObject members)
    {
        answerFor(QString::fromLatin1(kUid), {{QStringLiteral("query"), members}});
    }
    void closeAlert()
    {
        ASSERT_NE(manager->OpenAlert(), nullptr);
        manager->OpenAlert()->Close(0);
        // The close runs the alert's end, which posts its report to the worker; then the worker
        // has run it.
        ASSERT_TRUE(pump([this] { return manager->OpenAlert() == nullptr; }));
        settle();
    }
};

TEST_F(CheckEnterTest, AllowedOrUnreachable)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    checkEnter();
    EXPECT_EQ(callback.callsOf("OnCheckEnterDone"), std::vector<std::string>{"OnCheckEnterDone(true,0)"});

    callback.clear();
    withoutHttpDns();
    DevServer::Reply reset;
    reset.reset = true;
    server.script("POST", "/aas/check_enter", reset);
    checkEnter();
    EXPECT_EQ(alertText(), QStringLiteral("网络不给力，请检查网络状态后重试"));
    EXPECT_TRUE(callback.callsOf("OnCheckEnterDone").empty()) << "reported when the alert closes";
    ASSERT_NO_FATAL_FAILURE(closeAlert());
    EXPECT_EQ(callback.callsOf("OnCheckEnterDone"), std::vector<std::string>{"OnCheckEnterDone(false,3)"});
    EXPECT_TRUE(logged("[aas] ShowAlertFormForCheckEnter end"));
}

TEST_F(CheckEnterTest, AnUnregisteredAccountWaitsForTheUserUpdate)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    start();
    verdict({{QStringLiteral("code"), 405}, {QStringLiteral("rm"), QStringLiteral("00")}});
    checkEnter();
    EXPECT_EQ(callback.calls(), std::vector<std::string>{"OnRealnameGuide(0,1," + kUnregisteredNotice + ")"});
    manager->OnUserInfoUpdated(kUid, 0, 1);
    settle();
    EXPECT_TRUE(callback.has("OnCheckEnterDone(false,2)")) << "no registration came";

    struct Case
    {
        const char *name;
        int ageRange;
        std::string done;
        int checks;
    };
    const Case cases[] = {
        {"adult", 4, "OnCheckEnterDone(true,0)", 1},
        {"minor: a second check-enter reports", 2, "OnCheckEnterDone(true,0)", 2},
        {"above the adult range", 5, "OnCheckEnterDone(false,1)", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control(QStringLiteral("tolv.aas_reset"));
        useKey(kAasKey);
        callback.clear();
        verdict({{QStringLiteral("code"), 405}, {QStringLiteral("rm"), QStringLiteral("00")}});
        queryAnswer({{QStringLiteral("age_range"), c.ageRange}});
        checkEnter();
        if (c.checks == 2)
            verdict({{QStringLiteral("code"), 200}});
        manager->OnUserInfoUpdated(kUid, 1, 1);
        settle();
        EXPECT_EQ(callback.callsOf("OnCheckEnterDone"), std::vector<std::string>{c.done});
        EXPECT_EQ(aasState(QString::fromLatin1(kUid))[QStringLiteral("checks")].toInt(), c.checks);
        EXPECT_EQ(aasState(QString::fromLatin1(kUid))[QStringLiteral("queries")].toInt(), 1);
    }
}

// In the first session and in the next one, after a release and a new launch: the process's
// manager outlives the release.
TEST_F(CheckEnterTest, AMinorIsRefusedAfterTheAlert)
{
    ASSERT_NO_FATAL_FAILURE(launch());
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "launched again after a release" : "first launch");
        if (released) {
            manager->Release();
            EXPECT_FALSE(manager->IsLaunched()) << "the core launches at the next login's end";
            ASSERT_TRUE(manager->Launch(1, 1, 1));
            EXPECT_TRUE(manager->IsLaunched());
            EXPECT_FALSE(logged("[aas] duplicate aas Launch"));
            callback.clear();
        }
        verdict({{QStringLiteral("code"), 405}, {QStringLiteral("rm"), QStringLiteral("20")},
                 {QStringLiteral("msg"), QStringLiteral("未成年人不可进入")}});
        checkEnter();
        EXPECT_TRUE(logged("[aas] DoCheckEnterWithSn 405 PostUiWork"));
        EXPECT_EQ(alertText(), QStringLiteral("未成年人不可进入"));
        ASSERT_NO_FATAL_FAILURE(closeAlert());
        EXPECT_EQ(callback.callsOf("OnCheckEnterDone"),
                  std::vector<std::string>{"OnCheckEnterDone(false,1)"});
    }
}

TEST_F(ManagerTest, QueryRealnameHoldsTheEnterUntilTheUserUpdate)
{
    ASSERT_NO_FATAL_FAILURE(launch(1, 0));
    start();
    manager->QueryRealname(kUid, 1);
    settle();
    EXPECT_TRUE(server.requestsTo("/aas/is_need_realname").isEmpty()) << "unrealnameGuide 0";
    manager.reset();

    answerFor(QString::fromLatin1(kUid),
              {{QStringLiteral("realname"), QJsonObject{{QStringLiteral("force_realname"), true},
                                                        {QStringLiteral("msg"), QStringLiteral("请登记")}}}});
    ASSERT_NO_FATAL_FAILURE(launch());
    start();
    manager->QueryRealname(kUid, 1);
    settle();
    EXPECT_EQ(callback.calls(), std::vector<std::string>{"OnRealnameGuide(1,1,请登记)"});
    roleEnter();
    EXPECT_TRUE(server.requestsTo("/aas/client_enter").isEmpty()) << "held";
    EXPECT_EQ(storedQueue(kUid).size(), 1u);
    manager->OnUserInfoUpdated(kUid, 1, 1);
    settle();
    EXPECT_EQ(server.requestsTo("/aas/client_enter").size(), 1) << "released";
}

TEST_F(ManagerTest, TheRoleBranchFollowsTheQuerysGuide)
{
    struct Case
    {
        const char *name;
        int guide;
        int quits;
        int enters;
        bool forcedOut;
    };
    const Case cases[] = {
        {"quit", 1, 1, 1, false},
        {"re-enter", 0, 1, 2, false},
        {"force out", 3, 0, 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control(QStringLiteral("tolv.aas_reset"));
        useKey(kAasKey);
        callback.clear();
        answerFor(QString::fromLatin1(kUid),
                  {{QStringLiteral("query"), QJsonObject{{QStringLiteral("aas_guide"), c.guide}}}});
        ASSERT_NO_FATAL_FAILURE(enter(false));
        manager->OnUserInfoUpdated(kUid, 1, 1);
        settle();
        const QJsonObject state = aasState(QString::fromLatin1(kUid));
        EXPECT_EQ(state[QStringLiteral("quits")].toInt(), c.quits);
        EXPECT_EQ(state[QStringLiteral("enters")].toInt(), c.enters);
        if (c.quits) {
            EXPECT_EQ(bodiesOf("client_quit")[0]["quit_reason"].toInt(), 8);
        }
        EXPECT_EQ(callback.has("OnForceLogout()"), c.forcedOut);
        manager.reset();
    }
}
