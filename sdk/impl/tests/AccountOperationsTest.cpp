// The account operations and synchronous queries of the core through the exported facade,
// against the account-and-payment role with a Qt event loop on the main thread as the game's UI
// thread: the external access token text, the remembered accounts, forgetting one, the tickets,
// the subscription state, the configuration queries and the agreement pages.
#include "LogPipe.h"
#include "RequestHarness.h"
#include "account_list.h"
#include "global_service.h"

#include <QJsonArray>

#include <cstring>
#include <thread>

namespace {

constexpr const char kTransformRoute[] = "games/{game}/devices/{device}/transform_pelv";

class AccountOperationsTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        facade = Tolv::CTolv_Interface::Create_Interface();
    }
    void TearDown() override
    {
        Tolv::CTolv_Interface::Release_Interface(); // the facade only: init went to the core
        RoleTest::TearDown();
    }
    QByteArray transformPath() const
    {
        return QByteArray("/tolv/games/") + kGameId + "/devices/" + device.id.c_str()
               + "/transform_pelv";
    }
    // A remembered account as the login stores it.
    static User remembered(const std::string &id, const std::string &token, int method)
    {
        User stored;
        stored.id = id;
        stored.token = token;
        stored.user_login_method = method;
        return stored;
    }
    // The secrets of the session: none of them may reach a log line.
    void expectNoSecretIn(const std::vector<std::string> &lines,
                          const std::vector<std::string> &secrets)
    {
        for (const std::string &secret : secrets) {
            ASSERT_FALSE(secret.empty());
            for (const std::string &line : lines)
                EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
    // The text after `prefix` in the first hook line that holds it, without the line end.
    static std::string loggedAfter(const std::string &prefix)
    {
        for (const std::string &line : loggedLines()) {
            const std::size_t at = line.find(prefix);
            if (at == std::string::npos)
                continue;
            std::string rest = line.substr(at + prefix.size());
            while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r'))
                rest.pop_back();
            return rest;
        }
        return "<not logged>";
    }

    Tolv::CTolv_Interface *facade = nullptr;
};

// ---- Token information ----------------------------------------------------------------------

TEST_F(AccountOperationsTest, TokenInformationIsRefusedWithItsLine)
{
    ASSERT_NO_FATAL_FAILURE(signIn());
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *line;
        bool pelvStored; // the account-system device is stored afterwards
    };
    const std::vector<Case> cases = {
        {"before any login", [] { ClearCurrentUser(); }, "no login user, return NULL.", false},
        {"no device and none registered",
         [&] {
             SetCurrentUser(user);
             ClearStoredDevice();
             server.script("POST", QByteArray("/tolv/games/") + kGameId + "/devices",
                           reply(400, R"({"code":1304,"reason":"设备注册失败"})"));
         },
         "no device info, return NULL.", false},
        {"transform refused",
         [&] {
             ASSERT_TRUE(SaveDevice(device));
             server.script("POST", transformPath(),
                           reply(400, R"({"code":1304,"reason":"设备异常"})"));
         },
         "transform pelv error [设备异常]", false},
        {"transform answers another device",
         [&] {
             server.script("POST", transformPath(),
                           reply(200,
                                 R"({"code":200,"msg":"ok","device":{"id":"dev-other",)"
                                 R"("pelv_device_id":"pelv-other","pelv_device_key":"00ff"}})"));
         },
         "response device id mismatch", false},
        {"user without an external token",
         [&] {
             User without = user;
             without.ext_access_token.clear();
             SetCurrentUser(without);
         },
         "has empty values, return NULL", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        clearLoggedLines();
        EXPECT_EQ(facade->getExtAccessTokenInfo(), nullptr);
        EXPECT_TRUE(logged("--- game call getExtAccessTokenInfo."));
        EXPECT_TRUE(logged(c.line));
        PelvDevice stored;
        LoadPelvDevice(stored);
        EXPECT_EQ(stored.id == device.id, c.pelvStored);
    }
}

// After a login the text carries the account-system device of the role's transform, which is
// stored and not asked for again; the log line is only "x"s, in debug mode too.
TEST_F(AccountOperationsTest, TokenInformationAfterLoginComesThroughTheTransform)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    ASSERT_FALSE(user.ext_access_token.empty());
    for (int debug : {0, 1}) {
        SCOPED_TRACE(debug);
        ASSERT_TRUE(init(debug));
        clearLoggedLines();
        LogPipe file(16);
        const char *text = facade->getExtAccessTokenInfo();
        ASSERT_NE(text, nullptr);
        PelvDevice pelv;
        ASSERT_TRUE(LoadPelvDevice(pelv));
        EXPECT_EQ(pelv.id, device.id);
        ASSERT_FALSE(pelv.pelv_device_id.empty());
        ASSERT_FALSE(pelv.pelv_device_key.empty());
        EXPECT_EQ(std::string(text), R"({"key":")" + pelv.pelv_device_key
                                         + R"(","pelv_device_id":")" + pelv.pelv_device_id
                                         + R"(","pelv_token":")" + user.ext_access_token + "\"}\n");
        EXPECT_EQ(loggedAfter("--- getExtAccessTokenInfo success, result: "),
                  std::string(std::strlen(text), 'x'));
        const std::vector<std::string> fileLines = file.lines();
        EXPECT_TRUE(logged(fileLines, "--- getExtAccessTokenInfo success, result: xxxxxxxxxx"));
        for (const std::vector<std::string> &lines : {loggedLines(), fileLines})
            expectNoSecretIn(lines, {user.ext_access_token, pelv.pelv_device_key, device.key});
    }
    EXPECT_EQ(callCount(QString::fromLatin1(kTransformRoute)), 1);
}

