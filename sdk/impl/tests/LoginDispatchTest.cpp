// The login entry over the signed-in game: the dispatch between the login window and the silent
// Corvanet sign-in against the account-and-payment role, one core window at a time, the
// preparation on the net thread when init left it to the login, and the Corvanet and ticket
// reply-code maps.
#include "SignedInFixture.h"

#include "fake_native_layers.h"
#include "init_parameters.h"
#include "login_dispatch.h"
#include "login_form.h"
#include "login_reply_codes.h"

#include <QTemporaryDir>

#include <string>
#include <thread>
#include <vector>

namespace {

struct DispatchStep
{
    bool fromSwitchAccount;
    bool hasToken;
    bool skipSso;
    LoginRoute expected;
};

struct DispatchRow
{
    const char *name;
    std::vector<DispatchStep> steps;
};

constexpr LoginRoute kWindow = LoginRoute::Window;
constexpr LoginRoute kSilent = LoginRoute::Silent;

} // namespace

TEST(LoginDispatchRule, TheFirstLoginWithATokenIsSilentAndASwitchNeverIs)
{
    const DispatchRow rows[] = {
        {"skip-SSO: the first token login is silent, the second opens the window",
         {{false, true, true, kSilent}, {false, true, true, kWindow}}},
        {"without skip-SSO every token login is silent",
         {{false, true, false, kSilent}, {false, true, false, kSilent}}},
        {"a switch opens the window and leaves the first login unused",
         {{true, true, false, kWindow}, {false, true, true, kSilent}}},
        {"a login without a token leaves the first login unused",
         {{false, false, true, kWindow}, {false, true, true, kSilent}}},
    };
    for (const DispatchRow &row : rows) {
        LoginDispatch dispatch;
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            const DispatchStep &step = row.steps[i];
            EXPECT_EQ(dispatch.Next(step.fromSwitchAccount, step.hasToken, step.skipSso),
                      step.expected)
                << row.name << ", login " << i + 1;
        }
    }
}

TEST(LoginReplyCodes, CorvanetAndTicketRefusalsMapToTheirFailureCodes)
{
    struct Row
    {
        int reply;
        int corvanet;
        int ticketLogin;
        int ticketSlot;
        bool boxFirst;
    };
    const Row rows[] = {
        {1306, 51, 25, 6, false}, {1418, 22, 22, 2, true}, {1419, 23, 23, 3, true},
        {-3, 26, 26, 7, false},   {-1, 24, 24, 4, false},  {3000, 52, 25, 5, false},
        {1302, 25, 25, 5, false}, {0, 25, 25, 5, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(CorvanetLoginFailureCode(row.reply), row.corvanet) << row.reply;
        const TicketLoginFailureCodes ticket = TicketLoginFailureCodesOf(row.reply);
        EXPECT_EQ(ticket.login, row.ticketLogin) << row.reply;
        EXPECT_EQ(ticket.ticket, row.ticketSlot) << row.reply;
        EXPECT_EQ(ShowsReplyMessageFirst(row.reply), row.boxFirst) << row.reply;
    }
}

namespace {

constexpr char kCorvanetRoute[] = "/tolv/api/users/login/corvanet/auth";
constexpr char kTicketRoute[] = "/tolv/api/users/login/ticket";

class LoginDispatchTest : public SignedInTest
{
protected:
    // The fixture's init left the session to it; the logins here find it prepared.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SignedInTest::SetUp());
        setFlag("tolv_option_delay_init_device", false);
    }
    void TearDown() override
    {
        if (LoginForm *form = LoginForm::Current())
            form->CloseForm(1);
        drainUiThread();
        SignedInTest::TearDown();
    }
    void setText(const char *key, const std::string &value) { core.SetOption(key, value.c_str()); }
    void setFlag(const char *key, bool value) { core.SetOption(key, &value); }
    // A single-sign-on token that the role takes for the catalogue's player.
    std::string ssoToken()
    {
        return control(QStringLiteral("tolv.ticket"))[QStringLiteral("ticket")]
            .toString()
            .toStdString();
    }
    int corvanetCalls() { return callsTo(QStringLiteral("api/users/login/corvanet/auth")); }
    int callsTo(const QString &route)
    {
        int count = 0;
        for (const QJsonValue &call :
             control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray())
            count += call.toObject()[QStringLiteral("route")].toString() == route;
        return count;
    }
    bool waitForSlot(int slot, std::size_t count)
    {
        return pump([&] { return game.callsOf(slot).size() >= count; });
    }
    // The next request to `route` is refused with `code` and the reason "拒绝".
    void refuseNext(const QByteArray &route, int code)
    {
        const QJsonObject body{{QStringLiteral("code"), code},
                               {QStringLiteral("reason"), QStringLiteral("拒绝")}};
        server.script("POST", route,
                      reply(400, QJsonDocument(body).toJson(QJsonDocument::Compact)));
    }
    // Records each confirmation box with the number of slot-1 and slot-22 reports made before
    // it; the player confirms.
    void recordNotices()
    {
        core.SetNoticeOperation([this](const std::u16string &message, const std::u16string &cancel,
                                       const std::u16string &confirm,
                                       CTolvImp::ConfirmAnswer answered) {
            notices.push_back(QString::fromStdU16String(message + u"|" + cancel + u"|" + confirm)
                                  .toStdString()
                              + "|before="
                              + std::to_string(game.callsOf(1).size() + game.callsOf(22).size()));
            answered(true);
        });
    }

    std::vector<std::string> notices;
};

} // namespace

