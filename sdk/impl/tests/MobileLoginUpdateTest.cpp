// The mobile-login update flow against the role's guide with a recording module: when a guide
// starts, what each guide type opens, the module's end, and the user's mobile fields.
#include "ComplianceHarness.h"

#include "BrowserHostFake.h"
#include "SaveShot.h"
#include "mobile_login_update_impl.h"
#include "mobile_related_login_guide_form.h"

namespace {

class MobileLoginUpdateTest : public ComplianceTest
{
protected:
    void SetUp() override
    {
        BrowserHostFake::Install();
        ASSERT_NO_FATAL_FAILURE(ComplianceTest::SetUp());
        module = moduleOf(&flow());
        ASSERT_NE(module, nullptr);
    }

    void answerGuide(QJsonObject guide)
    {
        control(QStringLiteral("tolv.mobile_guide"), std::move(guide));
    }
    // Starts the guide; the completion counts its calls.
    void start()
    {
        ASSERT_TRUE(flow().Start([this] { ++completions; }));
        ASSERT_TRUE(pump([&] { return logged("mobile login guide request start"); }));
    }
    static User currentUser()
    {
        User current;
        GetCurrentUser(current);
        return current;
    }

    // Made by the login library's wiring when the core starts.
    static MobileLoginUpdateImpl &flow() { return MobileLoginUpdateImpl::GetInstance(); }
    RecordingBindModule *module = nullptr;
    int completions = 0;
};

TEST_F(MobileLoginUpdateTest, StartsOnlyForAUserWithSomethingToGuide)
{
    const struct
    {
        int bindStatus;
        int relatedLogin;
        bool starts;
    } cases[]
        = {{2, 1, false}, {-1, 1, false}, {2, 0, true}, {-1, -1, true}, {0, 1, true}, {1, 1, true}};
    answerGuide({{QStringLiteral("guide_type"), 0}});
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.bindStatus) + "/" + std::to_string(c.relatedLogin));
        User changed = user;
        changed.mobile_bind_status = c.bindStatus;
        changed.related_login_status = c.relatedLogin;
        SetCurrentUser(changed);
        const int before = completions;
        EXPECT_EQ(flow().Start([this] { ++completions; }), c.starts);
        if (c.starts) {
            ASSERT_TRUE(pump([&] { return completions == before + 1; }));
        }
    }
    ClearCurrentUser();
    EXPECT_FALSE(flow().Start([this] { ++completions; }));
}

TEST_F(MobileLoginUpdateTest, GuideWithoutActionOrAFailedRequestCompletesAtOnce)
{
    answerGuide({{QStringLiteral("guide_type"), 0}});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pump([&] { return completions == 1; }));
    answerGuide(
        {{QStringLiteral("code"), 1306}, {QStringLiteral("reason"), QStringLiteral("登录已过期")}});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pump([&] { return completions == 2; }));
    EXPECT_TRUE(logged("mobile login guide request failed, code=1306"));
    EXPECT_TRUE(module->opens.empty());
}

TEST_F(MobileLoginUpdateTest, SwitchGuideOpensTheRelatedLoginWindowAndKeepsItsTimestamp)
{
    formtest::ScopedManualTimers timers;
    answerGuide({{QStringLiteral("guide_type"), 3},
                 {QStringLiteral("guide_switch_text"),
                  QStringLiteral("开启<b>手机号</b>登录，下次<b>更快</b>")},
                 {QStringLiteral("guide_timestamp"), 1700000000}});
    User masked = user;
    masked.mask_related_mobile = "138****1001";
    SetCurrentUser(masked);
    ASSERT_NO_FATAL_FAILURE(start());
    MobileRelatedLoginGuideForm *guide = nullptr;
    ASSERT_TRUE(
        pump([&] { return (guide = formtest::ShownWindow<MobileRelatedLoginGuideForm>()); }));
    Tolv_DuiLib::CPaintManagerUI &pm = guide->GetPaintManager();
    EXPECT_EQ(pm.FindControl(QStringLiteral("mobile_guide_text"))->GetText(),
              QStringLiteral("开启<b><c 6>手机号</c></b>登录，下次<b><c 6>更快</c></b>"));
    EXPECT_EQ(pm.FindControl(QStringLiteral("mobile_number"))->GetText(),
              QStringLiteral("138****1001"));
    EXPECT_TRUE(
        saveShot(guide->GetWidget(), QStringLiteral("MobileLoginUpdate_related_login_guide")));
    EXPECT_FALSE(logged("ctrl missed"));
    EXPECT_EQ(currentUser().login_update_last_guide_switch_timestamp, 1700000000);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(module->opens.empty());

    guide->CloseForm(0);
    ASSERT_TRUE(pump([&] { return completions == 1; }));
}

