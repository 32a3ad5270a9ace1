// The login window's start-up against the account role: the login methods decide tabs, tips,
// the switch button, the other-party entries and the first page; login style "2" goes straight
// to its channel; the start-up order of the normal style; the loading window and the policy tip
// of a child window; the privacy agreement's texts, alert, highlight, tip and links.
#include "LoginWindowFixture.h"

#include "SaveShot.h"
#include "mobile_login_ui.h"
#include "tolv_data_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <QWidget>

#include <optional>

namespace {

QJsonObject Entrance(int type)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("name"), QStringLiteral("entry%1").arg(type)}};
}

// A login-method reply offering `types` in one group, with `configs` and `listScheme`.
QJsonObject LoginMethods(std::initializer_list<int> types, QJsonObject configs = {}, int listScheme = 1)
{
    QJsonArray group;
    for (int type : types)
        group.append(Entrance(type));
    return {{QStringLiteral("expire_time"), 3600},
            {QStringLiteral("entrance"), QJsonArray{group}},
            {QStringLiteral("config"), configs},
            {QStringLiteral("select_platform"), false},
            {QStringLiteral("qrcode_select_platform"), false},
            {QStringLiteral("scheme"), 1},
            {QStringLiteral("list_scheme"), listScheme}};
}

class LoginStartTest : public LoginWindowTest
{
protected:
    void offer(const QJsonObject &methods)
    {
        control(QStringLiteral("tolv.login_methods"), {{QStringLiteral("value"), methods}});
        ClearLoginMethodsCache();
    }
    // The game configuration: the role's, with these members replaced; fetched into the core.
    void configure(const QJsonObject &members)
    {
        control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                                {QStringLiteral("value"), members},
                                                {QStringLiteral("merge"), true}});
        onNetThread([&] {
            GameConfig config;
            std::string error;
            ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        });
    }
    // Waits until the window has taken the login methods (shown, or held by its channel).
    LoginForm *openStarted()
    {
        LoginForm *form = open();
        EXPECT_TRUE(form);
        EXPECT_TRUE(pump([&] { return form && logged("Do GetLoginMethod finished"); }));
        drainUiThread();
        return form;
    }
    static User Remembered(const std::string &id, int kind, const std::string &token)
    {
        User user;
        user.id = id;
        user.client_username = id + "@example.org";
        user.user_typed_username = user.client_username;
        user.user_login_method = kind;
        user.login_type = kind;
        user.token = token;
        return user;
    }
    // The visible top-level kit window with that title, if any.
    static QWidget *ShownWindow(const QString &title)
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == title)
                return widget;
        }
        return nullptr;
    }
};

TEST_F(LoginStartTest, TheLoginMethodsShapeTheFirstPage)
{
    struct Case
    {
        const char *name;
        QJsonObject methods;
        int previous;      // stored previous method, 0 for none
        bool onlyQrOption; // "tolv_option_disable_not_qrcode_login"
        int defaultKind;
        bool switchButton;
        QString tip;
        int thirdParty;
        int page;
        int tab; // of the account page, -1 when not checked
        bool hook;
    } cases[] = {
        {"qr, account, mobile with mobile before", LoginMethods({17, 1, 7}), 7, false, 7, true,
         QStringLiteral("邮箱、手机账号在此登录"), 0, LoginForm::kPageAccount, 1, true},
        {"qr alone", LoginMethods({17}), 0, false, 17, false, QString(), 0, LoginForm::kPageQrCode,
         -1, false},
        {"second mobile alone", LoginMethods({14}), 0, false, 14, false,
         QStringLiteral("手机账号在此登录"), 0, LoginForm::kPageAccount, 1, true},
        {"account with wechat and corvanet", LoginMethods({1, 9, 18}), 0, false, 1, false,
         QStringLiteral("邮箱账号在此登录"), 2, LoginForm::kPageAccount, 0, true},
        {"only qr by option", LoginMethods({1, 17}), 0, true, 17, false, QStringLiteral("邮箱账号在此登录"),
         0, LoginForm::kPageQrCode, -1, false},
        {"no way to sign in here", LoginMethods({9}), 0, false, -1, false, QString(), 0,
         LoginForm::kPageResult, -1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.methods);
        if (c.previous)
            SavePreviousLoginMethod(c.previous);
        formtest::ScopedIntOption onlyQr("tolv_option_disable_not_qrcode_login", c.onlyQrOption);
        LoginForm *form = openShown();
        drainUiThread();
        EXPECT_EQ(form->DefaultKind(), c.defaultKind);
        EXPECT_EQ(find(form, "switchbtn")->IsVisible(), c.switchButton);
        if (!c.tip.isEmpty()) {
            EXPECT_EQ(find(form, "switchtippelv")->GetText(), c.tip);
        }
        auto *entries = find<CContainerUI>(form, "thirdparty_login_entries");
        EXPECT_EQ(entries->GetCount(), c.thirdParty);
        EXPECT_EQ(entries->IsVisible(), c.thirdParty > 0);
        EXPECT_EQ(form->CurrentPage(), c.page);
        if (c.tab >= 0) {
            EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), c.tab);
        }
        EXPECT_EQ(form->IsKeyboardHookInstalled(), c.hook);
        if (c.page == LoginForm::kPageResult) {
            EXPECT_EQ(find(form, "errortitle")->GetText(), QStringLiteral("登录失败"));
        }
        if (c.tab == 1 && c.defaultKind == 14) {
            EXPECT_FALSE(find(form, "pelv_mobile_switch")->IsVisible());
        }
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        SavePreviousLoginMethod(0);
    }
}

