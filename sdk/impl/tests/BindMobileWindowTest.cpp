// The core's bind-mobile flow with the module's own window against the role's bind-mobile
// service: the window's result reaches the game and a success refreshes the user.
#include "ComplianceHarness.h"

#include "BrowserHostFake.h"
#include "bind_form.h"
#include "bind_mobile_flow.h"

namespace {

constexpr char kBindUser[] = "bind-user-1";

class BindMobileWindowTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        BrowserHostFake::Install();
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
    }
    void TearDown() override
    {
        formtest::Drain();
        SignedInTest::TearDown();
    }
    static BindForm *window() { return formtest::ShownWindow<BindForm>(); }
    int infoCalls()
    {
        int count = 0;
        for (const QJsonValue &call :
             control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray()) {
            if (call.toObject()[QStringLiteral("route")].toString().endsWith(
                    QLatin1String("/info")))
                ++count;
        }
        return count;
    }

    formtest::ScopedManualTimers timers;
};

TEST_F(BindMobileWindowTest, StatusWindowOverTheGameReportsItsResultAndRefreshesTheUser)
{
    control(QStringLiteral("tolv.bind_mobile"),
            {{QStringLiteral("user_id"), QString::fromLatin1(kBindUser)},
             {QStringLiteral("bound"), QStringLiteral("86-13800001001")},
             {QStringLiteral("need_reverify_bound_mobile"), 0}});
    control(QStringLiteral("tolv.user_mobile"),
            {{QStringLiteral("mask_related_mobile"), QStringLiteral("139****0002")}});
    const int asked = infoCalls();
    BindMobileImpl &flow = BindMobileImpl::GetInstance();
    flow.StartBind(Tolv::kSceneStatus, kBindUser, nullptr, nullptr, nullptr, nullptr);
    BindForm *form = nullptr;
    ASSERT_TRUE(pump([&] { return (form = window()) != nullptr; }));
    ASSERT_TRUE(pump([&] {
        return !form->GetPaintManager().FindControl(QStringLiteral("throbber"))->IsVisible();
    }));
    EXPECT_TRUE(gameWindow.isEnabled()) << "the parent-window option is 1 until the game sets it";

    // A second call leaves the open window in charge.
    flow.StartBind(Tolv::kSceneStatus, kBindUser, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(game.callsOf(13).size(), 1u);
    EXPECT_EQ(game.callsOf(13)[0].arguments, (std::vector<std::string>{"999", "0"}));
    EXPECT_EQ(window(), form);

    form->GetPaintManager().SendNotify(
        form->GetPaintManager().FindControl(QStringLiteral("closebtn")), QStringLiteral("click"));
    ASSERT_TRUE(pump([&] { return game.callsOf(13).size() == 2; }));
    EXPECT_EQ(game.callsOf(13)[1].arguments, (std::vector<std::string>{"0", "1"}));
    User current;
    ASSERT_TRUE(pump([&] { return infoCalls() == asked + 1; }));
    ASSERT_TRUE(pump(
        [&] { return GetCurrentUser(current) && current.mask_related_mobile == "139****0002"; }));
    EXPECT_FALSE(logged("ctrl missed"));
}

} // namespace