TEST_F(LoginDispatchTest, TheFirstTokenLoginIsSilentThenTheWindowOpensOneAtATime)
{
    setText("tolv_option_corvanet_sso_token", ssoToken());
    setFlag("tolv_option_corvanet_skip_sso_login", true);

    EXPECT_EQ(core.Login(1, 0, true, false), 0);
    EXPECT_TRUE(logged("corvanet sso token has setted, login silently"));
    ASSERT_TRUE(waitForSlot(1, 1));
    const SlotCall silent = game.callsOf(1).front();
    EXPECT_EQ(silent.arguments[0], "0");
    EXPECT_EQ(silent.arguments[1], user.id);
    EXPECT_EQ(silent.arguments[3], "6") << "login mode 6";
    EXPECT_EQ(corvanetCalls(), 1);
    EXPECT_EQ(LoginForm::Current(), nullptr);

    core.Login(1, 0, true, false);
    ASSERT_NE(LoginForm::Current(), nullptr) << "the second login opens the window";
    EXPECT_TRUE(core.IsFormVisible());
    LoginForm *const first = LoginForm::Current();

    clearLoggedLines();
    core.Login(1, 0, true, false);
    EXPECT_TRUE(logged("A form already shown!"));
    EXPECT_EQ(LoginForm::Current(), first);
    drainUiThread();
    EXPECT_EQ(game.callsOf(1).size(), 1u) << "a refused login is not reported";
    EXPECT_EQ(corvanetCalls(), 1);
}

TEST_F(LoginDispatchTest, ASwitchOfAccountNeverSignsInSilently)
{
    setText("tolv_option_corvanet_sso_token", ssoToken());
    core.SwitchAccount();
    ASSERT_EQ(game.callsOf(2).size(), 1u);
    EXPECT_EQ(game.callsOf(2)[0].arguments[0], user.id) << "the logout comes first";
    EXPECT_NE(LoginForm::Current(), nullptr);
    drainUiThread();
    EXPECT_TRUE(game.callsOf(1).empty());
    EXPECT_EQ(corvanetCalls(), 0);
}

