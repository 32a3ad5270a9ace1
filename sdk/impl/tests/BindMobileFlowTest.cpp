// The core's bind-mobile flow with a recording module: the refusals of BindMobile, the open
// record, the result to the game and the refresh after a success, and the window's face
// verification.
#include "ComplianceHarness.h"

#include "BrowserHostFake.h"
#include "bind_mobile_flow.h"

namespace {

class BindMobileFlowTest : public ComplianceTest
{
protected:
    void SetUp() override
    {
        BrowserHostFake::Install();
        ASSERT_NO_FATAL_FAILURE(ComplianceTest::SetUp());
        // Made once the core runs, as the game's first BindMobile makes it.
        flow = &BindMobileImpl::GetInstance();
        module = moduleOf(flow);
        ASSERT_NE(module, nullptr);
    }

    // Slot 13's calls as (code, bind status).
    std::vector<std::vector<std::string>> reports() const
    {
        std::vector<std::vector<std::string>> calls;
        for (const SlotCall &call : game.callsOf(13))
            calls.push_back(call.arguments);
        return calls;
    }
    void bind(int type)
    {
        flow->StartBind(type, "sn-user", "chl-verify", "role-1", nullptr, "force-ticket");
    }

    BindMobileImpl *flow = nullptr;
    RecordingBindModule *module = nullptr;
};

using Reports = std::vector<std::vector<std::string>>;

TEST_F(BindMobileFlowTest, TypeOutsideOneToFourIsRefusedAndALaterCallOpensTheWindow)
{
    for (const int type : {5, 0, -1}) {
        SCOPED_TRACE(type);
        bind(type);
    }
    EXPECT_EQ(reports(), (Reports{{"999", "0"}, {"999", "0"}, {"999", "0"}}));
    EXPECT_TRUE(module->opens.empty());

    bind(2);
    EXPECT_EQ(module->game_id, kGameId);
    ASSERT_EQ(module->opens.size(), 1u);
    const ModuleOpen &open = module->opens[0];
    EXPECT_EQ(open.owner, gameWindow.Handle());
    EXPECT_EQ(open.scene, 2);
    EXPECT_EQ(open.user_id, "sn-user");
    EXPECT_EQ(open.chl_verify_str, "chl-verify");
    EXPECT_EQ(open.role_id, "role-1");
    EXPECT_EQ(open.host_id, "");
    EXPECT_EQ(open.forceupdate_ticket, "force-ticket");
    EXPECT_FALSE(open.ticket_given);
    EXPECT_EQ(open.login_channel, user.login_channel);
    EXPECT_EQ(open.app_channel, "channel");
    EXPECT_EQ(open.guide_type, 0);
    EXPECT_EQ(open.skip_delay, 15);
    EXPECT_EQ(open.guide_text, "");
    EXPECT_EQ(reports().size(), 3u) << "nothing reported before the window ends";
}

TEST_F(BindMobileFlowTest, CallsWhileTheWindowIsOpenAreRefusedAndItsResultStillArrives)
{
    bind(1);
    bind(3);
    bind(4);
    EXPECT_EQ(reports(), (Reports{{"999", "0"}, {"999", "0"}}));
    EXPECT_EQ(module->opens.size(), 1u);
    EXPECT_TRUE(logged("bindform is showing"));

    module->callback->OnFinish(1, 0);
    EXPECT_EQ(reports(), (Reports{{"999", "0"}, {"999", "0"}, {"1", "0"}}));
    EXPECT_TRUE(logged("bind mobile finish, code=1, bind_status=0"));
    bind(3);
    EXPECT_EQ(module->opens.size(), 2u) << "the next call opens a window again";
}

TEST_F(BindMobileFlowTest, WithoutASignedInUserTheGameHears2)
{
    ClearCurrentUser();
    bind(1);
    EXPECT_EQ(reports(), (Reports{{"2", "0"}}));
    EXPECT_TRUE(logged("not logged"));
    EXPECT_TRUE(module->opens.empty());
}

TEST_F(BindMobileFlowTest, SuccessIsReportedThenTheUsersMobileFieldsAreRefreshed)
{
    control(QStringLiteral("tolv.user_mobile"),
            {{QStringLiteral("mobile_bind_status"), 2},
             {QStringLiteral("related_login_status"), 1},
             {QStringLiteral("mask_related_mobile"), QStringLiteral("139****0002")}});
    const int asked = callsTo(QStringLiteral("/info"));

    bind(3);
    module->callback->OnFinish(0, 1);
    EXPECT_EQ(reports(), (Reports{{"0", "1"}}));
    User current;
    ASSERT_TRUE(pump([&] { return GetCurrentUser(current) && current.mobile_bind_status == 2; }));
    EXPECT_EQ(current.related_login_status, 1);
    EXPECT_EQ(current.mask_related_mobile, "139****0002");
    EXPECT_EQ(callsTo(QStringLiteral("/info")), asked + 1);

    // A window that ends otherwise refreshes nothing.
    bind(3);
    module->callback->OnFinish(3, 0);
    onNetThread([] {});
    drainUiThread();
    EXPECT_EQ(reports(), (Reports{{"0", "1"}, {"3", "0"}}));
    EXPECT_EQ(callsTo(QStringLiteral("/info")), asked + 1);
}

TEST_F(BindMobileFlowTest, FaceVerificationIsOfferedOnceTheGameEnablesItAndItsResultGoesBack)
{
    struct Answer
    {
        void *context = nullptr;
        std::vector<std::string> result;
    };
    static Answer answered;
    answered = Answer();
    const Tolv::TolvBindMobileCallback::FaceVerifyDone done
        = [](void *context, std::int32_t code, const char *message, const char *ticket) {
              answered = {context, {std::to_string(code), message, ticket}};
          };
    int context = 0;

    // The game's FaceDetectEnable lasts for the process: an earlier case may have given it.
    if (!FaceDetectImpl::GetInstance().IsEnabled()) {
        bind(3);
        EXPECT_FALSE(module->opens.back().face_verify_available);
        module->callback->StartFaceVerify(&context, "unbind_mobile", done);
        EXPECT_EQ(answered.context, &context);
        EXPECT_EQ(answered.result,
                  (std::vector<std::string>{"1", "face detect start failed", ""}));
        EXPECT_TRUE(logged("face detect start failed"));
        module->callback->OnFinish(1, 0);
    }

    FaceDetectImpl::GetInstance().Enable();
    bind(3);
    EXPECT_TRUE(module->opens.back().face_verify_available);
    answered = Answer();
    module->callback->StartFaceVerify(&context, "role_upgrade", done);
    EXPECT_EQ(answered.context, nullptr) << "the flow runs";
    BrowserHostFake::Install().sendNotification(
        apiOrigin(),
        {{QStringLiteral("methodId"), QStringLiteral("face_detect")},
         {QStringLiteral("body"),
          QJsonObject{{QStringLiteral("realname"), QStringLiteral("张三")},
                      {QStringLiteral("id_num"), QStringLiteral("110101199001011234")}}}});
    ASSERT_TRUE(pump([&] { return game.callsOf(26).size() == 1; }));
    FaceDetectImpl::GetInstance().DetectFinish(0, "ok", "face-ticket-1");
    ASSERT_TRUE(pump([&] { return answered.context != nullptr; }));
    EXPECT_EQ(answered.context, &context);
    EXPECT_EQ(answered.result, (std::vector<std::string>{"0", "ok", "face-ticket-1"}));
}

} // namespace
