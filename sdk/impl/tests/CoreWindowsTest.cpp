// The core's windows by role over the signed-in game, with the library's real windows against the
// account-and-payment role: the login window, the user centre and the web verification are kept
// in their slots, a logout and the release leave none of them open, a login window the player
// closes leaves no slot behind, the relogin of the user centre signs the same player in again,
// and a successful login opens the review page when the game configuration asks for it.
#include "SignedInFixture.h"

#include "BrowserHostFake.h"
#include "RecordingAasManager.h"
#include "login_form.h"
#include "request_builders.h"
#include "text_convert.h"
#include "usercenter_form.h"
#include "webview_form.h"
#include "webview_verify_form.h"

#include <string>

namespace {

using Tolv_DuiLib::CWindowWnd;

class CoreWindowsTest : public SignedInTest
{
protected:
    void SetUp() override
    {
        BrowserHostFake::Install(); // the verification window's web view
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        core.SetAasManager(&aas);
    }
    void TearDown() override
    {
        core.Release();
        core.SetAasManager(nullptr);
        ClearCurrentUser();
        formtest::Drain();
        SignedInTest::TearDown();
    }
    // The role's verification page, shown in the core's web-verification window.
    CWindowWnd *openVerification()
    {
        const std::u16string address
            = server.httpsUrl(QStringLiteral("/tolv/page/verify"), QStringLiteral("127.0.0.1"))
                  .toStdU16String();
        return core.ShowWebVerify(address, "") ? core.GetFormSlot(kWebviewVerifyForm) : nullptr;
    }
    // The login window that the user centre opens for nobody signed in, once it shows itself.
    LoginForm *openLoginWindow()
    {
        ClearCurrentUser();
        core.UserCenter(1, 0);
        LoginForm *login = nullptr;
        formtest::WaitFor([&] { return (login = formtest::ShownWindow<LoginForm>()) != nullptr; });
        return login;
    }
    static bool open(Tolv_DuiLib::WindowHandle handle) { return CWindowWnd::IsWindow(handle); }

    RecordingAasManager aas;
};

TEST_F(CoreWindowsTest, ALogoutLeavesNoneOfTheLoginUserCentreAndVerificationWindowsOpen)
{
    CWindowWnd *verify = openVerification();
    ASSERT_NE(dynamic_cast<WebviewVerifyForm *>(verify), nullptr);
    const Tolv_DuiLib::WindowHandle verifyHandle = verify->GetHWND();
    core.UserCenter(1, 0);
    UserCenterForm *centre = formtest::ShownWindow<UserCenterForm>();
    ASSERT_NE(centre, nullptr);
    EXPECT_EQ(core.GetFormSlot(kUserCenterForm), centre);
    const Tolv_DuiLib::WindowHandle centreHandle = centre->GetHWND();

    core.Logout(true);
    ASSERT_TRUE(pump([&] { return !open(verifyHandle) && !open(centreHandle); }));
    EXPECT_EQ(core.GetFormSlot(kUserCenterForm), centre) << "the objects stay";
    EXPECT_EQ(core.GetFormSlot(kWebviewVerifyForm), verify);
    EXPECT_FALSE(core.IsFormVisible());

    LoginForm *login = openLoginWindow();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(core.GetFormSlot(kLoginForm), login);
    core.Logout(true);
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    EXPECT_EQ(core.GetFormSlot(kLoginForm), nullptr) << "the window deleted itself";
    EXPECT_FALSE(core.IsFormVisible());
}

TEST_F(CoreWindowsTest, TheReleaseLeavesNoneOfThemOpenAndEmptiesTheirSlots)
{
    CWindowWnd *verify = openVerification();
    ASSERT_NE(verify, nullptr);
    const Tolv_DuiLib::WindowHandle verifyHandle = verify->GetHWND();
    LoginForm *login = openLoginWindow();
    ASSERT_NE(login, nullptr);
    const Tolv_DuiLib::WindowHandle loginHandle = login->GetHWND();

    core.Release();
    EXPECT_FALSE(open(verifyHandle));
    EXPECT_FALSE(open(loginHandle));
    EXPECT_EQ(core.GetFormSlot(kWebviewVerifyForm), nullptr);
    EXPECT_EQ(core.GetFormSlot(kLoginForm), nullptr);
    EXPECT_EQ(LoginForm::Current(), nullptr);
}

TEST_F(CoreWindowsTest, ALoginWindowThePlayerClosedLeavesNoSlotBehind)
{
    LoginForm *login = openLoginWindow();
    ASSERT_NE(login, nullptr);
    login->CloseForm(1);
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    EXPECT_EQ(core.GetFormSlot(kLoginForm), nullptr) << "a slot on the deleted window would dangle";

    // Neither a logout nor the release touches the deleted window.
    core.Logout(true);
    drainUiThread();
    core.Release();
    EXPECT_EQ(core.GetFormSlot(kLoginForm), nullptr);
}

TEST_F(CoreWindowsTest, TheReloginOfTheUserCentreSignsTheSamePlayerInAgain)
{
    core.ReloginCurrentUser(true, 0);
    ASSERT_EQ(game.callsOf(2).size(), 1u);
    EXPECT_EQ(game.callsOf(2)[0].arguments[0], user.id) << "the logout comes first";
    LoginForm *login = LoginForm::Current();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(core.GetFormSlot(kLoginForm), login);
    EXPECT_TRUE(core.IsFormVisible());

    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    const SlotCall signedIn = game.callsOf(1).front();
    EXPECT_EQ(signedIn.arguments[0], "0");
    EXPECT_EQ(signedIn.arguments[1], user.id);
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.id, user.id);
}