TEST_F(LoginStartTest, TheThirdPartyItemsShowTheirChannelsInEntranceOrder)
{
    offer(LoginMethods({1, 18, 10, 3, 9}));
    LoginForm *form = openShown();
    auto *entries = find<CContainerUI>(form, "thirdparty_login_entries");
    ASSERT_EQ(entries->GetCount(), 4);
    const int tabs[] = {3, 1, 2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(dynamic_cast<CTabLayoutUI *>(entries->GetItemAt(i))->GetCurSel(), tabs[i]) << i;
}

TEST_F(LoginStartTest, AnErrorReplyShowsTheErrorPageAndTheRetryAsksAgain)
{
    DevServer::Reply refusal;
    refusal.status = 400;
    refusal.body = R"({"code": 1500, "reason": "系统繁忙"})";
    server.script("GET", kLoginMethodsPath, refusal);
    ClearLoginMethodsCache();
    LoginForm *form = openShown();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageResult);
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("系统繁忙"));
    EXPECT_FALSE(find(form, "switchbtn")->IsVisible());

    find<CButtonUI>(form, "errorrefresh")->Activate();
    ASSERT_TRUE(pump([&] { return form->CurrentPage() == LoginForm::kPageAccount; }));
    EXPECT_EQ(server.requestsTo(kLoginMethodsPath).size(), 2);
}

