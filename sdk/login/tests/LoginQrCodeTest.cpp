// The QR-code sign-in against the account role, steered by its control: the login window's page
// (scan, confirm, the remember rule, the failure budget, another uuid, the interval, the scanner
// tips and the retry) with window timer 0 driven by the kit's manual timers, and the window-less
// model on a worker thread of its own.
#include "LoginWindowFixture.h"

#include "FakeClock.h"

#include "SaveShot.h"
#include "framework_thread.h"
#include "icon_controls.h"
#include "login_tip_form.h"
#include "qrcode_login_model.h"
#include "task.h"
#include "tolv_data_storage.h"

#include <QJsonArray>
#include <QThread>
#include <QUrlQuery>

#include <optional>
#include <thread>

namespace {

constexpr char kCreatePath[] = "/tolv/api/qrcode/create_login";
constexpr char kImagePath[] = "/tolv/api/qrcode/image";
constexpr char kQueryPath[] = "/tolv/api/qrcode/query";
constexpr char kExchangePath[] = "/tolv/api/users/login/qrcode/exchange_token";

// The kit's manual timers that also count starts and stops made off the GUI thread, which the
// kit's own assertion catches only in debug builds.
class GuiThreadTimers : public ManualTimerSource
{
public:
    GuiThreadTimers() { SetTimerSource(this); }
    ~GuiThreadTimers() override { SetTimerSource(nullptr); }
    void Start(Key key, int elapse_ms, Tick tick) override
    {
        check();
        ManualTimerSource::Start(key, elapse_ms, std::move(tick));
    }
    bool Stop(Key key) override
    {
        check();
        return ManualTimerSource::Stop(key);
    }
    std::atomic<int> offGuiThread{0};

private:
    void check()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++offGuiThread;
    }
};

class LoginQrCodeTest : public LoginWindowTest
{
protected:
    void TearDown() override
    {
        LoginWindowTest::TearDown();
        EXPECT_EQ(timers.offGuiThread.load(), 0) << "window timers started or stopped off the GUI thread";
    }

    // Opens the window and its QR-code page; returns once the code's image is shown.
    LoginForm *openQrPage()
    {
        LoginForm *form = openShown();
        if (!form)
            return nullptr;
        find<CButtonUI>(form, "switchbtn")->Activate();
        EXPECT_EQ(form->CurrentPage(), LoginForm::kPageQrCode);
        EXPECT_TRUE(pump([&] { return !find(form, "qrcode")->GetBkImage().isEmpty(); }));
        return form;
    }
    // The uuid of the newest code the window fetched the image of.
    QString uuid()
    {
        const auto images = server.requestsTo(kImagePath);
        return images.isEmpty() ? QString()
                                : QUrlQuery(QString::fromLatin1(images.last().query))
                                      .queryItemValue(QStringLiteral("uuid"));
    }
    void steer(const char *action, const QString &code = {})
    {
        control(QStringLiteral("tolv.qrcode"),
                {{QStringLiteral("uuid"), code.isEmpty() ? uuid() : code},
                 {QStringLiteral("action"), QLatin1String(action)}});
    }
    int queries() { return server.requestsTo(kQueryPath).size(); }
    // Ticks timer 0 until `done` holds (ticks during a poll are lost); no tick after that, so
    // no poll is left waiting at the role when the test ends.
    bool tickUntil(const std::function<bool()> &done)
    {
        return pump([&] {
            if (done())
                return true;
            timers.Advance(1000);
            return false;
        });
    }
    // Until `polls` queries have been sent in all.
    bool pollUntil(int polls)
    {
        return tickUntil([&] { return queries() >= polls; });
    }
    bool pollUntilPage(LoginForm *form, int page)
    {
        return tickUntil([&] { return form->CurrentPage() == page; });
    }
    static DevServer::Reply Failure(int code, const char *reason)
    {
        DevServer::Reply reply;
        reply.status = 400;
        reply.body = QStringLiteral(R"({"code": %1, "reason": "%2"})").arg(code).arg(QString::fromUtf8(reason)).toUtf8();
        return reply;
    }
    static std::pair<const void *, unsigned> timer0(LoginForm *form)
    {
        return {static_cast<const CWindowWnd *>(form), LoginForm::kQrPollTimer};
    }
    // Forgets what a finished sign-in left for the next window: the current user, remembered
    // users and the previous method, which would open the next window on another page.
    static void forgetSignIns()
    {
        ClearCurrentUser();
        std::vector<User> users;
        LoadRecentUsers(users);
        for (const User &user : users)
            DeleteStoredUser(user.id);
        SavePreviousLoginMethod(1);
    }
    void qrOptions(const QJsonObject &members)
    {
        QJsonObject message = members;
        control(QStringLiteral("tolv.qrcode_login"), message);
    }

