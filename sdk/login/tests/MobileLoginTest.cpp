// The mobile panel of the login window against the account-and-payment role, with the window
// opened as the core opens it: code requests with consent and their countdown, the up-SMS alert,
// the sign-ins and their results (prompts, verification, password, recycled numbers, related
// accounts, welcome text), the remember rule and the number's composition.
#include "LoginWindowFixture.h"
#include "RequestHarness.h"

#include "FakeClock.h"
#include "FormTestSupport.h"
#include "SaveShot.h"
#include "controls.h"
#include "edit.h"
#include "login_form.h"
#include "login_notice_form.h"
#include "mobile_login_ui.h"
#include "notice_wnd.h"
#include "related_account_pages.h"
#include "paint_manager.h"
#include "tolv_data_storage.h"

#include <QApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QFile>

namespace {

using namespace Tolv_DuiLib;

const QString kGetSmsRoute = QStringLiteral("api/users/login/mobile/get_sms");
const QString kFinishRoute = QStringLiteral("api/users/login/mobile/finish");
const QString kVerifySmsRoute = QStringLiteral("api/users/login/mobile/verify_sms");
constexpr char kFrozenMobile[] = "13800001004";
constexpr char kLockedMobile[] = "13800001003";
constexpr char kSmsOnlyMobile[] = "13800001005";
constexpr char kUnknownMobile[] = "13912345678";

// The first visible notice window made after `after` (the login window's alerts). Handles are
// given in order, so the alerts of a window follow its own handle.
CNoticeWnd *VisibleNotice(WindowHandle after)
{
    constexpr WindowHandle kSpan = 1000;
    for (WindowHandle handle = after + 1; handle < after + kSpan; ++handle) {
        auto *notice = dynamic_cast<CNoticeWnd *>(CWindowWnd::FromHandle(handle));
        if (notice && notice->GetWidget() && notice->GetWidget()->isVisible())
            return notice;
    }
    return nullptr;
}

class MobileLoginTest : public LoginWindowTest
{
protected:
    // The login window shown on its mobile tab with the agreement ticked.
    CMobileLoginUI *openMobile()
    {
        core.ShowLoginWindow(false, 0, false);
        form = LoginForm::Current();
        EXPECT_TRUE(form);
        if (!form)
            return nullptr;
        EXPECT_TRUE(pump([&] { return form->GetWidget() && form->GetWidget()->isVisible(); }));
        form->SelectMobileTab();
        find<COptionUI>("agreeuserpolicy")->Selected(true, false);
        panel = form->MobilePanel();
        EXPECT_TRUE(panel && panel->IsInitialized());
        return panel;
    }
    // A remembered mobile account (id, shown as "138****<id>") stored before the window opens on
    // its mobile tab with that account in the number edit.
    CMobileLoginUI *openMobileShowingRemembered(const std::string &id)
    {
        User remembered;
        remembered.id = id;
        remembered.client_username = "138****" + id;
        remembered.user_typed_username = kPlayerMobile;
        remembered.user_login_method = 7;
        EXPECT_TRUE(SaveRecentUser(remembered, false));
        if (!openMobile())
            return nullptr;
        panel->SetUserName(QString::fromStdString(remembered.client_username));
        panel->SetUserData(QString::fromStdString(id));
        return panel;
    }
    template<class T = CControlUI>
    T *find(const char *name)
    {
        return dynamic_cast<T *>(form->GetPaintManager().FindControl(QLatin1String(name)));
    }
    void click(const char *name) { ASSERT_TRUE(find<CButtonUI>(name)->Activate()) << name; }
    void type(const char *edit, const QString &text) { find<CEditUI>(edit)->SetText(text); }
    // Answers the login window's alert; its message.
    QString answerNotice(bool confirm)
    {
        CNoticeWnd *notice = nullptr;
        const WindowHandle after = form->GetHWND();
        EXPECT_TRUE(pump([&] { return (notice = VisibleNotice(after)) != nullptr; }));
        if (!notice)
            return {};
        CPaintManagerUI &pm = notice->GetPaintManager();
        const QString message = pm.FindControl(QStringLiteral("msg"))->GetText();
        static_cast<CButtonUI *>(pm.FindControl(confirm ? QStringLiteral("ok") : QStringLiteral("cancel")))
            ->Activate();
        pump([&] { return VisibleNotice(after) == nullptr; });
        return message;
    }
    // Requests a code for the typed number (no consent prompt for a registered number) and
    // waits until the role sent it.
    std::string requestCode(const std::string &mobile)
    {
        type("mobileedit", QString::fromStdString(mobile));
        click("sendsms");
        EXPECT_TRUE(pump([&] { return find("sendsms")->GetText().startsWith(QStringLiteral("已发送")); }));
        return smsCode(mobile);
    }
    // Signs in on page 0 with the number and the code it was sent.
    void smsSignIn(const std::string &mobile)
    {
        const std::string code = requestCode(mobile);
        type("vcodeedit", QString::fromStdString(code));
        click("mobileloginbtn");
    }
    // Signs the player's number in, picks the long-inactive related account and confirms the
    // notice; returns its text once the e-mail verification page of the relation shows.
    QString reachTheInactiveRelationsVerification()
    {
        setMobile(kPlayerMobile, {{QStringLiteral("inactive_relation"), true}});
        EXPECT_TRUE(openMobile());
        smsSignIn(kPlayerMobile);
        EXPECT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageRelatedAccount; }));
        auto *page = dynamic_cast<CRelatedAccountPage *>(find("related_account_page"));
        if (!page)
            return {};
        panel->FinishWithTicket(page->Data().ticket, "r-1001", true, 1, false);
        const QString notice = answerNotice(true);
        EXPECT_TRUE(
            pump([&] { return form->CurrentPage() == LoginForm::kPageRelatedVerifyEmail; }));
        return notice;
    }
    void passwordSignIn(const std::string &mobile, const QString &password)
    {
        type("mobileedit", QString::fromStdString(mobile));
        click("vcodepwdswitch");
        type("mobilepwd", password);
        click("mobileloginbtn");
    }
    void setMobile(const std::string &mobile, QJsonObject settings)
    {
        settings.insert(QStringLiteral("mobile"), QString::fromStdString(mobile));
        control(QStringLiteral("tolv.mobile"), settings);
    }
    // Restarts the core after a change of the game configuration, which it reads at start.
    void restartWithConfig(const QJsonObject &members)
    {
        control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                                {QStringLiteral("value"), members},
                                                {QStringLiteral("merge"), true}});
        core.Release();
        ASSERT_TRUE(init(0));
        const std::uintptr_t window = gameWindow.Handle();
        core.SetOption("tolv_option_parent_hwnd", &window);
        onNetThread([&] {
            GameConfig config;
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        });
    }

    formtest::GameWindow gameWindow;
    LoginForm *form = nullptr;
    CMobileLoginUI *panel = nullptr;
};

