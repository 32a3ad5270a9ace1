// The web sign-in with another party's account against real Chromium and the account role's
// oauth pages over TLS: the login window held for its channel opens the web window, the pages go
// through the other party's page of another origin and back, and the service's page hands the
// user over. Built twice: with the web-view helper beside the program (its pop-up window) and
// without it (the form's own browser control and window.external).
#include "LoginWindowFixture.h"

#include "SaveShot.h"
#include "thirdparty_webview_login_form.h"
#include "tolv_data_storage.h"
#include "webview_support.h"
#include "webview_window.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

#include <optional>

namespace {

// What Qt logs (the helper's refusals are warnings of its own).
QMutex g_qtMessagesLock;
QStringList g_qtMessages;
QtMessageHandler g_previousHandler = nullptr;

void recordQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker locker(&g_qtMessagesLock);
        g_qtMessages << message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class WebLoginTest : public LoginWindowTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoginWindowTest::SetUp());
        g_previousHandler = qInstallMessageHandler(&recordQtMessage);
    }
    void TearDown() override
    {
        LoginWindowTest::TearDown();
        // Closed windows and their browsers go while the engine runs.
        tkit::PumpPostedMessages(0);
        qInstallMessageHandler(g_previousHandler);
    }

    static bool WithHelper() { return WebViewSupport::Instance().Helper() != nullptr; }

    // What the role's oauth page hands over for `loginType` (tolv.oauth).
    void choose(int loginType, QJsonObject choice)
    {
        choice.insert(QStringLiteral("login_type"), loginType);
        control(QStringLiteral("tolv.oauth"), choice);
    }
    // The login window held hidden for `channel` (login style "2"), with its web window open on
    // the role's start page.
    ThirdPartyWebLoginForm *openChannel(const char *channel)
    {
        core.SetOption("tolv_option_login_style", "2");
        core.SetOption("tolv_option_auth_channel", channel);
        LoginForm *form = open();
        EXPECT_TRUE(form);
        EXPECT_TRUE(pump([&] { return form && form->GetChannelLoginForm(); }));
        return form ? form->GetChannelLoginForm() : nullptr;
    }
    // A web window of our own on `url`, recording what it hands over.
    ThirdPartyWebLoginForm *openForm(const QString &url)
    {
        auto *form = new ThirdPartyWebLoginForm(url.toStdU16String());
        form->SetResultCallback([this](const std::string &text) { handedOver = text; });
        EXPECT_NE(form->Create(gameWindow.Handle(), QString(), Tolv_DuiLib::WS_OVERLAPPEDWINDOW, 0),
                  0u);
        form->CenterWindow();
        form->ShowForm(false);
        return form;
    }
    // The window the player sees: the helper's pop-up, or the form's own.
    static BaseForm *shownWindow(ThirdPartyWebLoginForm *form)
    {
        if (CWebViewController *controller = form->GetController())
            return controller->GetWindow();
        return form;
    }
    // The close button of the window the player sees.
    void closeByPlayer(ThirdPartyWebLoginForm *form)
    {
        BaseForm *window = shownWindow(form);
        ASSERT_NE(window, nullptr);
        auto *close = dynamic_cast<CButtonUI *>(
            window->GetPaintManager().FindControl(QStringLiteral("closebtn")));
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(close->Activate());
    }
    // The pages' reports (the queries of page/oauth/report); a failure lists the requests seen.
    ::testing::AssertionResult reported(const QByteArray &query)
    {
        const bool seen = pump([&] {
            for (const DevServer::Request &request : server.requestsTo("/tolv/page/oauth/report")) {
                if (request.query == query)
                    return true;
            }
            return false;
        });
        if (seen)
            return ::testing::AssertionSuccess();
        QStringList requests;
        for (const DevServer::Request &request : server.requests())
            requests << QString::fromUtf8(request.path + '?' + request.query);
        return ::testing::AssertionFailure()
               << "no report " << query.constData() << "; requests: "
               << requests.join(QStringLiteral(", ")).toStdString();
    }
    // Whether a page's call from `origin` was refused where the bridge ends.
    bool refusedFrom(const QString &origin)
    {
        if (!WithHelper())
            return pump([&] {
                return logged("call refused from " + origin.toStdString())
                       || logged("invoke refused from " + origin.toStdString());
            });
        return pump([&] {
            QMutexLocker locker(&g_qtMessagesLock);
            return g_qtMessages.contains(
                QStringLiteral("webview helper: bridge call refused from ") + origin);
        });
    }
    QString origin(const QString &host) const
    {
        return QStringLiteral("https://%1:%2").arg(host).arg(server.httpsPort());
    }
    // The library's start address of the sign-in of `loginType`, under `host`.
    QString startUrl(const QString &host, int loginType)
    {
        std::string deviceId;
        onNetThread([&] {
            const DeviceResponse registered = RequestGamesDevicesInitPelvDevice();
            ASSERT_EQ(registered.code, 0) << registered.reason;
            deviceId = registered.device.id;
        });
        QUrl url(QString::fromStdU16String(RequestUsersLoginPcOauth(deviceId, loginType)));
        url.setHost(host);
        return url.toString();
    }
    std::string latestToken(const char *userId)
    {
        const QJsonArray tokens = control(QStringLiteral("tolv.tokens"),
                                          {{QStringLiteral("user_id"), QLatin1String(userId)}})
                                      [QStringLiteral("tokens")]
                                          .toArray();
        return tokens.isEmpty()
                   ? std::string()
                   : tokens.last().toObject()[QStringLiteral("token")].toString().toStdString();
    }

    std::optional<std::string> handedOver;
};

