// The core's anti-addiction dispatch: the manager's reports reaching the game on the UI thread,
// the end of a check-enter with and without the real-name guide, the targets of the windows'
// links, the rules window and the queries that need a signed-in user.
#include "AasDispatchHarness.h"

#include "aas_alert_form.h"
#include "aas_rule_details_form.h"
#include "bind_mobile_flow.h"
#include "host_config.h"
#include "login_notice_form.h"

namespace {

using AasDispatchTest = AasDispatchHarness;

TEST_F(AasDispatchTest, TheManagersReportsReachTheGameOnTheUiThread)
{
    fromManagerThread([this] {
        reports.OnTimeout();
        reports.OnLeftTime(true, 60);
        reports.OnUploadFailed();
        reports.OnRecordClick("aas_time_tip", "go_realname");
        reports.OnShowRuleDetails(1, 30);
        reports.OnCheckEnterDone(false, 3);
    });
    ASSERT_TRUE(pump([this] { return !game.callsOf(12).empty(); }));
    EXPECT_EQ(slotsOf({2, 8, 10, 12, 24}), (std::vector<int>{8, 10, 24, 12}))
        << "a refused check-enter signs out without slot 2";
    EXPECT_EQ(game.callsOf(10).front().arguments, (std::vector<std::string>{"true", "60"}));
    EXPECT_EQ(game.callsOf(24).front().arguments, std::vector<std::string>{"1"});
    EXPECT_EQ(game.callsOf(12).front().arguments, (std::vector<std::string>{"false", "3"}));
    for (const SlotCall &call : game.calls())
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << "slot " << call.slot;
    EXPECT_NE(formtest::ShownWindow<AASRuleDetailsForm>(), nullptr);
    User current;
    EXPECT_FALSE(GetCurrentUser(current));
}

TEST_F(AasDispatchTest, AForcedLogoutSignsOutThenTellsTheGameOnTheUiThread)
{
    fromManagerThread([this] { reports.OnForceLogout(); });
    EXPECT_TRUE(slotsOf({2, 9}).empty()) << "handed to the UI thread";
    ASSERT_TRUE(pump([this] { return !game.callsOf(9).empty(); }));
    EXPECT_EQ(slotsOf({2, 9}), (std::vector<int>{2, 9}));
    EXPECT_EQ(game.callsOf(2).front().arguments, std::vector<std::string>{user.id});
    for (const SlotCall &call : game.calls())
        EXPECT_EQ(call.thread, std::this_thread::get_id()) << "slot " << call.slot;

    SetCurrentUser(user);
    reports.OnForceLogout();
    EXPECT_EQ(slotsOf({2, 9}), (std::vector<int>{2, 9, 2, 9})) << "at once on the UI thread";
}

TEST_F(AasDispatchTest, ARefusedCheckEnterSkipsTheRealnameGuideQuery)
{
    ASSERT_NO_FATAL_FAILURE(launchManager());
    ASSERT_NO_FATAL_FAILURE(checkEnterRefused());
    EXPECT_EQ(callsTo(QStringLiteral("query_realname_guide")), 0);
    EXPECT_TRUE(game.callsOf(2).empty());
}

// Without a first argument the billing game id of init stands and the manager is initialised
// with it: the check-enter reaches the service's host and its answer the game.
TEST_F(AasDispatchTest, InitAasWithoutABillingGameIdTakesInitsAndChecksEnterAtTheService)
{
    const std::string given = core.GetTextOption(CTolvImp::kJfGameIdKey);
    ASSERT_FALSE(given.empty());
    ASSERT_NO_FATAL_FAILURE(launchManager(nullptr));
    EXPECT_EQ(core.GetTextOption(CTolvImp::kJfGameIdKey), given);
    ASSERT_NO_FATAL_FAILURE(checkEnterRefused());
    EXPECT_EQ(server.requestsTo("/aas/check_enter").size(), 1);
}

TEST_F(AasDispatchTest, TheRealnameGuideIsQueriedOncePerUserBeforeTheCheckEnterEnds)
{
    formtest::ScopedIntOption noMobileGuide(
        "tolv_option_disable_mobile_login_guide_after_checkenter", 1);
    ASSERT_NO_FATAL_FAILURE(launchManager());
    facade->CheckEnterWithSn("sn-1", 3, user.id.c_str(), "player", 1, "text");
    ASSERT_TRUE(pump([this] { return game.callsOf(12).size() == 1; }));
    EXPECT_EQ(game.callsOf(12).front().arguments, (std::vector<std::string>{"true", "0"}));
    EXPECT_EQ(callsTo(QStringLiteral("query_realname_guide")), 1);
    EXPECT_NE(formtest::ShownWindow<LoginNoticeForm>(), nullptr)
        << "the guide text opens before the end is reported";

    facade->CheckEnterWithSn("sn-2", 3, user.id.c_str(), "player", 1, "text");
    ASSERT_TRUE(pump([this] { return game.callsOf(12).size() == 2; }));
    EXPECT_EQ(callsTo(QStringLiteral("query_realname_guide")), 1);
    EXPECT_TRUE(
        formtest::HasLine(loggedLines(), "query user realname guide cache exist uid: " + user.id));
}

TEST_F(AasDispatchTest, TargetsOpenTheirAddressOrTheAccountPage)
{
    formtest::FakeXdgOpen browser;
    const QString accountPage
        = QString::fromStdString(HostConfig::GetInstance().GetMobileWebPage());
    ASSERT_FALSE(accountPage.isEmpty());
    const struct
    {
        const char *target;
        bool signedIn;
        QString opened;
    } cases[] = {
        {"https://www.example/规则?x=1", true, QStringLiteral("https://www.example/规则?x=1")},
        {"aidetectappeal", true,
         server.httpsUrl(QStringLiteral("/tolv/page/appeal"), QStringLiteral("127.0.0.1"))},
        {"pelv_realname", false, accountPage},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.target);
        if (c.signedIn)
            SetCurrentUser(user);
        else
            ClearCurrentUser();
        const int before = browser.Addresses().size();
        facade->OpenTargetUrl(c.target);
        ASSERT_TRUE(pump([&] { return browser.Addresses().size() == before + 1; }));
        EXPECT_EQ(browser.Addresses().last(), c.opened);
    }
}