TEST_F(LoginDispatchTest, InDirectChannelModeNoFormCountsAsShown)
{
    setText("tolv_option_login_style", "2");
    setText("tolv_option_auth_channel", "corvanet");
    core.Login(1, 0, true, false);
    EXPECT_TRUE(logged("login form is visible"));
    LoginForm *const first = LoginForm::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(core.IsFormVisible());

    clearLoggedLines();
    first->CloseForm(1);
    drainUiThread();
    core.Login(1, 0, true, false);
    EXPECT_FALSE(logged("A form already shown!"));
    EXPECT_NE(LoginForm::Current(), nullptr) << "a fresh window";
}

TEST_F(LoginDispatchTest, TheLoginTitleOptionIsUtf8)
{
    setText("tolv_option_login_title", "星海登录");
    core.Login(1, 0, true, false);
    ASSERT_NE(LoginForm::Current(), nullptr);
    EXPECT_EQ(LoginForm::Current()->GetWindowText(), QStringLiteral("星海登录"));
    EXPECT_TRUE(logged("parent window pos : [")) << "over the game's window";
}

TEST_F(LoginDispatchTest, EveryLoginLogsTheSkinChoiceWithItsCheck)
{
    QTemporaryDir folder;
    const std::string skin = folder.filePath(QStringLiteral("none")).toStdString();
    core.SetResPath(1, skin.c_str());
    for (const bool switching : {false, true}) {
        clearLoggedLines();
        core.Login(0, 4, !switching, switching);
        EXPECT_TRUE(logged(std::string("Game call login, EnableParent=0, style=4, autologin=")
                           + (switching ? "0" : "1")
                           + ", fromSwitchAccount=" + (switching ? "1" : "0")
                           + ", gSetResPathLog=--- game call SetResPath. params : type[1] resPath["
                           + skin + "]\ncall CheckSkinVersion, type[1] resPath[" + skin
                           + "]\ncheck failed: file path not exist: path[" + skin
                           + "/version.txt]\n[1] set default skin\n"));
        if (LoginForm *form = LoginForm::Current())
            form->CloseForm(1);
        drainUiThread();
    }
    core.SetResPath(0, "");
}

TEST_F(LoginDispatchTest, WithDelayInitTheResultArrivesAfterLoginReturns)
{
    setText("tolv_option_corvanet_sso_token", ssoToken());
    setFlag("tolv_option_delay_init_device", true);
    for (std::size_t round = 1; round <= 2; ++round) {
        clearLoggedLines();
        core.Login(1, 0, true, false);
        EXPECT_TRUE(logged("Init db and device befor login"));
        EXPECT_EQ(game.callsOf(1).size(), round - 1) << "nothing is reported inside login";
        ASSERT_TRUE(waitForSlot(1, round));
        EXPECT_EQ(game.callsOf(1)[round - 1].arguments[0], "0");
        setText("tolv_option_corvanet_sso_token", ssoToken());
    }
}

TEST_F(LoginDispatchTest, WithoutAGameWindowTheLoginFailsWithCode1)
{
    ScopedGameWindows windows;
    GameWindow small;
    small.handle = 0x51;
    small.visible = true;
    small.frame = small.restored = QRect(0, 0, 378, 378);
    windows->SetWindows({small});
    const std::uintptr_t none = 0;
    core.SetOption("tolv_option_parent_hwnd", &none);

    core.Login(1, 0, true, false);
    EXPECT_TRUE(logged("Find main window fail, login fail, pid="));
    ASSERT_TRUE(waitForSlot(1, 1));
    EXPECT_EQ(game.callsOf(1)[0].arguments[0], "1");
    EXPECT_EQ(LoginForm::Current(), nullptr);
}