TEST_F(MobileLoginTest, APressOnTheCaptionClosesTheOpenLists)
{
    ASSERT_TRUE(openMobile());
    panel->SetCountryCodeEnabled(true);
    panel->SetCountryCodes({{86, "中国大陆"}, {852, "中国香港"}});
    panel->ShowCountryList(true);
    find("pelvlist")->SetVisible(true);
    ASSERT_TRUE(find("countrycodelist")->IsVisible());
    form->HandleMessage(WM_NCLBUTTONDOWN, 0, 0);
    EXPECT_FALSE(find("countrycodelist")->IsVisible());
    EXPECT_FALSE(find("pelvlist")->IsVisible());
    EXPECT_TRUE(find("mobileedit")->IsVisible());
}

TEST_F(MobileLoginTest, ACodeRequestAsksConsentForANewAccountAndThenCountsDown)
{
    struct Case
    {
        const char *name;
        const char *mobile;
        bool prompted;
        bool agree;
        bool sent;
    } cases[] = {
        {"registered, agreement ticked", kPlayerMobile, false, true, true},
        {"unregistered, agreed", kUnknownMobile, true, true, true},
        {"unregistered, refused", kUnknownMobile, true, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(openMobile());
        const int before = callsTo(kGetSmsRoute);
        type("mobileedit", QString::fromLatin1(c.mobile));
        click("sendsms");
        EXPECT_FALSE(find("sendsms")->IsEnabled());
        if (c.prompted) {
            const QString message = answerNotice(c.agree);
            EXPECT_TRUE(message.contains(QStringLiteral("您正在创建一个新手机账号"))) << message.toStdString();
        }
        if (c.sent) {
            ASSERT_TRUE(pump([&] { return find("sendsms")->GetText() == QStringLiteral("已发送（60）"); }));
            EXPECT_FALSE(find("sendsms")->IsEnabled());
            EXPECT_FALSE(smsCode(c.mobile).empty());
        } else {
            ASSERT_TRUE(pump([&] { return find("sendsms")->IsEnabled(); }));
            EXPECT_EQ(find("sendsms")->GetText(), QStringLiteral("获取验证码"));
        }
        EXPECT_EQ(callsTo(kGetSmsRoute), before + (c.sent ? 1 : 0));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(MobileLoginTest, TheCountdownTicksEachSecondAndFreesTheButtonAtZero)
{
    formtest::ScopedManualTimers timers;
    ASSERT_TRUE(openMobile());
    requestCode(kPlayerMobile);
    timers.Advance(1000);
    EXPECT_EQ(find("sendsms")->GetText(), QStringLiteral("已发送（59）"));
    timers.Advance(59000);
    EXPECT_EQ(find("sendsms")->GetText(), QStringLiteral("发送验证码"));
    EXPECT_TRUE(find("sendsms")->IsEnabled());
}

TEST_F(MobileLoginTest, ANewPanelResumesTheCountdownOnlyWhenTheGameLimitsCodes)
{
    FakeClock clock(1000, QDateTime::currentMSecsSinceEpoch() * 1000);
    auto reopen = [&] {
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        ASSERT_TRUE(openMobile());
    };
    ASSERT_TRUE(openMobile());
    requestCode(kPlayerMobile);
    clock.advanceMilliseconds(20000);
    ASSERT_NO_FATAL_FAILURE(reopen());
    EXPECT_EQ(find("sendsms")->GetText(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(find("sendsms")->IsEnabled());

    form->CloseForm(1);
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(restartWithConfig({{QStringLiteral("limit_device_send_sms_enabled"), true}}));
    ASSERT_TRUE(openMobile());
    EXPECT_EQ(find("sendsms")->GetText(), QStringLiteral("已发送（40）"));
    EXPECT_FALSE(find("sendsms")->IsEnabled());
}

TEST_F(MobileLoginTest, AnUpSmsWithACodeAsksForTheTypedCodeWithoutUpValues)
{
    setMobile(kPlayerMobile, {{QStringLiteral("up_sms"), QJsonObject{{QStringLiteral("need_code"), true}}},
                              {QStringLiteral("related"), false}});
    ASSERT_TRUE(openMobile());
    type("mobileedit", QString::fromLatin1(kPlayerMobile));
    click("sendsms");
    ASSERT_TRUE(pump([&] { return panel->GetAlertWindow() != nullptr; }));
    CPaintManagerUI &alert = panel->GetAlertWindow()->GetPaintManager();
    EXPECT_TRUE(alert.FindControl(QStringLiteral("msg"))->GetText().startsWith(
        QStringLiteral("免费验证码短信已用完，请用手机编辑短信ZG")));
    EXPECT_EQ(alert.FindControl(QStringLiteral("ok"))->GetText(), QStringLiteral("确定"));
    EXPECT_TRUE(find("sendsms")->IsEnabled());
    static_cast<CButtonUI *>(alert.FindControl(QStringLiteral("ok")))->Activate();
    ASSERT_TRUE(pump([&] { return panel->GetAlertWindow() == nullptr; }));
    EXPECT_FALSE(find("formmask")->IsVisible());

    type("vcodeedit", QStringLiteral("123456"));
    click("mobileloginbtn");
    ASSERT_TRUE(pump([&] { return callsTo(kVerifySmsRoute) == 1; }));
    const QJsonObject sent = lastParamsOf(kVerifySmsRoute);
    EXPECT_EQ(sent[QStringLiteral("smscode")].toString(), QStringLiteral("123456"));
    EXPECT_EQ(sent[QStringLiteral("up_content")].toString(), QString());
}

TEST_F(MobileLoginTest, UpSmsTipsAreShownLiterallyAndTheSentButtonSignsInWithoutACode)
{
    const QString tips = QStringLiteral("%n%s%d 编辑{}发送到{}，{}");
    setMobile(kPlayerMobile, {{QStringLiteral("up_sms"), QJsonObject{{QStringLiteral("need_code"), false},
                                                                     {QStringLiteral("tips"), tips}}},
                              {QStringLiteral("related"), false}});
    ASSERT_TRUE(openMobile());
    type("mobileedit", QString::fromLatin1(kPlayerMobile));
    click("sendsms");
    ASSERT_TRUE(pump([&] { return panel->GetAlertWindow() != nullptr; }));
    const QString content = QString::fromStdString(panel->GetModel().UpContent());
    CPaintManagerUI &alert = panel->GetAlertWindow()->GetPaintManager();
    EXPECT_EQ(alert.FindControl(QStringLiteral("msg"))->GetText(),
              QStringLiteral("%n%s%d 编辑") + content + QStringLiteral("发送到10690000，{}"));
    EXPECT_EQ(alert.FindControl(QStringLiteral("ok"))->GetText(), QStringLiteral("已发送"));

    static_cast<CButtonUI *>(alert.FindControl(QStringLiteral("ok")))->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], "1001");
    EXPECT_EQ(finished[3], "2");
    EXPECT_EQ(lastParamsOf(kVerifySmsRoute)[QStringLiteral("up_content")].toString(), content);
}

TEST_F(MobileLoginTest, FillingTipsNeverTreatsTheServerTextAsAFormat)
{
    struct Case
    {
        QString tips;
        QString filled;
    } cases[] = {
        {QStringLiteral("发送{}到{}"), QStringLiteral("发送C到N")},
        {QStringLiteral("%s%n{}%d{}{}"), QStringLiteral("%s%nC%dN{}")},
        {QStringLiteral("无占位"), QStringLiteral("无占位")},
        {QStringLiteral("{}"), QStringLiteral("C")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CMobileLoginUI::FillSmsUpTips(c.tips, QStringLiteral("C"), QStringLiteral("N")), c.filled)
            << c.tips.toStdString();
    // The fixed texts take the content and the number as they are, even with "%s" in them.
    const CMobileLoginUI::Texts up = CMobileLoginUI::GetSmsUpTexts(QStringLiteral("%s%n"), QStringLiteral("106"));
    EXPECT_TRUE(up.message.startsWith(QStringLiteral("免费验证码短信已用完，请用手机编辑短信%s%n到106，即可获取验证码。")))
        << up.message.toStdString();
    const CMobileLoginUI::Texts sent = CMobileLoginUI::GetNewSmsUpTexts(QStringLiteral("{}"), QStringLiteral("%d"));
    EXPECT_TRUE(sent.message.startsWith(QStringLiteral("免费验证码短信已用完，请编辑短信{}发送到%d，")));
    EXPECT_EQ(sent.confirm, QStringLiteral("已发送"));
}

TEST_F(MobileLoginTest, FrozenAndLockedNumbersGetTheirPrompts)
{
    struct Case
    {
        const char *mobile;
        QString message;
    } cases[] = {
        {kFrozenMobile, QStringLiteral("你的手机13800001004因长时间没有通过短信验证码登录，已被冻结，请先解冻。")},
        {kLockedMobile, QStringLiteral("你的手机13800001003已被锁定，请先解锁。")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mobile);
        setMobile(c.mobile, {{QStringLiteral("related"), false}});
        ASSERT_TRUE(openMobile());
        const std::size_t seen = game.callsOf(1).size();
        smsSignIn(c.mobile);
        EXPECT_TRUE(answerNotice(false).contains(c.message));
        drainUiThread();
        EXPECT_EQ(game.callsOf(1).size(), seen);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(MobileLoginTest, APasswordOnlyRefusedForSmsMakesTheVerificationMandatory)
{
    ASSERT_TRUE(openMobile());
    passwordSignIn(kSmsOnlyMobile, QStringLiteral("dave-pass"));
    ASSERT_TRUE(pump([&] { return panel->GetCurrentPage() == CMobileLoginUI::kPageSmsVerify; }));
    EXPECT_FALSE(find("mobileskip")->IsVisible());
    EXPECT_EQ(find("mobileloginmsg2")->GetText(), QStringLiteral("该账号仅支持短信验证码登录"));
    EXPECT_EQ(find("verifyvcodehint")->GetText(), QStringLiteral("请验证手机号 13800001005，确保账号正常使用。"));
}

TEST_F(MobileLoginTest, NeedSmsOffersVerificationWithSkipAndSkipCompletes)
{
    setMobile(kPlayerMobile, {{QStringLiteral("verify_status"), QJsonObject{{QStringLiteral("need_sms"), 1}}}});
    ASSERT_TRUE(openMobile());
    passwordSignIn(kPlayerMobile, QString::fromLatin1(kPlayerPassword));
    ASSERT_TRUE(pump([&] { return panel->GetCurrentPage() == CMobileLoginUI::kPageSmsVerify; }));
    EXPECT_TRUE(find("mobileskip")->IsVisible());
    click("mobileskip");
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[1], "1001");
    EXPECT_EQ(LoadPreviousLoginMethod(), 7);
}

TEST_F(MobileLoginTest, AForcedPasswordIsSetOnPageTwoBeforeTheSignInCompletes)
{
    setMobile(kPlayerMobile, {{QStringLiteral("force_pwd"), true}, {QStringLiteral("related"), false}});
    ASSERT_TRUE(openMobile());
    smsSignIn(kPlayerMobile);
    ASSERT_TRUE(pump([&] { return panel->GetCurrentPage() == CMobileLoginUI::kPageSetPassword; }));
    type("mobilepwd2", QStringLiteral("new-pass-1"));
    click("mobileloginbtn3");
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(lastParamsOf(QStringLiteral("api/users/login/mobile/set_pwd"))[QStringLiteral("password")].toString(),
              QStringLiteral("new-pass-1"));
}

TEST_F(MobileLoginTest, ARecycledNumbersNewOwnerRegistersFromPageThreeWithoutFurtherReminders)
{
    const QString gmUrl = QStringLiteral("https://localhost/客服?q=帮助");
    setMobile(kPlayerMobile, {{QStringLiteral("recycled"), QStringLiteral("new_owner")},
                              {QStringLiteral("gm_url"), gmUrl},
                              {QStringLiteral("related"), false}});
    ASSERT_TRUE(openMobile());
    smsSignIn(kPlayerMobile);
    ASSERT_TRUE(pump([&] { return panel->GetCurrentPage() == CMobileLoginUI::kPageNewOwner; }));
    EXPECT_EQ(CMobileLoginUI::GetScene(), "mobile_conflict_new_owner");
    EXPECT_TRUE(find("backbtn")->IsVisible());
    find<COptionUI>("not_remind_again_opt")->Selected(true, false);
    click("register_and_login_btn");
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    const QJsonObject sent = lastParamsOf(kFinishRoute);
    EXPECT_EQ(sent[QStringLiteral("is_from_confirm_page")].toString(), QStringLiteral("1"));
    EXPECT_EQ(sent[QStringLiteral("no_reuse_remind")].toString(), QStringLiteral("1"));
}

TEST_F(MobileLoginTest, TheOldOwnersPageOpensTheCustomerServiceAddressIntact)
{
    const QString opened = path("opened.txt");
    const QString opener = writeFile(
        "bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$ZG_OPENED_FILE\"\n");
    ASSERT_TRUE(QFile::setPermissions(opener, QFile::ReadOwner | QFile::ExeOwner));
    ::setenv("ZG_OPENED_FILE", opened.toLocal8Bit().constData(), 1);
    ::setenv("PATH", (path("bin") + ":" + qgetenv("PATH")).toLocal8Bit().constData(), 1);
    const QString gmUrl = QStringLiteral("https://localhost/客服?q=帮助");
    setMobile(kPlayerMobile, {{QStringLiteral("recycled"), QStringLiteral("old_owner")},
                              {QStringLiteral("gm_url"), gmUrl},
                              {QStringLiteral("account_help_url"), QStringLiteral("https://localhost/找回")}});
    ASSERT_TRUE(openMobile());
    passwordSignIn(kPlayerMobile, QString::fromLatin1(kPlayerPassword));
    ASSERT_TRUE(pump([&] { return panel->GetCurrentPage() == CMobileLoginUI::kPageOldOwner; }));
    click("cannot_repair_customer_btn");
    QFile file(opened);
    ASSERT_TRUE(pump([&] { return file.exists() && file.size() > 0; }));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).trimmed(), gmUrl);
}

TEST_F(MobileLoginTest, RelatedAccountsGoToPageEightAndFinishWithTheChosenRelation)
{
    ASSERT_TRUE(openMobile());
    smsSignIn(kPlayerMobile);
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageRelatedAccount; }));
    EXPECT_EQ(callsTo(kFinishRoute), 0);
    auto *page = dynamic_cast<CRelatedAccountPage *>(find("related_account_page"));
    ASSERT_TRUE(page);
    const MobileLoginVerifySmsResponse &data = page->Data();
    ASSERT_EQ(data.related_emails.size(), 1u);
    panel->FinishWithTicket(data.ticket, data.related_emails[0].relation_id, true, 1, false);
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(lastParamsOf(kFinishRoute)[QStringLiteral("relation_id")].toString(), QStringLiteral("r-1001"));
}