    GuiThreadTimers timers;
};

TEST_F(LoginQrCodeTest, ScanThenConfirmSignsInWithModeFourAndKindSeventeen)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    steer("scan");
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    EXPECT_EQ(find(form, "errortitle")->GetText(), QStringLiteral("扫码成功"));
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("请在手机上点击确认以登录"));
    EXPECT_EQ(find(form, "erroricon")->GetBkImage(), QStringLiteral("img/pic_login_success.png"));

    steer("confirm");
    const int before = queries();
    ASSERT_TRUE(pollUntil(before + 1));
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_EQ(finished.size(), 7u);
    EXPECT_EQ(finished[0], "0");
    EXPECT_EQ(finished[3], "4");
    User current;
    ASSERT_TRUE(GetCurrentUser(current));
    EXPECT_EQ(current.user_login_method, 17);
    EXPECT_EQ(current.id, finished[1]);
    EXPECT_EQ(LoadPreviousLoginMethod(), 17);
    EXPECT_FALSE(timers.IsRunning(timer0(form)));
}

// The remember rule: the game configuration's "web_token_persist" and the exchange's
// "is_remember" keep the user, else only the placeholder stands for the QR-code sign-in.
struct RememberCase
{
    const char *name;
    bool remember;
    bool persist;
    bool userKept;
};

class LoginQrRememberTest : public LoginQrCodeTest, public testing::WithParamInterface<RememberCase>
{
};

TEST_P(LoginQrRememberTest, KeepsTheUserOrOnlyThePlaceholder)
{
    const RememberCase &c = GetParam();
    control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                            {QStringLiteral("value"), QJsonObject{{QStringLiteral("web_token_persist"), c.persist}}},
                                            {QStringLiteral("merge"), true}});
    qrOptions({{QStringLiteral("is_remember"), c.remember}});
    onNetThread([&] {
        GameConfig config;
        std::string error;
        ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
        ASSERT_EQ(config.web_token_persist, c.persist);
    });
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    steer("confirm");
    ASSERT_TRUE(pollUntil(1));
    const std::vector<std::string> finished = waitLoginFinished();
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished[0], "0");
    ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    std::vector<User> users;
    LoadRecentUsers(users);
    int placeholders = 0, kept = 0;
    for (const User &user : users) {
        placeholders += user.id == LoginForm::kQrPlaceholderId;
        kept += user.id == finished[1];
    }
    EXPECT_EQ(kept, c.userKept ? 1 : 0);
    EXPECT_EQ(placeholders, c.userKept ? 0 : 1);
    EXPECT_EQ(users.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginQrRememberTest,
                         testing::Values(RememberCase{"Remembered", true, true, true},
                                         RememberCase{"NotRemembered", false, true, false},
                                         RememberCase{"NotPersisted", true, false, false}),
                         [](const testing::TestParamInfo<RememberCase> &info) { return std::string(info.param.name); });