TEST_F(MobileLoginUpdateTest, BindGuidesOpenTheModuleInTheLoginUpdateScene)
{
    core.SetCheckEnterUsername("sn-user");
    core.SetCheckEnterText("chl-verify");
    const struct
    {
        int guideType;
        int timestamp; // the kept last-guide timestamp afterwards
    } cases[] = {{1, 0}, {2, 1700000100}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.guideType);
        answerGuide({{QStringLiteral("guide_type"), c.guideType},
                     {QStringLiteral("skip_time"), 5},
                     {QStringLiteral("guide_text"), QStringLiteral("请<b>绑定</b>手机")},
                     {QStringLiteral("guide_timestamp"), 1700000100}});
        const std::size_t opened = module->opens.size();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(pump([&] { return module->opens.size() == opened + 1; }));
        const ModuleOpen &open = module->opens.back();
        EXPECT_EQ(open.owner, gameWindow.Handle());
        EXPECT_EQ(open.scene, Tolv::kSceneLoginUpdate);
        EXPECT_EQ(open.user_id, "sn-user");
        EXPECT_EQ(open.chl_verify_str, "chl-verify");
        EXPECT_EQ(open.login_channel, user.login_channel);
        EXPECT_EQ(open.app_channel, "channel");
        EXPECT_EQ(open.guide_type, c.guideType);
        EXPECT_EQ(open.skip_delay, 5);
        EXPECT_EQ(open.guide_text, "请<b><c 6>绑定</c></b>手机");
        EXPECT_FALSE(open.face_verify_available);
        EXPECT_EQ(currentUser().login_update_last_guide_timestamp, c.timestamp);
        EXPECT_EQ(completions, 0) << "the guide goes on in the module's window";
        module->callback->OnFinish(0, 1);
        ASSERT_TRUE(pump([&] { return completions == 1; }));
        completions = 0;
    }
}

TEST_F(MobileLoginUpdateTest, RequiredUpdateNotDoneLogsThePlayerOutWithALoginFailure)
{
    answerGuide({{QStringLiteral("guide_type"), 1}});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pump([&] { return !module->opens.empty(); }));
    module->callback->OnFinish(3, 0);
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    EXPECT_EQ(game.callsOf(1)[0].arguments[0], "1");
    EXPECT_TRUE(logged("mobile login update finish, code=3, bind_status=0"));
    EXPECT_TRUE(logged("CallbackLoginFailed, code: 1"));
    User current;
    EXPECT_FALSE(GetCurrentUser(current));
    EXPECT_TRUE(game.callsOf(2).empty()) << "no onLogout";
    drainUiThread();
    EXPECT_EQ(completions, 0);
}

TEST_F(MobileLoginUpdateTest, MandatoryGuideEndsWithARefreshAndTheCompletionWhateverTheCode)
{
    control(QStringLiteral("tolv.user_mobile"),
            {{QStringLiteral("mobile_bind_status"), 1},
             {QStringLiteral("related_login_status"), 0},
             {QStringLiteral("mask_related_mobile"), QStringLiteral("139****0009")}});
    answerGuide({{QStringLiteral("guide_type"), 2}});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(pump([&] { return !module->opens.empty(); }));
    const int asked = callsTo(QStringLiteral("/info"));
    module->callback->OnFinish(3, 0);
    ASSERT_TRUE(pump([&] { return completions == 1; }));
    ASSERT_TRUE(pump([&] { return currentUser().mask_related_mobile == "139****0009"; }));
    EXPECT_EQ(callsTo(QStringLiteral("/info")), asked + 1);
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(MobileLoginUpdateTest, NewBoundNumberWithoutAStoredUserChangesTheCurrentUserOnly)
{
    ASSERT_TRUE(LoadStoredUser(user.id).id.empty());
    module->callback->OnBoundMobile("86-139****0003");
    EXPECT_EQ(currentUser().mask_related_mobile, "86-139****0003");
    EXPECT_TRUE(LoadStoredUser(user.id).id.empty());
}

} // namespace