TEST_F(MobileLoginTest, ALongInactiveRelationIsVerifiedThenReleasedBeforeTheSignInCompletes)
{
    EXPECT_TRUE(reachTheInactiveRelationsVerification().contains(
        QStringLiteral("由于该手机号长久未在游戏内活跃")));
    ASSERT_EQ(form->CurrentPage(), LoginForm::kPageRelatedVerifyEmail);

    // The verifying sign-in of the related account, on the core's device.
    onNetThread([&] {
        std::string error;
        ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
    });
    ASSERT_NO_FATAL_FAILURE(signInBySms());
    form->FinishLogin(1, 0, user, LoginForm::kModeAccount);
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/release_risk")), 1);
}

// The verifying e-mail sign-in of page 9 that waits on page 5 for the platform: the player's
// choice releases the locked number first, then the verification tip shows and the sign-in
// reaches the game with the chosen platform.
TEST_F(MobileLoginTest, APlatformChosenWhileVerifyingARelationReleasesTheNumberBeforeCompleting)
{
    formtest::ScopedManualTimers timers;
    const QJsonObject account{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("账号登录")}};
    const QJsonObject mobile{{QStringLiteral("type"), 7}, {QStringLiteral("name"), QStringLiteral("手机登录")}};
    control(QStringLiteral("tolv.login_methods"),
            {{QStringLiteral("value"),
              QJsonObject{{QStringLiteral("expire_time"), 3600},
                          {QStringLiteral("entrance"), QJsonArray{QJsonArray{account}, QJsonArray{mobile}}},
                          {QStringLiteral("config"),
                           QJsonObject{{QStringLiteral("1"), QJsonObject{{QStringLiteral("select_platforms"), QJsonArray{1, 2}}}},
                                       {QStringLiteral("7"), QJsonObject{{QStringLiteral("register"), true},
                                                                         {QStringLiteral("mobile_related_login"), true}}}}},
                          {QStringLiteral("select_platform"), true},
                          {QStringLiteral("list_scheme"), 1}}}});
    ClearLoginMethodsCache();
    reachTheInactiveRelationsVerification();
    ASSERT_EQ(form->CurrentPage(), LoginForm::kPageRelatedVerifyEmail);

    type("verify_email_pelv_edit", QString::fromLatin1(kPlayerName));
    type("verify_email_pwd_edit", QString::fromLatin1(kPlayerPassword));
    click("verify_email_login_btn");
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageSelectPlatform; }));
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/release_risk")), 0);

    click("platform_selection_btn_ios");
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[4], "ios");
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/release_risk")), 1);
    const QString tip = QStringLiteral("TOLV_ACCOUNT_VERIFY_SUCCESS");
    const auto shown = [&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == tip)
                return true;
        }
        return false;
    };
    EXPECT_TRUE(shown());
    timers.Advance(3000);
    EXPECT_TRUE(pump([&] { return !shown(); }));
}