// The "channel_login_flow" steps of a QR-code sign-in as the game's recorder receives them.
TEST_F(LoginQrCodeTest, EachStepOfTheSignInIsRecordedAsAFlowStep)
{
    const QString start = QStringLiteral(
        R"({"event_data":{"is_webview":0,"login_type":"qrcode"},"event_name":"login_spec_type_start","status":0})");
    const QString confirmed = QStringLiteral(
        R"({"event_data":{"code":0,"is_webview":1,"login_type":"qrcode","result":0},"event_name":"login_spec_type_done","status":0})");
    const QString exchangeStart = QStringLiteral(
        R"({"event_data":{"is_webview":0,"login_type":"qrcode"},"event_name":"login_get_token_start","status":0})");
    struct Case
    {
        const char *name;
        const char *action;
        bool exchangeRefused;
        QStringList steps;
    } cases[] = {
        {"signed in", "confirm", false,
         {start, confirmed, exchangeStart,
          QStringLiteral(R"({"event_data":{"code":0,"is_webview":0,"login_type":"qrcode","result":0},"event_name":"login_get_token_done","status":0})")}},
        {"code expired", "expire", false,
         {start, QStringLiteral(R"({"event_data":{"code":1345,"is_webview":0,"login_type":"qrcode","result":1},"event_name":"login_spec_type_done","status":10})")}},
        {"exchange refused", "confirm", true,
         {start, confirmed, exchangeStart,
          QStringLiteral(R"({"event_data":{"code":1500,"is_webview":0,"login_type":"qrcode","result":1},"event_name":"login_get_token_done","status":10})")}},
    };
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        drainUiThread();
        const int before = flowSteps().size();
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        if (c.exchangeRefused)
            server.script("POST", kExchangePath, Failure(1500, "系统繁忙"));
        const bool signedIn = std::string(c.action) == "confirm" && !c.exchangeRefused;
        steer(c.action);
        ASSERT_TRUE(tickUntil([&] { return flowSteps().size() >= before + c.steps.size(); }));
        drainUiThread();
        EXPECT_EQ(flowSteps().mid(before), c.steps);
        if (!signedIn)
            form->CloseForm(1);
        ASSERT_FALSE(waitLoginFinished(seen++).empty());
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
        forgetSignIns();
    }
}

// A QR-code sign-in of the account system that waits on page 5 for the platform: the chosen
// platform goes to the game and to the remembered user, never to the placeholder that stands for
// the QR-code sign-in when the user is not remembered.
TEST_F(LoginQrCodeTest, TheChosenPlatformNeverGoesToThePlaceholder)
{
    struct Case
    {
        const char *name;
        bool remembered;
    } cases[] = {{"user remembered", true}, {"placeholder only", false}};
    const QJsonObject qr{{QStringLiteral("type"), 17}, {QStringLiteral("name"), QStringLiteral("扫码登录")}};
    const QJsonObject account{{QStringLiteral("type"), 1}, {QStringLiteral("name"), QStringLiteral("账号登录")}};
    control(QStringLiteral("tolv.login_methods"),
            {{QStringLiteral("value"),
              QJsonObject{{QStringLiteral("expire_time"), 3600},
                          {QStringLiteral("entrance"), QJsonArray{QJsonArray{account}, QJsonArray{qr}}},
                          {QStringLiteral("config"),
                           QJsonObject{{QStringLiteral("17"),
                                        QJsonObject{{QStringLiteral("select_platforms"), QJsonArray{1, 2}}}}}},
                          {QStringLiteral("select_platform"), false},
                          {QStringLiteral("qrcode_select_platform"), true},
                          {QStringLiteral("list_scheme"), 1}}}});
    ClearLoginMethodsCache();
    control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                            {QStringLiteral("value"), QJsonObject{{QStringLiteral("web_token_persist"), true}}},
                                            {QStringLiteral("merge"), true}});
    onNetThread([&] {
        GameConfig config;
        std::string error;
        ASSERT_TRUE(core.GetGameConfig(config, error, true)) << error;
    });
    std::size_t seen = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The service's user of the account system, as the exchange hands it over.
        const QByteArray clientData = QByteArray(R"({"display_username":"玩家一号"})").toBase64();
        DevServer::Reply exchanged;
        exchanged.body = QStringLiteral(
            R"({"code": 200, "msg": "ok", "device": {"id": "d"}, "ext_info": {"is_remember": %1},
                "user": {"id": "1001", "token": "tk-qr", "login_type": 1, "login_channel": "orlimar",
                         "client_username": "player@example.org", "username": "player@example.org",
                         "nickname": "玩家", "avatar": "", "need_mask": false,
                         "pc_ext_info": {"src_client_type": 1}, "client_data": "%2"}})")
                             .arg(c.remembered ? QStringLiteral("true") : QStringLiteral("false"),
                                  QString::fromLatin1(clientData))
                             .toUtf8();
        server.script("POST", kExchangePath, exchanged);
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        steer("confirm");
        ASSERT_TRUE(tickUntil([&] { return form->CurrentPage() == LoginForm::kPageSelectPlatform; }));
        EXPECT_TRUE(find(form, "platform_selection_btn_ios")->IsVisible());
        EXPECT_TRUE(game.callsOf(1).size() == seen) << "no result before the choice";
        find<CButtonUI>(form, "platform_selection_btn_ios")->Activate();
        const std::vector<std::string> finished = waitLoginFinished(seen++);
        ASSERT_EQ(finished.size(), 7u);
        EXPECT_EQ(finished[0], "0");
        EXPECT_EQ(finished[3], "4");
        EXPECT_EQ(finished[4], "ios");
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));

        const User placeholder = LoadStoredUser(LoginForm::kQrPlaceholderId);
        EXPECT_EQ(placeholder.id.empty(), c.remembered);
        EXPECT_EQ(placeholder.platform_selected, "");
        EXPECT_EQ(LoadStoredUser("1001").platform_selected, c.remembered ? "ios" : "");
        forgetSignIns();
    }
}