// ---- Remembered accounts --------------------------------------------------------------------

TEST(AccountListTest, StyledListWithoutQrCodeAccountsThatHaveNoToken)
{
    const auto account = [](const char *id, const char *token, int method) {
        User user;
        user.id = id;
        user.token = token;
        user.user_login_method = method;
        return user;
    };
    struct Case
    {
        const char *name;
        std::vector<User> users;
        const char *text;
    };
    const Case cases[] = {
        {"none", {}, "{\n   \"accountList\" : []\n}\n"},
        {"only QR-code accounts without token",
         {account("7", "", 17), account("8", "", 17)},
         "{\n   \"accountList\" : []\n}\n"},
        {"stored order, QR-code account with a token kept",
         {account("3", "tk-3", 1), account("7", "", 17), account("1", "", 7),
          account("9", "tk-9", 17)},
         "{\n"
         "   \"accountList\" : [\n"
         "      {\n         \"uid\" : \"3\"\n      },\n"
         "      {\n         \"uid\" : \"1\"\n      },\n"
         "      {\n         \"uid\" : \"9\"\n      }\n"
         "   ]\n"
         "}\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AccountListText(c.users), c.text);
    }
}

TEST_F(AccountOperationsTest, AccountListReachesSlot27OnTheCallingThread)
{
    for (User stored : {remembered("501", "tk-501", 1), remembered("502", "", 17)})
        ASSERT_TRUE(SaveRecentUser(stored, true));
    facade->GetAccountList();
    const std::vector<SlotCall> calls = game.callsOf(27);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].thread, std::this_thread::get_id());
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{
                                      "3", "{\n   \"accountList\" : [\n      {\n         \"uid\" : "
                                           "\"501\"\n      }\n   ]\n}\n"}));
}

TEST_F(AccountOperationsTest, ClearUserInfoAnswersByModeAndStoresAccordingly)
{
    struct Case
    {
        const char *name;
        const char *uid;
        int mode;
        const char *answer;
        bool kept;           // the account is still remembered
        const char *token;   // its stored token then
        bool rememberUiless; // the UI-less token setting then
    };
    const Case cases[] = {
        {"null uid", nullptr, 0, "{\"code\":1}\n", true, "tk-601", true},
        {"not remembered", "600", 1, "{\"code\":1}\n", true, "tk-601", true},
        {"another mode", "601", 2, "{\"code\":2}\n", true, "tk-601", true},
        {"password of an account without token", "602", 0, "{\"code\":0}\n", true, "tk-601", true},
        {"password", "601", 0, "{\"code\":0}\n", true, "", false},
        {"account", "601", 1, "{\"code\":0}\n", false, "", false},
    };
    User first = remembered("601", "tk-601", 1);
    User second = remembered("602", "", 1);
    ASSERT_TRUE(SaveRecentUser(second, true));
    ASSERT_TRUE(SaveRecentUser(first, true));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = game.callsOf(27).size();
        facade->ClearUserInfo(c.uid, c.mode);
        const std::vector<SlotCall> calls = game.callsOf(27);
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(calls.back().arguments, (std::vector<std::string>{"1", c.answer}));
        EXPECT_EQ(calls.back().thread, std::this_thread::get_id());
        const User stored = LoadStoredUser("601");
        EXPECT_EQ(!stored.id.empty(), c.kept);
        if (c.kept) {
            EXPECT_EQ(stored.token, c.token);
        }
        EXPECT_EQ(LoadStoredUser("602").id, "602") << "the other account is left alone";
        bool rememberUiless = true;
        ASSERT_TRUE(LoadRememberUilessLoginToken(rememberUiless));
        EXPECT_EQ(rememberUiless, c.rememberUiless);
    }
    EXPECT_TRUE(game.callsOf(2).empty()) << "nobody was signed in";
}