TEST_F(LoginStartTest, TheListSchemeChoosesTheRecentUsersPage)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    User first = Remembered("501", 1, "token-501");
    User second = Remembered("502", 1, "token-502");
    ASSERT_TRUE(SaveRecentUser(first, true));
    ASSERT_TRUE(SaveRecentUser(second, true));
    for (const auto &[scheme, page] : {std::pair{0, int(LoginForm::kPageTokenLogin)},
                                       std::pair{1, int(LoginForm::kPageRecentUser)}}) {
        SCOPED_TRACE(scheme);
        offer(LoginMethods({1, 7, 17}, {}, scheme));
        LoginForm *form = openShown();
        EXPECT_EQ(form->CurrentPage(), page);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginStartTest, StyleTwoGoesStraightToItsChannel)
{
    struct Case
    {
        const char *channel;
        bool shown;
        int page;
        int tab;
        const char *posted; // the login type whose web sign-in window opens, or null
    } cases[] = {
        // A name of no kind keeps the kind there is: first, while that is still 0.
        {"unknown", true, LoginForm::kPageAccount, 0, nullptr},
        {"wechat", false, -1, -1, "9"},
        {"qq", false, -1, -1, "10"},
        {"weibo", false, -1, -1, "3"},
        {"corvanet", false, -1, -1, "18"},
        {"native", true, LoginForm::kPageAccount, 0, nullptr},
        {"mobile", true, LoginForm::kPageAccount, 1, nullptr},
        {"qrcode", true, LoginForm::kPageQrCode, -1, nullptr},
    };
    offer(LoginMethods({1, 7, 17, 9, 10, 3, 18}));
    configure({{QStringLiteral("age_tips_enable"), 1}});
    core.SetOption("tolv_option_login_style", "2");
    for (const int type : {9, 10, 3, 18}) // the web windows stay on the service's page
        control(QStringLiteral("tolv.oauth"),
                {{QStringLiteral("login_type"), type}, {QStringLiteral("action"), QStringLiteral("none")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        clearLoggedLines();
        core.SetOption("tolv_option_auth_channel", c.channel);
        LoginForm *form = openStarted();
        if (c.posted) {
            // The web window opens the role's start page of the channel.
            ASSERT_TRUE(pump([&] {
                for (const DevServer::Request &request :
                     server.requestsTo("/tolv/api/users/login/pc/oauth")) {
                    if (QUrlQuery(QString::fromUtf8(request.query))
                            .queryItemValue(QStringLiteral("login_type"))
                        == QLatin1String(c.posted))
                        return true;
                }
                return false;
            }));
            EXPECT_TRUE(find<COptionUI>(form, "agreeuserpolicy")->IsSelected());
            EXPECT_TRUE(logged("not show age tips window"));
        } else {
            EXPECT_FALSE(logged("not show age tips window"));
        }
        EXPECT_EQ(form->GetWidget()->isVisible(), c.shown);
        if (c.page >= 0) {
            EXPECT_EQ(form->CurrentPage(), c.page);
        }
        if (c.tab >= 0) {
            EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), c.tab);
        }
        if (std::string(c.channel) == "unknown") {
            EXPECT_TRUE(logged("unsupport auth channel: 0, use normal login style"));
        }
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
    core.SetOption("tolv_option_login_style", "");
    core.SetOption("tolv_option_auth_channel", "");
}

TEST_F(LoginStartTest, TheNormalStyleTakesTheFirstStartThatApplies)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    struct Case
    {
        const char *name;
        std::function<void()> before;           // before the window is made
        std::string tokenLoginId;               // set on the made window before its start
        int page;
        const char *pelvName; // expected in "pelvedit", or null
    } cases[] = {
        {"token-login id over everything",
         [] {
             User lone = Remembered("601", 1, "");
             SaveRecentUser(lone, false);
             User current = Remembered("602", 1, "token-602");
             current.login_channel = "orlimar";
             SaveRecentUser(current, true);
             SetCurrentUser(current);
         },
         "601", LoginForm::kPageAccount, "601@example.org"},
        // The current user signs in again at once; the role refuses the unknown token, so the
        // window comes up on the account page.
        {"current account user",
         [] {
             User current = Remembered("603", 1, "token-603");
             current.login_channel = "orlimar";
             SaveRecentUser(current, true);
             SetCurrentUser(current);
         },
         "", LoginForm::kPageAccount, nullptr},
        {"one remembered user without a token",
         [] {
             User lone = Remembered("604", 1, "");
             SaveRecentUser(lone, false);
         },
         "", LoginForm::kPageAccount, "604@example.org"},
        {"remembered users with tokens",
         [] {
             User a = Remembered("605", 1, "token-605");
             User b = Remembered("606", 1, "token-606");
             SaveRecentUser(a, true);
             SaveRecentUser(b, true);
         },
         "", LoginForm::kPageRecentUser, nullptr},
        {"nothing remembered", [] {}, "", LoginForm::kPageAccount, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(LoginMethods({1, 7, 17}));
        c.before();
        LoginForm *form = open();
        ASSERT_TRUE(form);
        if (!c.tokenLoginId.empty())
            form->SetTokenLoginUserId(c.tokenLoginId);
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        EXPECT_EQ(form->CurrentPage(), c.page);
        if (c.pelvName) {
            EXPECT_EQ(find(form, "pelvedit")->GetText(), QString::fromLatin1(c.pelvName));
        }
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        ClearCurrentUser();
        std::vector<User> users;
        LoadRecentUsers(users);
        for (const User &user : users)
            DeleteStoredUser(user.id);
    }
}

TEST_F(LoginStartTest, ARememberedUsersPageFollowsItsKind)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    offer(LoginMethods({1, 7, 17}));
    User account = Remembered("901", 1, "");
    User mobile = Remembered("902", 7, "token-902");
    User weibo = Remembered("903", 3, "token-903");
    for (User *user : {&account, &mobile, &weibo})
        ASSERT_TRUE(SaveRecentUser(*user, true));
    struct Case
    {
        const char *name;
        std::string id;
        int code;
        int page;
        int tab;           // -1: not checked
        const char *toast; // expected toast, or null
        const char *log;   // expected line, or null
    } cases[] = {
        {"the qr placeholder", LoginForm::kQrPlaceholderId, 0, LoginForm::kPageQrCode, -1, nullptr, nullptr},
        {"no such user", "999", 0, LoginForm::kPageAccount, 0, "会话已过期", nullptr},
        {"a kind not offered", "903", 0, LoginForm::kPageAccount, 0, nullptr,
         "not support method, show tab fallthrough [3]"},
        {"a mobile user", "902", 0, LoginForm::kPageAccount, 1, nullptr, nullptr},
        {"an account user after a failure", "901", 1306, LoginForm::kPageAccount, 0, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        LoginForm *form = openShown();
        form->ShowTab(LoginForm::kPageSelectPlatform, false);
        form->ShowRememberedUserPage(c.id, QStringLiteral("会话已过期"), c.code, true);
        EXPECT_EQ(form->CurrentPage(), c.page);
        if (c.tab >= 0) {
            EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), c.tab);
        }
        EXPECT_EQ(find(form, "toastwrapper")->IsVisible(), c.toast != nullptr);
        if (c.log) {
            EXPECT_TRUE(logged(c.log));
        }
        if (c.id == "901") {
            EXPECT_EQ(find(form, "pelvedit")->GetText(), QStringLiteral("901@example.org"));
            EXPECT_EQ(find(form, "loginmsg")->GetText(), QStringLiteral("会话已过期"));
            EXPECT_TRUE(find<COptionUI>(form, "remember_pwd")->IsSelected());
            EXPECT_TRUE(find<COptionUI>(form, "remember_user")->IsSelected());
        }
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginStartTest, TheSkipOptionShowsTheDefaultPageOverRememberedUsers)
{
    formtest::ScopedIntOption save("tolv_option_save_account_in_login", 2);
    formtest::ScopedIntOption skip("tolv_option_skip_account_list_form", 1);
    User a = Remembered("701", 1, "token-701");
    User b = Remembered("702", 1, "token-702");
    ASSERT_TRUE(SaveRecentUser(a, true));
    ASSERT_TRUE(SaveRecentUser(b, true));
    LoginForm *form = openShown();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
}

