// The real-name windows the core opens: the alert for other channels, the forced registration
// that a check-enter leads to, the review after a registration, the game's real-name query and
// the web verification replaced by a two-step one.
#include "AasDispatchHarness.h"

#include "BrowserHostFake.h"
#include "realname_alert_form.h"
#include "realname_guide_form.h"
#include "realname_register_form.h"
#include "realname_review_form.h"
#include "two_step_verify_form.h"
#include "webview_verify_form.h"

namespace {

// The first window of `Form` among the windows made so far, shown or not; null when none.
template<class Form>
Form *AnyWindow()
{
    // The scan starts at handle 1 << 32 = 4294967296 and tries 100000 consecutive values in
    // ascending order, so the first window is the one with the lowest handle. A window with a
    // handle outside that range would count as absent.
    constexpr Tolv_DuiLib::WindowHandle kFirst = Tolv_DuiLib::WindowHandle(1) << 32;
    for (Tolv_DuiLib::WindowHandle h = kFirst; h < kFirst + 100000; ++h) {
        // A handle without a window gives null, and dynamic_cast of null is null again, so gaps
        // are passed over just like windows of another type.
        if (auto *form = dynamic_cast<Form *>(Tolv_DuiLib::CWindowWnd::FromHandle(h)))
            return form;
    }
    return nullptr;
}

class RealnameDispatchTest : public AasDispatchHarness
{
protected:
    void SetUp() override
    {
        // The fake goes in before the harness set-up, so it is in place for whatever that set-up
        // and the test open. The fixture keeps only its address and does not delete it.
        host = &BrowserHostFake::Install();
        ASSERT_NO_FATAL_FAILURE(AasDispatchHarness::SetUp());
    }
    void TearDown() override
    {
        // TearDown also runs after a body that an assertion cut short, so a query still waiting
        // for its answer is cleared here, before the harness takes down its own state.
        core.SetRealnameQueryPending(false);
        AasDispatchHarness::TearDown();
    }

    BrowserHostFake *host = nullptr;
};

TEST_F(RealnameDispatchTest, AnotherChannelAlwaysGetsTheAlert)
{
    fromManagerThread([this] { reports.OnRealnameGuide(1, 1, nullptr); });
    drainUiThread();
    EXPECT_EQ(AnyWindow<RealnameAlertForm>(), nullptr) << "a prompt without text opens nothing";
    const struct
    {
        int useForms, forced;
    } cases[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "useForms " << c.useForms << ", forced " << c.forced);
        // A forced round ends in a sign-out, so each round has to put the user back before it
        // starts.
        SetCurrentUser(user); // the role's channel is not the maker's own
        // Slot calls pile up over the rounds, so each round compares with its own starting count.
        // With forced at 0, 1, 0, 1 the total grows by 0, 1, 0 and 1.
        const std::size_t logouts = game.callsOf(2).size();
        fromManagerThread([&] { reports.OnRealnameGuide(c.useForms, c.forced, "请实名"); });
        ASSERT_NO_FATAL_FAILURE(closeShown<RealnameAlertForm>());
        EXPECT_EQ(AnyWindow<RealnameRegisterForm>(), nullptr);
        EXPECT_EQ(AnyWindow<RealnameGuideForm>(), nullptr);
        EXPECT_EQ(game.callsOf(2).size(), logouts + (c.forced ? 1 : 0))
            << "a forced alert signs out when it goes";
    }

    SetCurrentUser(user);
    EXPECT_FALSE(facade->QueryUserRealnameStatus("请实名", true));
    // The query answers false and yet the alert is already open when it returns, before anything
    // is drained. The false goes with the empty slot 7 below: no report follows.
    EXPECT_NE(formtest::ShownWindow<RealnameAlertForm>(), nullptr);
    drainUiThread();
    EXPECT_TRUE(game.callsOf(7).empty());
    // The real-name windows outlive the release.
    ASSERT_NO_FATAL_FAILURE(closeShown<RealnameAlertForm>());
}

TEST_F(RealnameDispatchTest, TheOwnChannelsPromptWithFormsOpensTheGuideOrTheForcedRegistration)
{
    signInWithOwnAccount();
    fromManagerThread([this] { reports.OnRealnameGuide(1, 0, "请实名"); });
    ASSERT_NO_FATAL_FAILURE(closeShown<RealnameGuideForm>());
    EXPECT_EQ(AnyWindow<RealnameRegisterForm>(), nullptr);

    fromManagerThread([this] { reports.OnRealnameGuide(1, 1, "请实名"); });
    ASSERT_NO_FATAL_FAILURE(closeShown<RealnameRegisterForm>());
    EXPECT_EQ(AnyWindow<RealnameAlertForm>(), nullptr);
    // The whole sequence is compared, so a sign-out caused by the unforced guide window above
    // would show up here as an extra entry.
    EXPECT_EQ(slotsOf({2, 9}), (std::vector<int>{2, 9})) << "the forced one signs out";
}