TEST_F(AccountOperationsTest, ClearUserInfoOfTheSignedInUserLogsOutAfterTheAnswer)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    User stored = user;
    ASSERT_TRUE(SaveRecentUser(stored, true));
    User other = remembered(user.id + "0", "tk-other", 1);
    ASSERT_TRUE(SaveRecentUser(other, true));

    facade->ClearUserInfo(other.id.c_str(), 1);
    EXPECT_TRUE(game.callsOf(2).empty()) << "another account is not the signed-in one";

    facade->ClearUserInfo(user.id.c_str(), 0);
    std::vector<SlotCall> calls = game.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].slot, 27);
    EXPECT_EQ(calls[calls.size() - 2].arguments, (std::vector<std::string>{"1", "{\"code\":0}\n"}));
    EXPECT_EQ(calls.back().slot, 2);
    EXPECT_EQ(calls.back().arguments, std::vector<std::string>{user.id});
    User current;
    EXPECT_FALSE(GetCurrentUser(current));
    expectNoSecretIn(loggedLines(), {user.token});
}

// ---- Tickets --------------------------------------------------------------------------------

// Through the facade, each ticket reaches its slot on the UI thread; the ticket itself is the
// role's and never logged.
TEST_F(AccountOperationsTest, TicketsThroughTheFacade)
{
    const std::thread::id uiThread = std::this_thread::get_id();
    const auto ask = [&](int slot) {
        const std::size_t before = game.callsOf(slot).size();
        if (slot == 5)
            facade->GetUserTicket();
        else
            facade->GetPelvLoginTicket();
        EXPECT_TRUE(pump([&] { return game.callsOf(slot).size() > before; }));
        return game.callsOf(slot).back();
    };
    for (int slot : {5, 6}) {
        SCOPED_TRACE(slot);
        const SlotCall refused = ask(slot);
        EXPECT_EQ(refused.arguments, (std::vector<std::string>{"1", "", "no user login"}));
        EXPECT_EQ(refused.thread, uiThread);
    }
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    LogPipe file(16);
    for (int slot : {5, 6}) {
        SCOPED_TRACE(slot);
        const SlotCall issued = ask(slot);
        ASSERT_EQ(issued.arguments.size(), 3u);
        EXPECT_EQ(issued.arguments[0], "0");
        EXPECT_EQ(issued.arguments[2], "success");
        EXPECT_EQ(issued.thread, uiThread);
        for (const std::vector<std::string> &lines : {loggedLines(), file.lines()})
            expectNoSecretIn(lines, {issued.arguments[1], user.token, device.key});
    }
}

// ---- Subscription state ---------------------------------------------------------------------

TEST_F(AccountOperationsTest, SubscriptionQueryNeedsADeviceAndAUserOfTheOwnChannel)
{
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *line;
    };
    const std::vector<Case> cases = {
        {"no device",
         [&] {
             ClearStoredDevice();
             server.script("POST", QByteArray("/tolv/games/") + kGameId + "/devices",
                           reply(400, R"({"code":1304,"reason":"设备注册失败"})"));
         },
         "get device failed"},
        {"no user",
         [&] {
             ASSERT_NO_FATAL_FAILURE(signIn());
             ASSERT_TRUE(SaveDevice(device));
         },
         "get user failed"},
        {"another login channel", [&] { SetCurrentUser(user); }, "login_channel is not [orlimar]"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.arrange());
        clearLoggedLines();
        EXPECT_FALSE(facade->GetUserSubscriptionPaymentInfo());
        EXPECT_TRUE(logged(c.line));
    }
    onNetThread([] {});
    drainUiThread();
    EXPECT_EQ(callCount(QStringLiteral("api/contract/query")), 0);
    EXPECT_TRUE(game.callsOf(4).empty());
}

TEST_F(AccountOperationsTest, SubscriptionStateIsTheContractsOrTwoOnFailure)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    User own = user;
    own.login_channel = "orlimar";
    SetCurrentUser(own);
    control(QStringLiteral("tolv.contract"),
            {{QStringLiteral("user_id"), QString::fromStdString(user.id)},
             {QStringLiteral("sign_type"), 1}});
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        const char *status;
    };
    const std::vector<Case> cases = {
        {"signed", [] {}, "1"},
        {"query refused",
         [&] {
             server.script("GET", "/tolv/api/contract/query",
                           reply(400, R"({"code":9011,"reason":"no contract"})"));
         },
         "2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        const std::size_t before = game.callsOf(4).size();
        EXPECT_TRUE(facade->GetUserSubscriptionPaymentInfo());
        ASSERT_TRUE(pump([&] { return game.callsOf(4).size() > before; }));
        EXPECT_EQ(game.callsOf(4).back().arguments, std::vector<std::string>{c.status});
        EXPECT_EQ(game.callsOf(4).back().thread, std::this_thread::get_id());
    }
}