TEST_F(LoginStartTest, APendingPlatformRequestCompletesForItsUser)
{
    User user = Remembered("801", 1, "token-801");
    LoginForm *form = open();
    ASSERT_TRUE(form);
    std::vector<std::pair<int, std::string>> answers;
    form->SetPendingPlatformRequest(user, [&](const LoginCallbackParams &result, const std::string &message) {
        answers.emplace_back(result.code, result.user.id + message);
    });
    ASSERT_TRUE(pump([&] { return !answers.empty(); }));
    EXPECT_EQ(answers[0], std::make_pair(0, std::string("801")));
}

// The core's pending requests against the role: each needs the player signed in on the core's
// device.
class LoginPendingTest : public LoginStartTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoginStartTest::SetUp());
        // Remembered tokens are kept.
        save.emplace("tolv_option_save_account_in_login", 2);
        onNetThread([&] {
            std::string error;
            ASSERT_TRUE(core.GetDeviceInfo(device, error, true)) << error;
        });
        ASSERT_NO_FATAL_FAILURE(signInBySms());
    }
    void TearDown() override
    {
        LoginStartTest::TearDown();
        save.reset();
    }
    // The window opened with a pending step of the core's mobile sign-in, whose result lands in
    // `taskResults`.
    LoginForm *openWithCoreTask(int kind, const QString &text)
    {
        Tolv::Login::Mobile::Model model;
        model.SetMobile(std::string("86-") + kPlayerMobile);
        model.SetUser(user);
        LoginForm *form = open();
        if (form) {
            form->OnLoginFinished(model, kind, text, QString(), [this](const LoginCallbackParams &result) {
                taskResults.push_back(result);
            });
        }
        return form;
    }
    int userInfoCalls() { return callsTo(QStringLiteral("games/{game}/devices/{device}/users/{user}")); }

    std::optional<formtest::ScopedIntOption> save;
    std::vector<LoginCallbackParams> taskResults;
};

