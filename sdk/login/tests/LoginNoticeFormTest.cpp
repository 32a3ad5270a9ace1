// The login notice: clicks reported to a target window or closing the notice, the loading mask,
// and the core's notice of a failed sign-in over the game's window.
#include "RequestHarness.h"

#include "FormTestSupport.h"
#include "SaveShot.h"
#include "login_notice_form.h"
#include "posted_message.h"

#include <QWidget>

namespace {

using namespace Tolv_DuiLib;

// A target window that records the messages posted to it.
class Target : public tkit::MessageWindow
{
public:
    std::vector<std::pair<unsigned, std::uintptr_t>> messages;

protected:
    std::intptr_t HandleMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override
    {
        if (message == LoginNoticeForm::kOkMessage || message == LoginNoticeForm::kCloseMessage)
            messages.emplace_back(message, wparam);
        return MessageWindow::HandleMessage(message, wparam, lparam);
    }
};

class LoginNoticeFormTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        gameWindow.show();
    }

    // A notice kept by the test, as the mobile panel keeps its own.
    std::unique_ptr<LoginNoticeForm> open(WindowHandle target, bool closeOnClick)
    {
        auto notice = std::make_unique<LoginNoticeForm>();
        notice->SetNotice(target, 3, QStringLiteral("验证码已发送"), QStringLiteral("好的"));
        notice->SetCloseOnClick(closeOnClick);
        EXPECT_TRUE(notice->Create(gameWindow.Handle(), QStringLiteral("TOLV_PAY_NOTICE"), WS_OVERLAPPEDWINDOW, 0));
        notice->ShowWindow(true, true);
        return notice;
    }
    static CControlUI *find(BaseForm &form, const char *name)
    {
        return form.GetPaintManager().FindControl(QLatin1String(name));
    }
    static void click(BaseForm &form, const char *name)
    {
        TNotifyUI msg;
        msg.sType = QStringLiteral("click");
        msg.pSender = find(form, name);
        form.Notify(msg);
    }

    formtest::GameWindow gameWindow;
};

TEST_F(LoginNoticeFormTest, TheTextsComeFromTheCaller)
{
    auto notice = open(0, false);
    EXPECT_EQ(find(*notice, "msg")->GetText(), QStringLiteral("验证码已发送"));
    EXPECT_EQ(find(*notice, "ok")->GetText(), QStringLiteral("好的"));
    EXPECT_EQ(notice->GetWidget()->size(), QSize(340, 210));
    EXPECT_FALSE(find(*notice, "loadingmask")->IsVisible());
    notice->ShowLoadingMask(true);
    EXPECT_TRUE(find(*notice, "loadingmask")->IsVisible());
    notice->ShowLoadingMask(false);
    EXPECT_FALSE(find(*notice, "loadingmask")->IsVisible());
}

TEST_F(LoginNoticeFormTest, AClickIsPostedToTheTargetOrClosesTheNotice)
{
    struct Case
    {
        const char *name;
        bool target;
        bool closeOnClick;
        const char *control;
        unsigned message; // 0: none
        bool closes;
    } cases[] = {
        {"ok to target", true, false, "ok", LoginNoticeForm::kOkMessage, false},
        {"close to target", true, false, "close", LoginNoticeForm::kCloseMessage, false},
        {"message text", true, true, "msg", 0, false},
        {"ok without target", false, true, "ok", 0, true},
        {"close without target", false, true, "close", 0, true},
        {"ok to target and close", true, true, "ok", LoginNoticeForm::kOkMessage, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Target target;
        auto notice = open(c.target ? target.handle() : 0, c.closeOnClick);
        click(*notice, c.control);
        drainUiThread();
        if (c.message) {
            ASSERT_EQ(target.messages.size(), 1u);
            EXPECT_EQ(target.messages[0].first, c.message);
            EXPECT_EQ(target.messages[0].second, 3u); // the notice id
        } else {
            EXPECT_TRUE(target.messages.empty());
        }
        EXPECT_EQ(notice->GetHWND() == 0, c.closes);
        if (notice->GetHWND())
            notice->CloseForm(1);
        ASSERT_TRUE(pump([&] { return notice->GetHWND() == 0; }));
    }
}

// The shown kit window with that title, among the handles made so far.
LoginNoticeForm *ShownNotice()
{
    for (WindowHandle h = WindowHandle(1) << 32, end = h + 100000; h < end; ++h) {
        auto *form = dynamic_cast<LoginNoticeForm *>(CWindowWnd::FromHandle(h));
        if (form && form->GetWidget() && form->GetWidget()->isVisible()
            && form->GetWindowText() == QLatin1String("TOLV_LOGIN_NOTICE"))
            return form;
    }
    return nullptr;
}

TEST_F(LoginNoticeFormTest, AFailedSignInFromTheStoreShowsTheNoticeOverTheDisabledGame)
{
    struct Case
    {
        const char *name;
        const char *message;
        QString shown;
        const char *button;
    } cases[] = {
        {"with a message", "账号已冻结", QStringLiteral("账号已冻结"), "ok"},
        {"without a message", "", QStringLiteral("登录失败，请尝试切换网络，或稍候再试！"), "close"},
    };
    formtest::ScopedIntOption store("tolv_option_from_dask_store", 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = game.callsOf(1).size();
        core.CallbackLoginFailed(1302, c.message);
        LoginNoticeForm *notice = nullptr;
        ASSERT_TRUE(pump([&] { return (notice = ShownNotice()) && game.callsOf(1).size() > seen; }));
        EXPECT_EQ(game.callsOf(1)[seen].arguments[0], "1302");
        EXPECT_EQ(find(*notice, "msg")->GetText(), c.shown);
        EXPECT_EQ(find(*notice, "ok")->GetText(), QStringLiteral("确定"));
        EXPECT_FALSE(gameWindow.isEnabled());
        if (c.button == std::string("ok")) {
            EXPECT_TRUE(saveShot(notice->GetWidget(), QStringLiteral("LoginNoticeForm_store_failure")));
        }
        click(*notice, c.button);
        ASSERT_TRUE(pump([&] { return ShownNotice() == nullptr; }));
        EXPECT_TRUE(gameWindow.isEnabled());
    }
}

TEST_F(LoginNoticeFormTest, OutsideTheStoreAFailedSignInShowsNoNotice)
{
    const std::size_t seen = game.callsOf(1).size();
    core.CallbackLoginFailed(1302, "账号已冻结");
    ASSERT_TRUE(pump([&] { return game.callsOf(1).size() > seen; }));
    drainUiThread();
    EXPECT_EQ(ShownNotice(), nullptr);
}

TEST_F(LoginNoticeFormTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        auto notice = std::make_unique<LoginNoticeForm>();
        notice->SetNotice(0, 0, QStringLiteral("短信发送过于频繁，请稍后再试"), QStringLiteral("确定"));
        ASSERT_TRUE(notice->Create(gameWindow.Handle(), QStringLiteral("TOLV_LOGIN_NOTICE"), WS_OVERLAPPEDWINDOW, 0));
        notice->ShowWindow(true, true);
        notice->ShowLoadingMask(true);
        EXPECT_TRUE(saveShot(notice->GetWidget(), QStringLiteral("LoginNoticeForm_mask_%1").arg(zoom)));
        notice->CloseForm(1);
        ASSERT_TRUE(pump([&] { return notice->GetHWND() == 0; }));
    }
}

} // namespace