TEST_F(MobileLoginTest, AFailedReleaseLeavesTheVerificationWithItsMessageOnTheMobilePage)
{
    reachTheInactiveRelationsVerification();
    ASSERT_EQ(form->CurrentPage(), LoginForm::kPageRelatedVerifyEmail);
    User stale;
    stale.id = "1001";
    stale.token = "tk-unknown";
    form->FinishLogin(1, 0, stale, LoginForm::kModeAccount);
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageAccount; }));
    EXPECT_EQ(find("mobileloginmsg")->GetText(), QStringLiteral("登录已过期，请重新登录"));
    EXPECT_EQ(panel->GetCurrentPage(), CMobileLoginUI::kPageInput);
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(MobileLoginTest, AWelcomeTextDelaysTheCompletionByOneSecond)
{
    formtest::ScopedManualTimers timers;
    setMobile(kPlayerMobile, {{QStringLiteral("welcome_extra_msg"), QStringLiteral("欢迎回来")},
                              {QStringLiteral("related"), false}});
    ASSERT_TRUE(openMobile());
    smsSignIn(kPlayerMobile);
    ASSERT_TRUE(pump([&] { return find("toastwrapper")->IsVisible(); }));
    drainUiThread();
    EXPECT_TRUE(game.callsOf(1).empty());
    timers.Advance(999);
    drainUiThread();
    EXPECT_TRUE(game.callsOf(1).empty());
    timers.Advance(1);
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
}