// A query that cannot be posted is refused, not promised.
TEST_F(AccountOperationsTest, SubscriptionQueryIsRefusedWhileTheNetThreadIsStopped)
{
    ASSERT_NO_FATAL_FAILURE(signInAndStore());
    User own = user;
    own.login_channel = "orlimar";
    SetCurrentUser(own);
    GlobalService::GetInstance().Stop(); // as the release stops it, the stored device kept
    clearLoggedLines();
    EXPECT_FALSE(facade->GetUserSubscriptionPaymentInfo());
    EXPECT_TRUE(logged("post_work_to_thread failed, net thread not running"));
}

// ---- Configuration queries ------------------------------------------------------------------

TEST_F(AccountOperationsTest, ConfigurationQueriesWaitForTheFetchedConfiguration)
{
    QJsonObject config{{QStringLiteral("pay_cashier_type"), 4},
                       {QStringLiteral("ios_checkstand"), 2},
                       {QStringLiteral("only_qrcode_pay"), true}};
    control(QStringLiteral("tolv.config"), {{QStringLiteral("name"), QStringLiteral("pc_config")},
                                            {QStringLiteral("value"), config},
                                            {QStringLiteral("merge"), true}});
    char buffer[4] = "##";
    EXPECT_FALSE(facade->IsSwitchOnH5Payment());
    EXPECT_FALSE(
        facade->GetTolvSpecification("tolv_getspec_ios_checkstand", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "##");
    EXPECT_TRUE(facade->GetTolvSpecification("tolv_getspec_user_did_paste", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "0");
    EXPECT_EQ(callCount(QStringLiteral("games/pc_config")), 0) << "the queries never fetch";

    GameConfig fetched;
    std::string error;
    onNetThread([&] { ASSERT_TRUE(core.GetGameConfig(fetched, error, true)) << error; });
    EXPECT_TRUE(facade->IsSwitchOnH5Payment());
    EXPECT_TRUE(facade->GetTolvSpecification("tolv_getspec_ios_checkstand", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "2");
    EXPECT_TRUE(facade->GetTolvSpecification("tolv_getspec_pay_crossplatform_qrcode", buffer,
                                             sizeof buffer));
    EXPECT_STREQ(buffer, "1");
}

// ---- Agreement pages ------------------------------------------------------------------------

TEST_F(AccountOperationsTest, AgreementPagesFollowTheMobileTwoEntrance)
{
    const auto methods = [](bool offered, bool configured) {
        QJsonArray group{QJsonObject{{QStringLiteral("type"), 1},
                                     {QStringLiteral("name"), QStringLiteral("账号登录")}}};
        if (offered)
            group.append(QJsonObject{{QStringLiteral("type"), 14},
                                     {QStringLiteral("name"), QStringLiteral("手机登录")}});
        QJsonObject configs;
        if (configured) {
            configs.insert(QStringLiteral("14"),
                           QJsonObject{{QStringLiteral("url_info"),
                                        QJsonObject{{QStringLiteral("privacy_agreement"),
                                                     QStringLiteral("https://m2.example/privacy")},
                                                    {QStringLiteral("reg_agreement"),
                                                     QStringLiteral("https://m2.example/reg")}}}});
        }
        return QJsonObject{{QStringLiteral("expire_time"), 3600},
                           {QStringLiteral("entrance"), QJsonArray{group}},
                           {QStringLiteral("config"), configs}};
    };
    GameConfig fetched;
    std::string error;
    onNetThread([&] { ASSERT_TRUE(core.GetGameConfig(fetched, error, true)) << error; });
    const CommonJsonConfigResponse common = core.GetCommonJsonConfig();
    ASSERT_FALSE(fetched.privacy_url.empty());
    ASSERT_FALSE(common.service_url.yd_reg_agreement.empty());

    struct Case
    {
        const char *name;
        bool offered;
        bool configured;
        std::string privacy;
        std::string registration;
        bool line;
    };
    const Case cases[] = {
        {"kind 14 with its settings", true, true, "https://m2.example/privacy",
         "https://m2.example/reg", true},
        {"kind 14 without settings", true, false, "", "", false},
        {"without kind 14", false, true, fetched.privacy_url, common.service_url.yd_reg_agreement,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        control(QStringLiteral("tolv.login_methods"),
                {{QStringLiteral("value"), methods(c.offered, c.configured)}});
        ClearLoginMethodsCache();
        clearLoggedLines();
        EXPECT_EQ(core.GetPrivacyAgreementUrl(), c.privacy);
        EXPECT_EQ(logged("use privacy agreement of not orlimar mobile"), c.line);
        EXPECT_EQ(core.GetRegisterAgreementUrl(), c.registration);
        EXPECT_EQ(logged("use reg agreement of not orlimar mobile"), c.line);
    }
}

} // namespace