TEST_F(LoginPendingTest, TheCoreTaskOpensItsMobileStepAndTakesTheResultInsteadOfTheCore)
{
    struct Case
    {
        const char *name;
        int kind;
        int page;
        bool skip;
        const char *messageLine; // holding "请先验证", or null
        bool modelAdopted;       // the panel took the model's number
    } cases[] = {
        {"1: SMS page with the message", 1, CMobileLoginUI::kPageSmsVerify, false, "mobileloginmsg2", true},
        {"2: SMS page with skip", 2, CMobileLoginUI::kPageSmsVerify, true, nullptr, true},
        {"3: password page", 3, CMobileLoginUI::kPageSetPassword, false, nullptr, true},
        {"4: SMS check of the user", 4, CMobileLoginUI::kPageSmsVerify, false, "mobileloginmsg2", false},
        {"5: completing the user", 5, CMobileLoginUI::kPageSetPassword, false, "mobileloginmsg3", false},
    };
    offer(LoginMethods({1, 7, 17}));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        taskResults.clear();
        LoginForm *form = openWithCoreTask(c.kind, QStringLiteral("请先验证"));
        ASSERT_TRUE(form);
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        CMobileLoginUI *panel = form->MobilePanel();
        EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
        EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), 1);
        EXPECT_EQ(panel->GetCurrentPage(), c.page);
        EXPECT_EQ(find(form, "mobileskip")->IsVisible(), c.skip);
        for (const char *line : {"mobileloginmsg2", "mobileloginmsg3"}) {
            const bool expected = c.messageLine && std::string(line) == c.messageLine;
            EXPECT_EQ(find(form, line)->GetText() == QStringLiteral("请先验证"), expected) << line;
        }
        EXPECT_EQ(panel->GetModel().Mobile() == std::string("86-") + kPlayerMobile, c.modelAdopted);
        EXPECT_EQ(panel->GetModel().GetUser().id, user.id);
        EXPECT_EQ(userInfoCalls(), 0);

        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        ASSERT_EQ(taskResults.size(), 1u);
        EXPECT_EQ(taskResults[0].code, 1);
        EXPECT_EQ(taskResults[0].login_mode, LoginForm::kModeClosed);
    }
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(LoginPendingTest, TheCompletedAccountSignsInThroughTheCoreTaskWithItsOwnRequests)
{
    offer(LoginMethods({1, 7, 17}));
    LoginForm *form = openWithCoreTask(5, QString());
    ASSERT_TRUE(form);
    ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
    find<COptionUI>(form, "agreeuserpolicy")->Selected(true, false);
    find<CEditUI>(form, "mobilepwd2")->SetText(QStringLiteral("new-pass-2"));
    ASSERT_TRUE(find<CButtonUI>(form, "mobileloginbtn3")->Activate());
    ASSERT_TRUE(pump([&] { return !taskResults.empty(); }));
    EXPECT_EQ(taskResults[0].code, 0);
    EXPECT_EQ(taskResults[0].user.id, user.id);
    EXPECT_EQ(callsTo(QStringLiteral("api/users/login/mobile/set_pwd")), 1);
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(LoginPendingTest, ThePendingTokenUserIsVerifiedAndRefreshedOnlyWhenKeptWithItsToken)
{
    struct Case
    {
        const char *name;
        const char *stored; // the stored copy's token: "live", "" (kept without), or null (none)
        const char *token;  // the handed-over user's token: "live" or another
        int code;           // slot 1's
        bool refreshed;     // the stored copy took the role's user name, with the auto flag
    } cases[] = {
        {"stored with its token", "live", "live", 0, true},
        {"stored without a token", "", "live", 0, false},
        {"not stored", nullptr, "live", 0, false},
        {"refused token", "live", "tk-unknown", 1, false},
    };
    offer(LoginMethods({1, 7, 17}));
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto tokenOf = [&](const char *token) { return std::string(token) == "live" ? user.token : token; };
        DeleteStoredUser(user.id);
        ASSERT_TRUE(SaveNeedAutoTokenLogin(false));
        User stale = Remembered(user.id, 1, "");
        stale.client_username = "stale@example.org";
        if (c.stored) {
            stale.token = tokenOf(c.stored);
            ASSERT_TRUE(SaveRecentUser(stale, false));
        }
        User handed = stale;
        handed.token = tokenOf(c.token);
        const int before = userInfoCalls();
        LoginForm *form = open();
        ASSERT_TRUE(form);
        form->SetReloginUser(handed);
        if (c.code == 0) {
            const std::vector<std::string> finished = waitLoginFinished(seen++);
            ASSERT_GE(finished.size(), 4u);
            EXPECT_EQ(finished[0], "0");
            EXPECT_EQ(finished[1], user.id);
            EXPECT_EQ(finished[3], "3");
            ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        } else {
            // The refusal shows the account page of the stored user with the service's reason.
            ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible() && form->CurrentPage() == LoginForm::kPageAccount; }));
            EXPECT_EQ(find(form, "pelvedit")->GetText(), QStringLiteral("stale@example.org"));
            EXPECT_FALSE(find(form, "loginmsg")->GetText().isEmpty());
            form->CloseForm(1);
            ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
            seen++;
        }
        EXPECT_EQ(userInfoCalls(), before + 1);
        const User kept = LoadStoredUser(user.id);
        EXPECT_EQ(!kept.id.empty(), c.stored != nullptr);
        EXPECT_EQ(kept.client_username == user.client_username, c.refreshed);
        bool autoLogin = false;
        ASSERT_TRUE(LoadNeedAutoTokenLogin(autoLogin));
        EXPECT_EQ(autoLogin, c.refreshed);
    }
}