TEST_F(LoginQrCodeTest, TenFailedQueriesKeepPollingAndTheEleventhShowsTheErrorPage)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    server.script("GET", kQueryPath, Failure(1500, "系统繁忙"), 10);
    server.script("GET", kQueryPath, Failure(1501, "网络异常"), 1);
    ASSERT_TRUE(pollUntil(10));
    drainUiThread();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageQrCode);
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    EXPECT_EQ(queries(), 11);
    EXPECT_EQ(find(form, "errortitle")->GetText(), QStringLiteral("登录失败"));
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("网络异常"));
    EXPECT_FALSE(timers.IsRunning(timer0(form)));
}

TEST_F(LoginQrCodeTest, AReplyForAnotherUuidChangesNothingNotEvenTheBudget)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    DevServer::Reply other;
    other.body = R"({"code": 200, "msg": "ok", "qrcode": {"uuid": "qr-other", "status": 2},
                     "login_info": {"code": "x", "src_client_type": 4, "login_channel": "orlimar"}})";
    server.script("GET", kQueryPath, Failure(1500, "系统繁忙"), 10);
    server.script("GET", kQueryPath, other, 1);
    server.script("GET", kQueryPath, Failure(1502, "最后一次"), 1);
    ASSERT_TRUE(pollUntil(11));
    drainUiThread();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageQrCode);
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    EXPECT_EQ(queries(), 12);
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("最后一次"));
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(LoginQrCodeTest, AnExpiredCodeEndsPollingAtOnce)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    steer("expire");
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    EXPECT_EQ(find(form, "errormsg")->GetText(), QStringLiteral("二维码已过期"));
    EXPECT_EQ(queries(), 1);
    EXPECT_FALSE(timers.IsRunning(timer0(form)));
}

TEST_F(LoginQrCodeTest, TheQueryIntervalSetsTimerZero)
{
    for (const auto &[interval, elapse] : {std::pair{0, 1000}, std::pair{-2, 1000}, std::pair{3, 3000}}) {
        SCOPED_TRACE(interval);
        qrOptions({{QStringLiteral("query_interval"), interval}});
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        EXPECT_EQ(timers.ElapseOf(timer0(form)), elapse);
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginQrCodeTest, TheRetryStartsOverWithANewCode)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    const QString first = uuid();
    steer("cancel");
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    find<CButtonUI>(form, "errorrefresh")->Activate();
    ASSERT_TRUE(pump([&] { return server.requestsTo(kImagePath).size() == 2; }));
    ASSERT_TRUE(pump([&] { return !find(form, "qrcode")->GetBkImage().isEmpty(); }));
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageQrCode);
    EXPECT_NE(uuid(), first);
    EXPECT_EQ(server.requestsTo(kCreatePath).size(), 2);
    steer("scan");
    ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
    EXPECT_EQ(find(form, "errortitle")->GetText(), QStringLiteral("扫码成功"));
}

TEST_F(LoginQrCodeTest, ShowingThePageAgainKeepsTheCode)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    find<CButtonUI>(form, "switchbtn")->Activate();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    find<CButtonUI>(form, "switchbtn")->Activate();
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageQrCode);
    drainUiThread();
    EXPECT_EQ(server.requestsTo(kCreatePath).size(), 1);
}