TEST_F(AasDispatchTest, InitAasReplacesTheBillingGameIdOnlyWhenGiven)
{
    const std::string given = core.GetTextOption(CTolvImp::kJfGameIdKey);
    facade->InitAAS(nullptr, "key", "orlimar", kUdid, "https://a.example/", "https://b.example/");
    EXPECT_EQ(core.GetTextOption(CTolvImp::kJfGameIdKey), given);
    ASSERT_NO_FATAL_FAILURE(launchManager());
    EXPECT_EQ(core.GetTextOption(CTolvImp::kJfGameIdKey), "jf-aas");
}

TEST_F(AasDispatchTest, TheLeftTimeNeedsASignedInUser)
{
    ASSERT_NO_FATAL_FAILURE(launchManager());
    ClearCurrentUser();
    EXPECT_EQ(facade->QueryAASLeftTime(), nullptr);
}

TEST_F(AasDispatchTest, AgeTipsAttributesKeepTheFirstThreeWhenZero)
{
    facade->SetAgeTipsAttributes(2, 1, 2, 1, 1, 1, 1);
    facade->SetAgeTipsAttributes(0, 0, 0, 5, 6, 7, 8);
    const AgeTipsHelper &tips = core.GetAgeTipsHelper();
    EXPECT_EQ(tips.ownerKind, 2);
    const AgeTipsHelper::Position position = tips.GetPosition();
    EXPECT_EQ((std::vector<int>{position.hAlign, position.vAlign, position.dx, position.dy}),
              (std::vector<int>{1, 2, 5, 6}));
    EXPECT_EQ(tips.GetSize().width, 7);
    EXPECT_EQ(tips.GetSize().height, 8);
}

TEST_F(AasDispatchTest, TheBindAndFaceExportsReachTheirFlows)
{
    // The flag lasts for the process: an earlier case may have set it.
    facade->FaceDetectEnable();
    EXPECT_TRUE(FaceDetectImpl::GetInstance().IsEnabled());
    facade->FaceDetectFinish(0, nullptr, nullptr); // no verification runs: ignored
    drainUiThread();
    EXPECT_TRUE(game.callsOf(26).empty());

    facade->BindMobile(2, user.id.c_str(), "verify-text", "role-1", "host-1", nullptr);
    RecordingBindModule *module = moduleOf(&BindMobileImpl::GetInstance());
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(module->opens.size(), 1u);
    EXPECT_EQ(module->opens[0].scene, 2);
    EXPECT_EQ(module->opens[0].chl_verify_str, "verify-text");
    EXPECT_EQ(module->opens[0].role_id, "role-1");
    EXPECT_TRUE(module->opens[0].face_verify_available);
}

// The game configuration not fetched yet.
class AasBeforeConfigTest : public RoleTest
{
};

TEST_F(AasBeforeConfigTest, TheRulesWindowWaitsForTheGameConfiguration)
{
    CTolvImp::AASCallbackHelper reports{&core};
    reports.OnShowRuleDetails(0, 30);
    drainUiThread();
    EXPECT_TRUE(game.callsOf(24).empty());
    EXPECT_EQ(formtest::ShownWindow<AASRuleDetailsForm>(), nullptr);

    onNetThread([&] {
        GameConfig config;
        std::string error;
        ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
    });
    reports.OnShowRuleDetails(0, 30);
    ASSERT_TRUE(pump([this] { return !game.callsOf(24).empty(); }));
    EXPECT_NE(formtest::ShownWindow<AASRuleDetailsForm>(), nullptr);
}

} // namespace