TEST_F(LoginDispatchTest, RefusedCorvanetSignInsReportTheirMappedCodeAfterTheBox)
{
    struct Row
    {
        int reply;
        int reported;
        bool box;
    };
    const Row rows[] = {{1306, 51, false},
                        {1418, 22, true},
                        {1419, 23, true},
                        {3000, 52, false},
                        {1302, 25, false}};
    recordNotices();
    setText("tolv_option_corvanet_sso_token", "sso-refused");
    std::size_t reports = 0;
    for (const Row &row : rows) {
        notices.clear();
        refuseNext(kCorvanetRoute, row.reply);
        core.Login(1, 0, true, false);
        ASSERT_TRUE(waitForSlot(1, ++reports)) << row.reply;
        EXPECT_EQ(game.callsOf(1).back().arguments[0], std::to_string(row.reported)) << row.reply;
        EXPECT_TRUE(logged("CallbackLoginFailed, code: " + std::to_string(row.reported)
                           + ", message: 拒绝"));
        if (row.box) {
            ASSERT_EQ(notices.size(), 1u) << row.reply;
            EXPECT_EQ(notices[0], "拒绝||确认|before=" + std::to_string(reports - 1))
                << "the box comes before the report";
        } else {
            EXPECT_TRUE(notices.empty()) << row.reply;
        }
    }
}

TEST_F(LoginDispatchTest, TheSilentPathWithoutATokenFailsWithCode50)
{
    core.CorvanetSsoLogin();
    ASSERT_TRUE(waitForSlot(1, 1));
    EXPECT_EQ(game.callsOf(1)[0].arguments[0], "50");
    EXPECT_TRUE(logged("CallbackLoginFailed, code: 50, message: No corvanet sso token"));
}

TEST_F(LoginDispatchTest, ALoginFromAnotherThreadThanInitsOpensNoWindow)
{
    std::thread caller([this] { core.Login(1, 0, true, false); });
    caller.join();
    EXPECT_TRUE(logged("login window called off the init thread, no window opened"));
    EXPECT_EQ(LoginForm::Current(), nullptr);
    EXPECT_FALSE(core.IsFormVisible()) << "the next login may open the window";
    drainUiThread();
    EXPECT_TRUE(game.callsOf(1).empty());
}

TEST_F(LoginDispatchTest, RefusedTicketsReportTheCodesOfTheirReplyAfterTheBox)
{
    struct Row
    {
        int reply;
        bool asLogin;
        int slot;
        const char *reported;
        bool box;
    };
    const Row rows[] = {{1418, true, 1, "22", true},
                        {1418, false, 22, "2", true},
                        {-3, false, 22, "7", false},
                        {1306, false, 22, "6", false},
                        {1306, true, 1, "25", false}};
    recordNotices();
    for (const Row &row : rows) {
        notices.clear();
        const std::size_t before = game.callsOf(1).size() + game.callsOf(22).size();
        refuseNext(kTicketRoute, row.reply);
        core.TicketLogin("ticket-refused", row.asLogin, false);
        ASSERT_TRUE(waitForSlot(row.slot, game.callsOf(row.slot).size() + 1)) << row.reply;
        EXPECT_EQ(game.callsOf(row.slot).back().arguments[0], row.reported) << row.reply;
        drainUiThread();
        EXPECT_EQ(game.callsOf(1).size() + game.callsOf(22).size(), before + 1)
            << row.reply << ": one report";
        const std::vector<std::string> box
            = row.box ? std::vector<std::string>{"拒绝||确认|before=" + std::to_string(before)}
                      : std::vector<std::string>{};
        EXPECT_EQ(notices, box) << row.reply;
    }
}

TEST_F(LoginDispatchTest, ALogoutClosesTheLoginWindow)
{
    core.Login(1, 0, true, false);
    ASSERT_NE(LoginForm::Current(), nullptr);
    core.Logout(true);
    drainUiThread();
    EXPECT_EQ(LoginForm::Current(), nullptr);
    EXPECT_FALSE(core.IsFormVisible()) << "the next login may open the window";
    ASSERT_EQ(game.callsOf(2).size(), 1u);
    EXPECT_EQ(game.callsOf(2)[0].arguments[0], user.id);
}