TEST_F(LoginQrCodeTest, ScannedWhileOnTheAccountPageOnlySetsTheResultTexts)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    find<CButtonUI>(form, "switchbtn")->Activate();
    ASSERT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
    steer("scan");
    ASSERT_TRUE(tickUntil([&] { return find(form, "errortitle")->GetText() == QStringLiteral("扫码成功"); }));
    EXPECT_EQ(form->CurrentPage(), LoginForm::kPageAccount);
}

// Scanners: the emphasised one's tip once, cancelled by hovering another; the flip at the right.
class LoginQrScannerTest : public LoginQrCodeTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(LoginQrCodeTest::SetUp());
        QJsonArray scanners;
        for (const char *type : {"app", "Velkyn", "other", "wide"})
            scanners.append(QJsonObject{{QStringLiteral("name"), std::string(type) == "wide"
                                                                     ? QStringLiteral("wide 名字很长的扫码应用程序")
                                                                     : QStringLiteral("%1 扫一扫").arg(QLatin1String(type))},
                                        {QStringLiteral("icon"), QString()},
                                        {QStringLiteral("url"), std::string(type) == "app" ? QString() : QStringLiteral("https://scan.example/%1").arg(QLatin1String(type))},
                                        {QStringLiteral("template_type"), QLatin1String(type)}});
        qrOptions({{QStringLiteral("scanners"), scanners},
                   {QStringLiteral("scanner_download_guide_text"), QStringLiteral("没有扫码工具？")},
                   {QStringLiteral("scanner_download_guide_link"), QStringLiteral("<a link::https://dl.example/app>下载</a>")}});
    }
    CScannerIconUI *scanner(LoginForm *form, int index)
    {
        return dynamic_cast<CScannerIconUI *>(find<CContainerUI>(form, "qrcode_icons_container")->GetItemAt(index + 1));
    }
    void notify(LoginForm *form, CControlUI *sender, const char *type)
    {
        TNotifyUI msg;
        msg.sType = QLatin1String(type);
        msg.pSender = sender;
        form->Notify(msg);
    }
    // The switch tip's window, made by hovering the switch button on the QR-code page once the
    // download guide is there.
    // Handles are given in order, so the tip's follows the login window's.
    PelvSwitchtipForm *hoverSwitchButton(LoginForm *form)
    {
        notify(form, find(form, "switchbtn"), "mouseenter");
        constexpr WindowHandle kSpan = 1000;
        for (WindowHandle handle = form->GetHWND() + 1; handle < form->GetHWND() + kSpan; ++handle) {
            if (auto *tip = dynamic_cast<PelvSwitchtipForm *>(CWindowWnd::FromHandle(handle)))
                return tip;
        }
        return nullptr;
    }
};

TEST_F(LoginQrScannerTest, TheEmphasisedScannersTipShowsOnceForFiveSeconds)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    // Only the emphasis is under test: no status poll is left waiting at the role.
    form->KillTimer(LoginForm::kQrPollTimer);
    auto *tip = find(form, "scanner_icon_tip");
    ASSERT_TRUE(pump([&] { return tip->IsVisible(); }));
    EXPECT_EQ(tip->GetText(), QStringLiteral("Velkyn 扫一扫"));
    EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page1_scanners")));
    timers.Advance(4999);
    EXPECT_TRUE(tip->IsVisible());
    timers.Advance(1);
    EXPECT_FALSE(tip->IsVisible());
    // Hovering shows the tip again; the emphasis never returns.
    notify(form, scanner(form, 2), "mouseenter");
    EXPECT_TRUE(tip->IsVisible());
    notify(form, scanner(form, 2), "mouseleave");
    EXPECT_FALSE(tip->IsVisible());
    form->ShowTab(LoginForm::kPageAccount, true);
    form->ShowTab(LoginForm::kPageQrCode, true);
    timers.Advance(6000);
    EXPECT_FALSE(tip->IsVisible());
}

TEST_F(LoginQrScannerTest, HoveringAnotherScannerCancelsTheEmphasis)
{
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    auto *tip = find(form, "scanner_icon_tip");
    ASSERT_TRUE(pump([&] { return tip->IsVisible(); }));
    notify(form, scanner(form, 0), "mouseenter");
    EXPECT_EQ(tip->GetText(), QStringLiteral("app 扫一扫"));
    EXPECT_FALSE(timers.IsRunning({static_cast<const CWindowWnd *>(form), LoginForm::kEmphasisTimer}));
    EXPECT_TRUE(logged("[QrcodeScannerEmphasizer::CancelEmphasizeTimer]CancelEmphasizeTimer"));
}