TEST_F(LoginPendingTest, APendingTokenUserWithoutAnIdShowsTheResultPageWithoutARequest)
{
    offer(LoginMethods({1, 7, 17}));
    LoginForm *form = open();
    ASSERT_TRUE(form);
    form->SetReloginUser(User());
    ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageResult);
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("无登录用户"));
    EXPECT_EQ(userInfoCalls(), 0);
}

// The core task goes before the token user, which goes before the platform request; the result
// goes to the core task, else to the platform request.
TEST_F(LoginPendingTest, TheCoreTaskGoesFirstThenTheTokenUserThenThePlatformRequest)
{
    offer(LoginMethods({1, 7, 17}));
    std::vector<std::string> platformAnswers;
    const auto platformCallback = [&](const LoginCallbackParams &result, const std::string &reason) {
        platformAnswers.push_back(std::to_string(result.code) + "/" + result.user.id + "/" + reason);
    };
    User handed = Remembered(user.id, 1, user.token);

    LoginForm *form = openWithCoreTask(3, QString());
    ASSERT_TRUE(form);
    form->SetReloginUser(handed);
    form->SetPendingPlatformRequest(handed, platformCallback);
    ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
    EXPECT_EQ(form->MobilePanel()->GetCurrentPage(), CMobileLoginUI::kPageSetPassword);
    form->CloseForm(1);
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    EXPECT_EQ(taskResults.size(), 1u);
    EXPECT_TRUE(platformAnswers.empty());
    EXPECT_EQ(userInfoCalls(), 0);

    form = open();
    ASSERT_TRUE(form);
    form->SetReloginUser(handed);
    form->SetPendingPlatformRequest(Remembered("other", 1, "t-other"), platformCallback);
    ASSERT_TRUE(pump([&] { return !platformAnswers.empty(); }));
    EXPECT_EQ(platformAnswers[0], "0/" + user.id + "/");
    EXPECT_EQ(userInfoCalls(), 1);
    EXPECT_TRUE(game.callsOf(1).empty());
}