TEST_F(MobileLoginTest, RememberingTheNumberWithoutThePasswordKeepsNoToken)
{
    struct Case
    {
        const char *name;
        bool rememberPwd;
        bool tokenKept;
    } cases[] = {{"number only", false, false}, {"number and password", true, true}};
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setMobile(kPlayerMobile, {{QStringLiteral("related"), false}});
        ASSERT_TRUE(openMobile());
        find<COptionUI>("remember_mobile_user")->Selected(true, false);
        find<COptionUI>("remember_mobile_pwd")->Selected(c.rememberPwd, false);
        const std::size_t seen = game.callsOf(1).size();
        smsSignIn(kPlayerMobile);
        ASSERT_FALSE(waitLoginFinished(seen).empty());
        const User stored = LoadStoredUser("1001");
        EXPECT_EQ(stored.user_login_method, 7);
        EXPECT_EQ(stored.token.empty(), !c.tokenKept);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(MobileLoginTest, TheNumberCarriesItsCallingCodeAndTheHintShowsItUnlessMainland)
{
    ASSERT_TRUE(openMobile());
    panel->SetCountryCodeEnabled(true);
    panel->SetCountryCodes({{86, "中国大陆"}, {1, "美国"}});
    struct Case
    {
        QString stored;
        std::string sent;
        QString shown;
    } cases[] = {
        {QStringLiteral("1 2025550123"), "1-2025550123", QStringLiteral("+1 2025550123")},
        {QStringLiteral("86-13800001001"), "86-13800001001", QStringLiteral("13800001001")},
        {QStringLiteral("13800001001"), "86-13800001001", QStringLiteral("13800001001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        panel->SetUserName(c.stored);
        EXPECT_EQ(panel->GetLoginMobile(), c.sent);
        EXPECT_EQ(panel->GetDisplayAccount(), c.shown);
    }
    EXPECT_TRUE(logged("use 86 instead"));
}

// The panel's remember boxes follow the account page's rules: the password box ticks the account
// box, and clearing the account box while a remembered number is shown forgets it only after
// confirmation.
TEST_F(MobileLoginTest, ThePanelsRememberBoxesForgetTheShownNumberOnlyAfterConfirmation)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    ASSERT_TRUE(openMobileShowingRemembered("1002"));
    auto *rememberUser = find<COptionUI>("remember_mobile_user");
    auto *rememberPwd = find<COptionUI>("remember_mobile_pwd");
    rememberUser->Selected(false, false);
    rememberPwd->Selected(false, false);

    rememberPwd->Activate();
    EXPECT_TRUE(rememberUser->IsSelected());
    rememberUser->Activate();
    ASSERT_EQ(formtest::AnswerNotice(QStringLiteral("cancel")),
              QStringLiteral("是否确认删除此条账号登录记录？"));
    EXPECT_TRUE(rememberUser->IsSelected());
    EXPECT_FALSE(LoadStoredUser("1002").id.empty());
    rememberUser->Activate();
    ASSERT_FALSE(formtest::AnswerNotice(QStringLiteral("ok")).isNull());
    EXPECT_FALSE(rememberUser->IsSelected());
    EXPECT_FALSE(rememberPwd->IsSelected());
    EXPECT_TRUE(LoadStoredUser("1002").id.empty());
}

TEST_F(MobileLoginTest, ARemberedUserInTheNumberEditIsClearedOnFocusAndRestoredWithoutTyping)
{
    ASSERT_TRUE(openMobileShowingRemembered("1001"));
    EXPECT_EQ(panel->GetLoginMobile(), kPlayerMobile);
    CEditUI *edit = find<CEditUI>("mobileedit");
    form->GetPaintManager().SendNotify(edit, QStringLiteral("editwndinit"));
    EXPECT_TRUE(edit->GetText().isEmpty());
    EXPECT_EQ(panel->GetUserData(), QStringLiteral("1001"));
    form->GetPaintManager().SendNotify(edit, QStringLiteral("editwnddestroy"));
    EXPECT_EQ(edit->GetText(), QStringLiteral("138****1001"));
    form->GetPaintManager().SendNotify(edit, QStringLiteral("textchanged"));
    EXPECT_TRUE(panel->GetUserData().isEmpty());
}

TEST_F(MobileLoginTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        ASSERT_TRUE(openMobile());
        QWidget *window = form->GetWidget();
        const auto shot = [&](const char *name) {
            EXPECT_TRUE(saveShot(window, QStringLiteral("MobileLogin_%1_%2").arg(QLatin1String(name)).arg(zoom)));
        };
        shot("page0");
        requestCode(kPlayerMobile);
        shot("countdown");
        panel->SetCountryCodeEnabled(true);
        panel->SetCountryCodes({{86, "中国大陆"}, {852, "中国香港"}, {853, "中国澳门"}, {1, "美国"}});
        panel->ShowCountryList(true);
        shot("country_list");
        // The focused edit under the open list shows neither its text nor its caret through it.
        Tolv_DuiLib::CControlUI *list
            = form->GetPaintManager().FindControl(QStringLiteral("countrycodelist"));
        ASSERT_NE(list, nullptr);
        int covered = 0;
        for (QLineEdit *edit : window->findChildren<QLineEdit *>()) {
            const QRect under = edit->geometry().intersected(list->GetPos());
            if (under.isEmpty())
                continue;
            ++covered;
            // Without a mask the whole line edit shows.
            const QRegion shown = edit->mask().isEmpty() ? QRegion(edit->rect()) : edit->mask();
            EXPECT_FALSE(shown.contains(under.center() - edit->geometry().topLeft()));
        }
        EXPECT_GT(covered, 0);
        panel->ShowCountryList(false);
        panel->ShowSmsVerifyPage(false);
        shot("page1");
        panel->ShowSetPasswordPage();
        shot("page2");
        panel->ShowNewOwnerPage("https://localhost/gm");
        shot("page3");
        panel->ShowOldOwnerPage("https://localhost/gm", "https://localhost/help", true);
        shot("page4");
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

} // namespace