TEST_F(LoginQrScannerTest, ATipAtTheRightFlipsAndALinklessScannerOpensNothing)
{
    formtest::FakeXdgOpen opener;
    LoginForm *form = openQrPage();
    ASSERT_TRUE(form);
    auto *tip = find(form, "scanner_icon_tip");
    ASSERT_TRUE(pump([&] { return scanner(form, 3)->GetPos().width() > 0; }));
    notify(form, scanner(form, 3), "mouseenter");
    const QRect item = scanner(form, 3)->GetPos();
    const QRect at = tip->GetFloatPos();
    EXPECT_TRUE(tip->GetBkImage().contains(QStringLiteral("pic_scan_notice_r.png"))) << tip->GetBkImage().toStdString();
    EXPECT_EQ(at.right() + 1, item.left() + 30);
    EXPECT_EQ(at.top(), item.bottom() + 1);
    notify(form, scanner(form, 0), "mouseenter");
    EXPECT_TRUE(tip->GetBkImage().contains(QStringLiteral("pic_scan_notice.png")));

    EXPECT_TRUE(scanner(form, 0)->HasNoLink());
    notify(form, scanner(form, 0), "click");
    notify(form, scanner(form, 1), "click");
    ASSERT_TRUE(pump([&] { return !opener.Addresses().isEmpty(); }));
    EXPECT_EQ(opener.Addresses(), QStringList{QStringLiteral("https://scan.example/Velkyn")});
    EXPECT_FALSE(find(form, "qrcode_download_guide_placeholder")->IsVisible());
    EXPECT_TRUE(find(form, "qrcode_download_guide_link")->IsVisible());
}