TEST_F(RealnameDispatchTest, AnUnfinishedForcedRegistrationSignsOutThenTellsTheManager)
{
    signInWithOwnAccount();
    ASSERT_NO_FATAL_FAILURE(launchManager());
    // The reply must be set before the check-enter goes out. Code 405 is what leads to the
    // registration window here.
    answerCheckEnter({{QStringLiteral("code"), 405},
                      {QStringLiteral("rm"), QStringLiteral("00")},
                      {QStringLiteral("msg"), QStringLiteral("请先完成实名登记")}});
    facade->CheckEnterWithSn("sn-1", 3, user.id.c_str(), "player", 0, "text");
    ASSERT_NO_FATAL_FAILURE(closeShown<RealnameRegisterForm>());
    // Slot 12 is the last of the three expected calls, so waiting for it makes the order check
    // below see all of them.
    ASSERT_TRUE(pump([this] { return !game.callsOf(12).empty(); }));
    EXPECT_EQ(slotsOf({2, 9, 12}), (std::vector<int>{2, 9, 12}));
    EXPECT_EQ(game.callsOf(12).front().arguments, (std::vector<std::string>{"false", "2"}))
        << "the manager ends the check-enter it held for the registration";
}

TEST_F(RealnameDispatchTest, TheGamesQueryOpensTheRegistrationAndReportsItsEnd)
{
    signInWithOwnAccount();
    // True means that a report follows on slot 7. Closing the window with the registration
    // unfinished gives "2" there, while closing the guide page of a registered player gives "0".
    EXPECT_TRUE(facade->QueryUserRealnameStatus(nullptr, false));
    ASSERT_NO_FATAL_FAILURE(closeShown<RealnameRegisterForm>());
    ASSERT_TRUE(pump([this] { return !game.callsOf(7).empty(); }));
    EXPECT_EQ(game.callsOf(7).front().arguments, std::vector<std::string>{"2"});
}

TEST_F(RealnameDispatchTest, ARegisteredPlayersQueryOpensTheGuidePage)
{
    User registered = user;
    registered.login_channel = "orlimar";
    registered.realname_status = 1;
    SetCurrentUser(registered);
    EXPECT_TRUE(facade->QueryUserRealnameStatus("", false));
    EXPECT_TRUE(core.IsFormVisible());
    EXPECT_FALSE(facade->QueryUserRealnameStatus("", false)) << "one core window at a time";
    WebviewVerifyForm *page = AnyWindow<WebviewVerifyForm>();
    ASSERT_NE(page, nullptr);
    ASSERT_FALSE(host->navigations().empty());
    EXPECT_NE(host->navigations().back().find("realname/guide"), std::string::npos)
        << host->navigations().back();
    // The handle is copied before Close because the form may be gone once messages are pumped.
    // From here on the test asks by handle and leaves `page` alone.
    const Tolv_DuiLib::WindowHandle handle = page->GetHWND();
    page->Close(0);
    ASSERT_TRUE(pump([handle] { return Tolv_DuiLib::CWindowWnd::FromHandle(handle) == nullptr; }));
    ASSERT_TRUE(pump([this] { return !game.callsOf(7).empty(); }));
    EXPECT_EQ(game.callsOf(7).front().arguments, std::vector<std::string>{"0"});
    EXPECT_FALSE(core.IsFormVisible());
}

TEST_F(RealnameDispatchTest, ATwoStepTicketReplacesTheWebVerificationWindow)
{
    const std::u16string address
        = server.httpsUrl(QStringLiteral("/tolv/page/verify"), QStringLiteral("127.0.0.1"))
              .toStdU16String();
    ASSERT_TRUE(core.ShowWebVerify(address, ""));
    WebviewVerifyForm *verify = AnyWindow<WebviewVerifyForm>();
    ASSERT_NE(verify, nullptr);
    const Tolv_DuiLib::WindowHandle handle = verify->GetHWND();
    // The old window is gone when this call returns, without any pumping in between, so `verify`
    // must not be used after it; the saved handle stands in for it.
    ASSERT_TRUE(core.ShowWebVerify(address, "ticket-1"));
    EXPECT_EQ(Tolv_DuiLib::CWindowWnd::FromHandle(handle), nullptr);
    EXPECT_EQ(AnyWindow<WebviewVerifyForm>(), nullptr);
    EXPECT_NE(AnyWindow<TwoStepVerifyForm>(), nullptr);
}

// The game configuration not fetched yet, with the core's real-name windows.
class RealnameBeforeConfigTest : public RoleTest
{
};

TEST_F(RealnameBeforeConfigTest, OnlyARegistrationOutsideMainlandChinaOpensTheReview)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    SetCurrentUser(user);
    core.OnRealnameFormClosed(true, false, false);
    drainUiThread();
    EXPECT_EQ(formtest::ShownWindow<RealnameReviewForm>(), nullptr) << "region 86";

    // Only the third argument differs from the call above. That call is drained before the check
    // so a late window would be caught; here the review must be open as soon as the call returns.
    core.OnRealnameFormClosed(true, false, true);
    RealnameReviewForm *review = formtest::ShownWindow<RealnameReviewForm>();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->GetAddress(), RealnameReviewForm::DefaultAddress())
        << "without a configuration: the help page";
}

} // namespace