// ---- The sign-in through the service's page ------------------------------------------------------

TEST_F(WebLoginTest, OauthPageHandsItsUserOverThroughTheOtherPartysPage)
{
    struct Case
    {
        const char *channel;
        int loginType;
        const char *action;
        bool hostileParty; // the other party's page first tries to hand over a forged user
        int saveOption;    // "tolv_option_save_account_in_login"
        bool remembered;   // by the channel rule, with the token
    } cases[] = {
        {"wechat", 9, "onUserLogin", false, 2, true},
        {"qq", 10, "onVerify", false, 0, false},
        {"weibo", 3, "onUserLogin", true, 3, true},
        {"corvanet", 18, "onUserLogin", false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.channel);
        DeleteStoredUser("1002");
        formtest::ScopedIntOption save("tolv_option_save_account_in_login", c.saveOption);
        choose(c.loginType, {{QStringLiteral("action"), QLatin1String(c.action)},
                             {QStringLiteral("user_id"), QStringLiteral("1002")},
                             {QStringLiteral("hostile"), c.hostileParty}});
        const std::size_t seen = game.callsOf(1).size();
        ThirdPartyWebLoginForm *web = openChannel(c.channel);
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->GetController() != nullptr, WithHelper());
        EXPECT_FALSE(LoginForm::Current()->GetWidget()->isVisible()) << "held for its channel";

        ASSERT_TRUE(reported("page=return&hands=" + QByteArray(c.action)));
        const std::vector<std::string> finished = waitLoginFinished(seen);
        ASSERT_GE(finished.size(), 4u);
        EXPECT_EQ(finished[0], "0");
        EXPECT_EQ(finished[1], "1002") << "the service's page's user, never a forged one";
        EXPECT_EQ(finished[2], latestToken("1002"));
        EXPECT_EQ(finished[3], "5");
        ASSERT_EQ(finished.size(), 7u);
        EXPECT_EQ(finished[6], c.channel);
        EXPECT_TRUE(reported("page=party&mws=undefined&external=false"))
            << "the other party's page has no bridge";
        if (c.hostileParty) {
            EXPECT_TRUE(reported("page=party&tried=1"));
            EXPECT_TRUE(refusedFrom(origin(QStringLiteral("localhost"))));
        }

        // The channel rule: remembered with its token whatever the check boxes say, and then
        // signed in again without a password; nothing in account-only mode.
        const User stored = LoadStoredUser("1002");
        if (c.remembered) {
            EXPECT_EQ(stored.token, finished[2]);
            EXPECT_EQ(stored.user_login_method, c.loginType);
            bool autoLogin = false;
            EXPECT_TRUE(LoadNeedAutoTokenLogin(autoLogin));
            EXPECT_TRUE(autoLogin);
        } else {
            EXPECT_EQ(stored.id, "");
        }
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// Without a user from the service's page the sign-in fails quietly: the web window showed the
// failure, and nothing reaches the game.
// In direct channel mode the login window stays hidden: a sign-in that ends without a user ends
// the login window too, and the game hears the failure.
TEST_F(WebLoginTest, EndingWithoutAUserEndsTheHiddenLoginWindowWithOne)
{
    struct Case
    {
        const char *name;
        const char *action;
        const char *userId;
        bool playerCloses;
        const char *done; // the return page's report
    } cases[] = {
        {"the player closes the window", "none", "1001", true, "page=return&hands=none"},
        {"the page closes its window", "closeWindow", "1001", false,
         "page=return&hands=closeWindow"},
        {"the page hands over a refusal text", "refuse", "1001", false, "page=return&hands=refuse"},
        // The service refuses the locked account: its reply has no user.
        {"the page hands over a reply without a user", "onUserLogin", "1003", false,
         "page=return&hands=onUserLogin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choose(9, {{QStringLiteral("action"), QLatin1String(c.action)},
                   {QStringLiteral("user_id"), QLatin1String(c.userId)}});
        const std::size_t seen = game.callsOf(1).size();
        ThirdPartyWebLoginForm *web = openChannel("wechat");
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(reported(c.done));
        if (c.playerCloses) {
            ASSERT_NO_FATAL_FAILURE(closeByPlayer(web));
        }
        const std::vector<std::string> closed = waitLoginFinished(seen);
        ASSERT_FALSE(closed.empty());
        EXPECT_EQ(closed[0], "1");
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        EXPECT_FALSE(logged("finish login"));
    }
}