TEST_F(CoreWindowsTest, TheReloginNeedsASignedInUserWithItsIdAndToken)
{
    User tokenless = user;
    tokenless.token.clear();
    const struct
    {
        const char *name;
        bool signedIn;
        User current;
        const char *line;
    } rows[] = {
        {"nobody signed in", false, {}, "no login"},
        {"no token", true, tokenless, "no user info"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ClearCurrentUser();
        if (row.signedIn)
            SetCurrentUser(row.current);
        clearLoggedLines();
        core.ReloginCurrentUser(true, 0);
        EXPECT_TRUE(logged(row.line));
        EXPECT_TRUE(game.callsOf(2).empty()) << "no logout";
        EXPECT_EQ(LoginForm::Current(), nullptr);
        EXPECT_FALSE(core.IsFormVisible());
    }
}

TEST_F(CoreWindowsTest, ALoginOpensNoReviewPageWhileTheConfigurationTurnsItOff)
{
    ASSERT_NE(gameConfig.cv_review_status, 0);
    LoginCallbackParams success;
    success.user = user;
    core.DeliverLoginResult(success);
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    drainUiThread();
    EXPECT_EQ(formtest::ShownWindow<WebviewForm>(), nullptr);
}

// The game configuration with the review page turned on.
class ReviewPageTest : public CoreWindowsTest
{
protected:
    QJsonObject gameConfigMembers() const override
    {
        return {{QStringLiteral("cv_review_status"), 0}};
    }
    // Delivers a login result; true once the game heard it.
    bool deliver(int code)
    {
        const std::size_t before = game.callsOf(1).size();
        LoginCallbackParams result;
        result.code = code;
        if (code == 0)
            result.user = user;
        core.DeliverLoginResult(result);
        const bool heard = pump([&] { return game.callsOf(1).size() > before; });
        drainUiThread();
        return heard;
    }
};

TEST_F(ReviewPageTest, EachSuccessfulLoginReplacesTheReviewPageAndAFailureOpensNone)
{
    ASSERT_TRUE(deliver(25));
    EXPECT_EQ(formtest::ShownWindow<WebviewForm>(), nullptr);

    ASSERT_TRUE(deliver(0));
    WebviewForm *first = formtest::ShownWindow<WebviewForm>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WStringToUtf8(first->GetUrl()), WStringToUtf8(RequestOtherReview()));
    EXPECT_NE(WStringToUtf8(first->GetUrl()).find("api/other/review?cv="), std::string::npos);
    EXPECT_EQ(first->GetParentHandle(), gameWindow.Handle());
    EXPECT_FALSE(first->GetStyle() & Tolv_DuiLib::WS_CHILD) << "overlapped";
    const Tolv_DuiLib::WindowHandle firstHandle = first->GetHWND();

    ASSERT_TRUE(deliver(0));
    EXPECT_FALSE(open(firstHandle)) << "the earlier page is gone";
    WebviewForm *second = formtest::ShownWindow<WebviewForm>();
    ASSERT_NE(second, nullptr);

    // Its web view goes with its window, before the process ends.
    const Tolv_DuiLib::WindowHandle secondHandle = second->GetHWND();
    second->CloseForm(0);
    ASSERT_TRUE(pump([&] { return !open(secondHandle); }));
}

// A game that releases the library and exits with the review page open: the release takes the
// page, so no web page is left when the process ends.
TEST_F(ReviewPageTest, TheReleaseClosesTheReviewPage)
{
    ASSERT_TRUE(deliver(0));
    WebviewForm *page = formtest::ShownWindow<WebviewForm>();
    ASSERT_NE(page, nullptr);
    const Tolv_DuiLib::WindowHandle handle = page->GetHWND();

    core.Release();
    EXPECT_FALSE(open(handle));
    formtest::Drain();
    EXPECT_EQ(formtest::ShownWindow<WebviewForm>(), nullptr);
}

} // namespace