// The switch tip sits beside the window's right edge, scaled, with the window's own tip text;
// it follows the window's moves, and once hidden it stays hidden when the window reappears.
TEST_F(LoginQrScannerTest, TheSwitchTipSitsRightOfTheWindowAndFollowsIt)
{
    for (int zoom : {100, 150}) {
        SCOPED_TRACE(zoom);
        formtest::ScopedForceZoom option(zoom);
        const auto s = [zoom](int n) { return n * zoom / 100; };
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        PelvSwitchtipForm *tipForm = hoverSwitchButton(form);
        ASSERT_TRUE(tipForm);
        QWidget *tip = tipForm->GetWidget();
        EXPECT_EQ(tip->windowTitle(), QStringLiteral("TOLV_PELV_SWiTCHTIP"));
        ASSERT_TRUE(pump([&] { return tip->isVisible(); }));
        EXPECT_FALSE(find(form, "switchtippelv")->IsVisible());
        EXPECT_EQ(tipForm->GetPaintManager().FindControl(QStringLiteral("switchtip"))->GetText(),
                  find(form, "switchtippelv")->GetText());
        EXPECT_FALSE(find(form, "switchtippelv")->GetText().isEmpty());
        EXPECT_EQ(tip->size(), QSize(s(106), s(42)));
        const QRect login = form->GetWidget()->geometry();
        const QPoint beside(login.x() + login.width() + s(5), login.y() + s(425));
        EXPECT_TRUE(pump([&] { return tip->pos() == beside; })) << tip->pos().x() << "," << tip->pos().y();

        form->GetWidget()->move(login.topLeft() + QPoint(40, 30));
        EXPECT_TRUE(pump([&] { return tip->pos() == beside + QPoint(40, 30); }));
        form->OnWinEvent(BaseForm::kEventHide);
        ASSERT_TRUE(pump([&] { return !tip->isVisible(); }));
        form->OnWinEvent(BaseForm::kEventShow);
        ASSERT_TRUE(pump([&] { return tip->isVisible(); }));

        // Leaving the button hides the tip, and it stays hidden through the window's hide and show.
        notify(form, find(form, "switchbtn"), "mouseleave");
        EXPECT_FALSE(tip->isVisible());
        form->OnWinEvent(BaseForm::kEventHide);
        form->OnWinEvent(BaseForm::kEventShow);
        ASSERT_TRUE(pump([&] { return form->GetWidget()->isVisible(); }));
        drainUiThread();
        EXPECT_FALSE(tip->isVisible());
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginQrScannerTest, GalleryOfTheSwitchTip)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        PelvSwitchtipForm *tip = hoverSwitchButton(form);
        ASSERT_TRUE(tip);
        ASSERT_TRUE(pump([&] { return tip->GetWidget()->isVisible(); }));
        EXPECT_TRUE(saveShot(tip->GetWidget(), QStringLiteral("PelvSwitchtipForm_%1").arg(zoom)));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

TEST_F(LoginQrCodeTest, Gallery)
{
    for (int zoom : {100, 150}) {
        formtest::ScopedForceZoom option(zoom);
        LoginForm *form = openQrPage();
        ASSERT_TRUE(form);
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page1_%1").arg(zoom)));
        steer("scan");
        ASSERT_TRUE(pollUntilPage(form, LoginForm::kPageResult));
        EXPECT_TRUE(saveShot(form->GetWidget(), QStringLiteral("LoginForm_page2_scanned_%1").arg(zoom)));
        form->CloseForm(1);
        ASSERT_TRUE(pump([] { return LoginForm::Current() == nullptr; }));
    }
}

// The model on a worker thread with a message loop, as the core runs it.
class QrCodeModelTest : public RoleTest
{
protected:
    using Model = Tolv::Login::QrCode::Model;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        ASSERT_TRUE(worker.StartWithLoop(0));
        model.SetExecutor([this](Model::Task task) {
            worker.message_loop()->PostTask(qbase::NewRunnableFunction(std::move(task)));
        });
        std::atomic<bool> known{false};
        worker.message_loop()->PostTask(qbase::NewRunnableFunction([&] {
            workerThread = std::this_thread::get_id();
            known = true;
        }));
        ASSERT_TRUE(pump([&] { return known.load(); }));
        // The poll's period passes when the case moves this clock on, not in real time.
        const qbase::Clock &real = qbase::CurrentClock();
        clock.emplace(real.TickCount(), real.UnixMicroseconds());
    }
    void TearDown() override
    {
        clock.reset();
        worker.Stop();
        RoleTest::TearDown();
    }
    Model::TCreateQrCodeRes create()
    {
        std::optional<Model::TCreateQrCodeRes> result;
        std::mutex lock;
        model.CreateQrCode([&](Model::TCreateQrCodeRes r) {
            EXPECT_EQ(std::this_thread::get_id(), workerThread);
            std::lock_guard<std::mutex> hold(lock);
            result = std::move(r);
        });
        EXPECT_TRUE(pump([&] {
            std::lock_guard<std::mutex> hold(lock);
            return result.has_value();
        }));
        std::lock_guard<std::mutex> hold(lock);
        return result.value_or(Model::TCreateQrCodeRes());
    }
    // Starts polling and collects its results.
    void start()
    {
        model.StartPolling([this](Model::TPollingQrCodeRes r) {
            EXPECT_EQ(std::this_thread::get_id(), workerThread);
            std::lock_guard<std::mutex> hold(m_lock);
            m_polls.push_back(std::move(r));
        });
    }
    std::vector<Model::TPollingQrCodeRes> polls()
    {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_polls;
    }
    // Moves the clock on one period at a time until `count` polls have answered.
    bool waitPolls(std::size_t count)
    {
        while (polls().size() < count) {
            const std::size_t seen = polls().size();
            drainWorker(); // the poll timer is set for its next period
            clock->advanceMilliseconds(1000);
            drainWorker(); // and the woken loop finds it due
            if (!pump([&] { return polls().size() > seen; }))
                return false;
        }
        return true;
    }
    // Every task posted to the worker so far has run.
    void drainWorker()
    {
        std::atomic<bool> reached{false};
        worker.message_loop()->PostTask(qbase::NewRunnableFunction([&] { reached = true; }));
        pump([&] { return reached.load(); });
    }
    bool stop()
    {
        std::atomic<int> running{-1};
        model.StopPolling([&](bool was) { running = was; });
        EXPECT_TRUE(pump([&] { return running.load() != -1; }));
        return running.load() == 1;
    }

    qbase::FrameworkThread worker{"QrModelTest"};
    std::thread::id workerThread;
    Model model;
    std::optional<FakeClock> clock;

private:
    std::mutex m_lock;
    std::vector<Model::TPollingQrCodeRes> m_polls;
};