// The chosen platform's number replaces a numeric "src_client_type" of the user's extra
// information, and nothing else in it.
TEST_F(LoginPendingTest, ThePlatformRequestWaitsForTheChoiceAndRewritesTheClientType)
{
    struct Case
    {
        const char *name;
        const char *extInfo;
        const char *after;
    } cases[] = {
        {"numeric client type", R"({"other":"x","src_client_type":1})", R"({"other":"x","src_client_type":2})"},
        {"textual client type", R"({"src_client_type":"1"})", R"({"src_client_type":"1"})"},
        {"not an object", "[1]", "[1]"},
    };
    QJsonObject methods = LoginMethods({1, 7, 17}, {{QStringLiteral("1"), QJsonObject{{QStringLiteral("select_platforms"), QJsonArray{1, 2}}}}});
    methods[QStringLiteral("select_platform")] = true;
    offer(methods);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        User handed = Remembered(user.id, 1, user.token);
        handed.pc_ext_info = c.extInfo;
        std::vector<LoginCallbackParams> answers;
        LoginForm *form = open();
        ASSERT_TRUE(form);
        form->SetPendingPlatformRequest(handed, [&](const LoginCallbackParams &result, const std::string &) {
            answers.push_back(result);
        });
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        ASSERT_EQ(form->CurrentPage(), LoginForm::kPageSelectPlatform);
        find<CButtonUI>(form, "platform_selection_btn_ios")->Activate();
        ASSERT_TRUE(pump([&] { return !answers.empty(); }));
        EXPECT_EQ(answers[0].code, 0);
        EXPECT_EQ(answers[0].platform_selected, "ios");
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(answers[0].user.pc_ext_info)),
                  QJsonDocument::fromJson(QByteArray(c.after)))
            << answers[0].user.pc_ext_info;
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginStartTest, AChildWindowShowsNoLoadingWindowAndNoPolicyTip)
{
    for (const auto &[style, child] : {std::pair{0, false}, std::pair{4, true}}) {
        SCOPED_TRACE(child);
        clearLoggedLines();
        core.ShowLoginWindow(false, style, false);
        LoginForm *form = LoginForm::Current();
        ASSERT_TRUE(form);
        EXPECT_EQ(form->IsChildWindow(), child);
        drainUiThread();
        EXPECT_EQ(logged("LoginForm is child window, not show loading form"), child);
        EXPECT_EQ(ShownWindow(QStringLiteral("TOLV_LOADING_FORM")) != nullptr, !child);
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        drainUiThread();
        EXPECT_EQ(ShownWindow(QStringLiteral("TOLV_LOADING_FORM")), nullptr);
        EXPECT_FALSE(find<COptionUI>(form, "agreeuserpolicy")->IsSelected());
        EXPECT_EQ(ShownWindow(QStringLiteral("TOLV_POLICY_TIP_FORM")) != nullptr, !child);
        EXPECT_EQ(logged("LoginForm is child window, not show plicy tip"), child);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginStartTest, ThePolicyTipFollowsTheAgreementAndTheWindow)
{
    LoginForm *form = openShown();
    drainUiThread();
    QWidget *tip = ShownWindow(QStringLiteral("TOLV_POLICY_TIP_FORM"));
    ASSERT_TRUE(tip);
    const QRect login = form->GetWidget()->geometry();
    EXPECT_EQ(tip->pos(), login.topLeft() + QPoint(19, 461));
    EXPECT_EQ(tip->size(), QSize(150, 28));

    find<COptionUI>(form, "agreeuserpolicy")->Selected(true);
    drainUiThread();
    EXPECT_FALSE(tip->isVisible());
    find<COptionUI>(form, "agreeuserpolicy")->Selected(false);
    drainUiThread();
    EXPECT_TRUE(tip->isVisible());

    form->ShowTab(LoginForm::kPageQrCode, true);
    drainUiThread();
    EXPECT_FALSE(tip->isVisible());
    form->ShowTab(LoginForm::kPageAccount, true);
    drainUiThread();
    EXPECT_TRUE(tip->isVisible());

    form->OnWinEvent(BaseForm::kEventHide);
    drainUiThread();
    EXPECT_FALSE(tip->isVisible());
    form->OnWinEvent(BaseForm::kEventShow);
    ASSERT_TRUE(pump([&] { return tip->isVisible(); }));
    form->GetWidget()->move(login.topLeft() + QPoint(40, 30));
    ASSERT_TRUE(pump([&] { return tip->pos() == login.topLeft() + QPoint(59, 491); }));
}

TEST_F(LoginStartTest, TheAgreementAlertGatesTheAccountSignIn)
{
    LoginForm *form = openShown();
    find<CEditUI>(form, "pelvedit")->SetText(QString::fromLatin1(kPlayerName));
    find<CEditUI>(form, "pwdedit")->SetText(QString::fromLatin1(kPlayerPassword));
    formtest::NoticeAnswerer refuse(form->GetHWND(), QStringLiteral("cancel"));
    find<CButtonUI>(form, "loginbtn")->Activate();
    ASSERT_TRUE(pump([&] { return refuse.messages.size() == 1; }));
    EXPECT_TRUE(refuse.messages[0].startsWith(QStringLiteral("我已详细阅读并同意《隐私政策》")));
    drainUiThread();
    EXPECT_FALSE(find<COptionUI>(form, "agreeuserpolicy")->IsSelected());
    EXPECT_TRUE(find(form, "userpolicybg")->IsVisible());
    EXPECT_EQ(find(form, "loginmsg")->GetText(), QStringLiteral("请先阅读并勾选同意相关条款"));
    EXPECT_EQ(callsTo(QString::fromLatin1(kAccountLoginRoute)), 0);
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_agreement_highlight")));

    formtest::NoticeAnswerer agree(form->GetHWND(), QStringLiteral("ok"));
    find<CButtonUI>(form, "loginbtn")->Activate();
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(agree.messages.size(), 1);
}

TEST_F(LoginStartTest, ThePrivacyDefaultAcceptsWithoutAnAlert)
{
    configure({{QStringLiteral("privacy_default"), true}});
    LoginForm *form = openShown();
    EXPECT_TRUE(find<COptionUI>(form, "agreeuserpolicy")->IsSelected());
    EXPECT_TRUE(form->IsAgreementAccepted());
    bool answered = false;
    form->RequireAgreement(QStringLiteral("t"), QStringLiteral("拒绝"), QStringLiteral("同意"),
                           QStringLiteral("m"), false, [&](bool agreed) { answered = agreed; });
    EXPECT_TRUE(answered);
    drainUiThread();
    EXPECT_EQ(ShownWindow(QStringLiteral("TOLV_POLICY_TIP_FORM")), nullptr);
}

TEST_F(LoginStartTest, TheAgreementTextsFollowTheDocuments)
{
    const QString link = QStringLiteral("<a privacy><c 5><u>《个人信息保护》</u></c></a>");
    const QString both = QStringLiteral("同意<a service><c 5><u>《服务条款》</u></c></a>与<a privacy><c 5><u>《隐私政策》</u></c></a>");
    const QJsonObject mobileTwo{{QStringLiteral("url_info"),
                                 QJsonObject{{QStringLiteral("reg_agreement"), QStringLiteral("https://docs.example/reg")},
                                             {QStringLiteral("privacy_agreement"), QStringLiteral("https://docs.example/privacy14")}}}};
    configure({{QStringLiteral("privacy"),
                QJsonObject{{QStringLiteral("title"), QStringLiteral("《个人信息保护》")},
                            {QStringLiteral("url"), QStringLiteral("https://docs.example/privacy")}}}});
    struct Case
    {
        const char *name;
        QJsonObject methods;
        QString pelv;
        QString mobile;
        QString privacyOpened;
    } cases[] = {
        {"kind 14 offered keeps both links", LoginMethods({1, 14}, {{QStringLiteral("14"), mobileTwo}}),
         QStringLiteral("我已详细阅读并同意") + link, both, QStringLiteral("https://docs.example/privacy14")},
        {"no kind 14: the service's terms and the game's privacy", LoginMethods({1, 7}),
         QStringLiteral("我已详细阅读并同意") + link,
         QStringLiteral("我已详细阅读并同意<a service><c 5><u>《服务条款》</u></c></a>与") + link,
         QStringLiteral("https://docs.example/privacy")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.methods);
        formtest::FakeXdgOpen opener;
        LoginForm *form = openShown();
        EXPECT_EQ(find(form, "pelv_privacy")->GetText(), c.pelv);
        EXPECT_EQ(find(form, "mobile_service_privacy")->GetText(), c.mobile);
        TNotifyUI msg;
        msg.sType = QStringLiteral("link");
        msg.pSender = find(form, "pelv_privacy");
        msg.wParam = 0;
        form->Notify(msg);
        ASSERT_TRUE(pump([&] { return !opener.Addresses().isEmpty(); }));
        EXPECT_EQ(opener.Addresses(), QStringList{c.privacyOpened});
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginStartTest, WithTheProtocolOptionThePrivacyLinkGoesToTheGame)
{
    formtest::ScopedIntOption protocol("tolv_option_open_privacy_service_in_protocol", 1);
    LoginForm *form = openShown();
    TNotifyUI msg;
    msg.sType = QStringLiteral("link");
    msg.pSender = find(form, "pelv_privacy");
    msg.wParam = 0;
    form->Notify(msg);
    ASSERT_TRUE(pump([&] { return !game.callsOf(27).empty(); }));
    EXPECT_EQ(game.callsOf(27)[0].arguments, (std::vector<std::string>{"0", ""}));
}

TEST_F(LoginStartTest, Gallery)
{
    offer(LoginMethods({1, 7, 17, 9, 10, 3, 18}));
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        LoginForm *form = openShown();
        drainUiThread();
        form->HighlightAgreement();
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page0_entries_%1").arg(zoom)));
        QWidget *tip = ShownWindow(QStringLiteral("TOLV_POLICY_TIP_FORM"));
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->size(), QSize(150, 28) * zoom / 100);
        EXPECT_TRUE(saveShot(tip, QStringLiteral("PolicyTipForm_%1").arg(zoom)));
        form->SelectMobileTab();
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page0_mobile_%1").arg(zoom)));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

} // namespace