// A long-inactive number verified through the channel of its related account: a failed web
// sign-in leaves the verification with "登录失败"; a successful one releases the number with the
// signed-in user's token before the sign-in completes (here refused for an unknown ticket).
TEST_F(WebLoginTest, VerificationOfALongInactiveNumberThroughItsChannel)
{
    struct Case
    {
        const char *name;
        const char *action;
        const char *message; // in the mobile panel afterwards
        int releases;        // requests of the release
    } cases[] = {
        {"the web sign-in fails", "refuse", "登录失败", 0},
        {"the web sign-in succeeds", "onUserLogin", "风险票据无效", 1},
    };
    const QString releaseRoute = QStringLiteral("api/users/login/mobile/release_risk");
    LoginForm *form = openShown();
    ASSERT_NE(form, nullptr);
    formtest::NoticeAnswerer verify(form->GetHWND(), QStringLiteral("ok"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        choose(9, {{QStringLiteral("action"), QLatin1String(c.action)},
                   {QStringLiteral("user_id"), QStringLiteral("1002")}});
        const int releasesBefore = callsTo(releaseRoute);
        Tolv::Login::Mobile::Model::TSmsLoginRes required;
        required.code = 1431;
        required.relatedType = 9;
        required.response.rl_verify_ticket = "rl-unknown";
        form->OnRelatedLoginRequired(required);
        ASSERT_TRUE(pump([&] { return form->GetChannelLoginForm() != nullptr; }))
            << "the agreement is not asked in the verification";
        ASSERT_TRUE(reported("page=return&hands=" + QByteArray(c.action)));
        ASSERT_TRUE(pump([&] {
            return find(form, "mobileloginmsg")->GetText() == QString::fromUtf8(c.message);
        }));
        EXPECT_EQ(find<CTabLayoutUI>(form, "pelv_and_mobile_container")->GetCurSel(), 1);
        EXPECT_EQ(callsTo(releaseRoute) - releasesBefore, c.releases);
        if (c.releases) {
            EXPECT_EQ(lastParams()["token"], latestToken("1002"));
        }
        EXPECT_EQ(LoginForm::Current(), form);
        EXPECT_TRUE(game.callsOf(1).empty());
        find(form, "mobileloginmsg")->SetText(QString());
    }
}

// The other party's page keeps a session cookie. With the helper the window clears the browser
// data before it shows the page, so a later sign-in starts without the earlier party session;
// the fallback control keeps it. The party's cookie is this case's own: the fallback control
// keeps the earlier cases' sessions for the process.
TEST_F(WebLoginTest, ASignInStartsWithoutTheEarlierPartySessionInTheHelper)
{
    choose(9, {{QStringLiteral("action"), QStringLiteral("none")},
               {QStringLiteral("session"), QStringLiteral("earlier_party_session")}});
    const QByteArray later = WithHelper() ? "page=party&session=false" : "page=party&session=true";
    for (const QByteArray &session : {QByteArray("page=party&session=false"), later}) {
        SCOPED_TRACE(session.constData());
        server.clear();
        ThirdPartyWebLoginForm *web = openChannel("wechat");
        ASSERT_NE(web, nullptr);
        ASSERT_TRUE(reported("page=return&hands=none"));
        EXPECT_TRUE(reported(session));
        LoginForm *login = LoginForm::Current();
        ASSERT_NO_FATAL_FAILURE(closeByPlayer(web));
        ASSERT_TRUE(pump([&] { return login->GetChannelLoginForm() == nullptr; }));
        login->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// ---- Pages that may not hand a user over -----------------------------------------------------

TEST_F(WebLoginTest, PagesOfAnotherOriginCannotHandAUserOver)
{
    struct Case
    {
        const char *name;
        QString url;
        QByteArray tried;   // the hostile page's report
        QString refusedOrigin;
        QByteArray settled; // the last report before the window is closed
    };
    choose(9, {{QStringLiteral("hostile"), true}});
    const QString other = QStringLiteral("localhost");
    const Case cases[] = {
        {"the hostile page under the other host name",
         server.httpsUrl(QStringLiteral("/tolv/page/oauth/hostile"), other), "page=hostile&tried=1",
         origin(other), "page=hostile&tried=1"},
        // The oauth page opened under the other host name: the pages on the way, also those of
        // the trusted host, and its return page cannot hand one over.
        {"the oauth page under the other host name", startUrl(other, 9), "page=party&tried=1",
         origin(QStringLiteral("127.0.0.1")), "page=return&mws=undefined&external=false"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.clear();
        handedOver.reset();
        ThirdPartyWebLoginForm *form = openForm(c.url);
        ASSERT_TRUE(reported(c.tried));
        ASSERT_TRUE(refusedFrom(c.refusedOrigin));
        ASSERT_TRUE(reported(c.settled));
        drainUiThread();
        EXPECT_FALSE(handedOver.has_value()) << "the window stays open";
        EXPECT_EQ(form->GetUserText(), "");
        ASSERT_NO_FATAL_FAILURE(closeByPlayer(form));
        ASSERT_TRUE(pump([&] { return handedOver.has_value(); }));
        EXPECT_EQ(*handedOver, "");
    }
}

// ---- The page's notifications ----------------------------------------------------------------

TEST_F(WebLoginTest, NotificationsHandOverTheUserMemberOnly)
{
    struct Case
    {
        const char *notification;
        const char *userText; // what the form keeps
        const char *logged;   // or null
    } cases[] = {
        {R"({"methodId":"onUserLogin","user":{"user":{"id":"u1","token":"tk-1"}}})",
         "{\"user\":{\"id\":\"u1\",\"token\":\"tk-1\"}}\n", nullptr},
        {R"({"methodId":"onVerify","user":{"user":{"id":"u2"}}})", "{\"user\":{\"id\":\"u2\"}}\n",
         nullptr},
        {R"({"methodId":"onUserLogin"})", "null\n", nullptr},
        {R"({"methodId":"OnUserLogin","user":{}})", "",
         "OnWebviewNotifyNative invalid methodId=OnUserLogin"},
        {R"({"methodId":"onRealnameVerify","updated":true})", "",
         "OnWebviewNotifyNative invalid methodId=onRealnameVerify"},
        {R"({"user":{}})", "", "OnWebviewNotifyNative invalid methodId="},
        {"not json, token=tk-secret", "", "OnWebviewNotifyNative invalid json_str=<25 bytes>"},
        {R"(["onUserLogin"])", "", "OnWebviewNotifyNative invalid json_str=[\"onUserLogin\"]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.notification);
        clearLoggedLines();
        ThirdPartyWebLoginForm form(u"https://127.0.0.1/oauth");
        form.OnWebviewNotifyNative(c.notification, "");
        EXPECT_EQ(form.GetUserText(), c.userText);
        if (c.logged) {
            EXPECT_TRUE(logged(c.logged));
        }
        EXPECT_FALSE(logged("tk-secret"));
    }
}

// ---- Pictures for review ---------------------------------------------------------------------

TEST_F(WebLoginTest, GalleryOfTheWebSignInWindow)
{
    choose(9, {{QStringLiteral("action"), QStringLiteral("none")}});
    const QString kind = WithHelper() ? QStringLiteral("popup") : QStringLiteral("fallback");
    for (const int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        core.SetOption("__tolv_option_force_zoom", std::to_string(zoom).c_str());
        server.clear();
        ThirdPartyWebLoginForm *form = openForm(startUrl(QStringLiteral("127.0.0.1"), 9));
        ASSERT_TRUE(reported("page=return&hands=none"));
        QWidget *shown = shownWindow(form)->GetWidget();
        EXPECT_EQ(shown->size(), (WithHelper() ? QSize(720, 680) : QSize(640, 680)) * zoom / 100);
        EXPECT_TRUE(saveShot(shown, QStringLiteral("ThirdPartyWebLoginForm_%1_%2").arg(kind).arg(zoom)));
        form->CloseForm(1);
        ASSERT_TRUE(pump([&] { return handedOver.has_value(); }));
        handedOver.reset();
    }
}

} // namespace