TEST_F(QrCodeModelTest, WithoutAnExecutorNothingHappens)
{
    Model idle;
    bool called = false;
    idle.CreateQrCode([&](Model::TCreateQrCodeRes) { called = true; });
    idle.IsQrCodeLoginOffered([&](bool) { called = true; });
    drainUiThread();
    EXPECT_FALSE(called);
}

TEST_F(QrCodeModelTest, CreateGivesTheUuidAndImageAndConfirmationSignsIn)
{
    std::atomic<int> offered{-1};
    model.IsQrCodeLoginOffered([&](bool yes) { offered = yes; });
    ASSERT_TRUE(pump([&] { return offered.load() != -1; }));
    EXPECT_EQ(offered.load(), 0); // the role's methods have no settings for kind 17

    const Model::TCreateQrCodeRes created = create();
    ASSERT_EQ(created.code, 0) << created.message;
    EXPECT_FALSE(created.uuid.empty());
    EXPECT_EQ(created.image.substr(1, 3), "PNG");

    model.SetUuid(created.uuid);
    const QString uuid = QString::fromStdString(created.uuid);
    control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), uuid}, {QStringLiteral("action"), QStringLiteral("scan")}});
    start();
    ASSERT_TRUE(waitPolls(1));
    EXPECT_EQ(polls()[0].state, Model::kScanned);
    EXPECT_EQ(polls()[0].uuid, created.uuid);
    control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), uuid}, {QStringLiteral("action"), QStringLiteral("confirm")}});
    ASSERT_TRUE(waitPolls(2));
    const Model::TPollingQrCodeRes signedIn = polls()[1];
    EXPECT_EQ(signedIn.code, 0) << signedIn.message;
    EXPECT_EQ(signedIn.state, Model::kSignedIn);
    EXPECT_EQ(signedIn.user.user_login_method, 17);
    EXPECT_FALSE(signedIn.user.token.empty());
    EXPECT_FALSE(signedIn.user.display_username.empty());
    EXPECT_FALSE(stop()); // status 2 stopped the timer
}

TEST_F(QrCodeModelTest, TheBudgetStartsAtZeroAndASuccessRefillsIt)
{
    const Model::TCreateQrCodeRes created = create();
    ASSERT_EQ(created.code, 0);
    model.SetUuid(created.uuid);
    DevServer::Reply failure;
    failure.status = 400;
    failure.body = R"({"code": 1500, "reason": "系统繁忙"})";
    // One plain success (budget 10), then eleven failures: ten transient, the last gives up.
    start();
    ASSERT_TRUE(waitPolls(1));
    EXPECT_EQ(polls()[0].state, Model::kWaiting);
    server.script("GET", kQueryPath, failure, 11);
    ASSERT_TRUE(waitPolls(12));
    const auto all = polls();
    for (int i = 1; i <= 10; ++i)
        EXPECT_EQ(all[i].state, Model::kTransientFailure) << i;
    EXPECT_EQ(all[11].state, Model::kGivenUp);
    EXPECT_FALSE(stop());

    // A new uuid starts over with an empty budget: the first failure gives up.
    const Model::TCreateQrCodeRes second = create();
    model.SetUuid(second.uuid);
    server.script("GET", kQueryPath, failure, 1);
    start();
    ASSERT_TRUE(waitPolls(13));
    EXPECT_EQ(polls()[12].state, Model::kGivenUp);
    EXPECT_EQ(polls()[12].uuid, second.uuid);
}

TEST_F(QrCodeModelTest, AnEndedCodeStopsThePoll)
{
    const Model::TCreateQrCodeRes created = create();
    model.SetUuid(created.uuid);
    control(QStringLiteral("tolv.qrcode"), {{QStringLiteral("uuid"), QString::fromStdString(created.uuid)},
                                            {QStringLiteral("action"), QStringLiteral("cancel")}});
    start();
    ASSERT_TRUE(waitPolls(1));
    EXPECT_EQ(polls()[0].state, Model::kEnded);
    EXPECT_EQ(polls()[0].code, 1349);
    EXPECT_FALSE(stop());
}

} // namespace
