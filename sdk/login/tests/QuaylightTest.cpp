// The silent sign-in through the platform client against the pay library's stand-in beside the
// test and the account-and-payment role: the platform's failures, the two kinds of ticket, the
// test option, and the exchange kept off the game's UI thread.
#include "RequestHarness.h"

#include "OwnProcess.h"
#include "PayStub.h"
#include "qrcode_model.h"
#include "web_verify_handoff.h"

#include <dlfcn.h>

namespace {

constexpr const char kNetworkText[] = "登录失败，请尝试切换网络，或稍候再试！";
constexpr const char kExchangePath[] = "/tolv/api/users/login/qrcode/exchange_token";

// The stand-in as the worker binds it: the same file beside the test, loaded first here so
// that it can be scripted before the first sign-in binds it.
struct PayStub
{
    PayStub()
    {
        library = ::dlopen(BesideTest("libOrlimar.Kiv.Pay.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        script = reinterpret_cast<int (*)(const char *)>(::dlsym(library, "kivPayStubScript"));
        count = reinterpret_cast<int (*)(const char *)>(::dlsym(library, "kivPayStubCount"));
        reset = reinterpret_cast<void (*)()>(::dlsym(library, "kivPayStubReset"));
    }
    static std::string BesideTest(const std::string &name)
    {
        const std::string self = QCoreApplication::applicationFilePath().toStdString();
        return self.substr(0, self.rfind('/') + 1) + name;
    }
    void *library = nullptr;
    int (*script)(const char *) = nullptr;
    int (*count)(const char *) = nullptr;
    void (*reset)() = nullptr;
};

std::string Base64(const std::string &text)
{
    return QByteArray::fromStdString(text).toBase64().toStdString();
}

class QuaylightTest : public RoleTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleTest::SetUp());
        ASSERT_TRUE(stub.script) << ::dlerror();
        stub.reset();
    }
    // The parameters of the latest ticket sign-in the role answered (the sign-in asks for the
    // login methods after it).
    std::map<std::string, std::string> lastTicketParams()
    {
        const QJsonArray calls
            = control(QStringLiteral("tolv.calls"))[QStringLiteral("calls")].toArray();
        std::map<std::string, std::string> params;
        for (const QJsonValue &call : calls) {
            if (call[QStringLiteral("route")].toString() != QLatin1String("api/users/login/ticket"))
                continue;
            params.clear();
            const QJsonObject recorded = call[QStringLiteral("params")].toObject();
            for (auto it = recorded.begin(); it != recorded.end(); ++it)
                params[it.key().toStdString()] = it.value().toString().toStdString();
        }
        return params;
    }
    void TearDown() override
    {
        stub.reset(); // joins an answer thread of the stand-in
        RoleTest::TearDown();
    }

    // A login ticket of the player, or with `channel` a ticket of that channel.
    std::string ticket(QJsonObject message = {})
    {
        return control(QStringLiteral("tolv.ticket"), message)[QStringLiteral("ticket")]
            .toString()
            .toStdString();
    }
    // The configurations that init prepares and a finished login hands to the anti-addiction
    // manager, fetched first so that the sign-in's request stays the last one.
    void prepareConfigurations()
    {
        onNetThread([this] {
            GameConfig config;
            std::string error;
            core.GetGameConfig(config, error, true);
            core.GetCommonJsonConfig();
        });
    }
    static std::string channelTicket(const std::string &channel, const std::string &ticket)
    {
        return QJsonDocument(
                   QJsonObject{{QStringLiteral("login_channel"), QString::fromStdString(channel)},
                               {QStringLiteral("ticket"), QString::fromStdString(ticket)}})
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }
    static std::string answering(const std::string &ticket)
    {
        return QJsonDocument(
                   QJsonObject{{QStringLiteral("ticket"), QString::fromStdString(ticket)}})
            .toJson(QJsonDocument::Compact)
            .toStdString();
    }

    // Scripts the stand-in, signs in silently and waits for the game's next login result.
    SlotCall signInSilently(const std::string &script)
    {
        EXPECT_EQ(stub.script(script.c_str()), 0);
        const std::size_t before = game.callsOf(1).size();
        core.QuaylightLogin();
        EXPECT_TRUE(pump([&] { return game.callsOf(1).size() > before; }));
        const std::vector<SlotCall> results = game.callsOf(1);
        return results.size() > before ? results[before] : SlotCall{};
    }
    static std::string codeOf(const SlotCall &call)
    {
        return call.arguments.empty() ? std::string() : call.arguments[0];
    }
    User currentUser()
    {
        User user;
        GetCurrentUser(user);
        return user;
    }
    bool logoutBanned() const
    {
        return core.GetIntOption("tolv_option_usercenter_logout_ban") == 1;
    }

    PayStub stub;
};

TEST_F(QuaylightTest, PlatformFailuresGiveTheirCodesWithTheNetworkText)
{
    inOwnProcess([this] {
        const std::pair<int, int> cases[]
            = {{0, 0}, {1, 3}, {12, 3}, {13, 8}, {100, 4}, {101, 5}, {102, 6}, {-1, 8}};
        for (const auto &[platform, reported] : cases) {
            SCOPED_TRACE(platform);
            clearLoggedLines();
            const std::string script = QStringLiteral(R"({"ticket":{"code":%1,"message":"未登录"}})")
                                           .arg(platform)
                                           .toStdString();
            const SlotCall result = signInSilently(script);
            EXPECT_EQ(codeOf(result), std::to_string(reported));
            EXPECT_EQ(result.thread, std::this_thread::get_id());
            EXPECT_TRUE(logged("QuayLight silent login, get user ticket failed, code:"
                               + std::to_string(platform) + ", message:未登录"));
            EXPECT_TRUE(logged("QuayLight login failed, cannot get ticket from quaylight"));
            EXPECT_TRUE(logged("CallbackLoginFailed, code: " + std::to_string(reported)
                               + ", message: " + kNetworkText));
            EXPECT_TRUE(logoutBanned());
        }
        EXPECT_EQ(stub.count("Init"), 1) << "the library is bound and initialised once";
    });
}

TEST_F(QuaylightTest, AFailedInitialisationReportsSevenAndTheNextCallTriesAgain)
{
    inOwnProcess([this] {
        const SlotCall failed = signInSilently(R"({"init":false})");
        EXPECT_EQ(codeOf(failed), "7");
        EXPECT_TRUE(logged("silent QuayLight login failed, native sdk error"));
        EXPECT_TRUE(
            logged("Login from QuayLight failed, please check the login status of QuayLight"));
        EXPECT_FALSE(logged("QuayLight sdk load fail"));
        EXPECT_EQ(stub.count("GetTicket"), 0);
        EXPECT_TRUE(logoutBanned()) << "also after a failure";

        const SlotCall signedIn = signInSilently(answering(ticket()));
        EXPECT_EQ(codeOf(signedIn), "0");
        EXPECT_EQ(stub.count("Init"), 2);
    });
}

// What is not a JSON object is a ticket of the account system as a whole; an object of the
// account system's channel sends its "ticket" alone.
TEST_F(QuaylightTest, TicketsOfTheAccountSystemGoToTheTicketLoginWithModeSix)
{
    prepareConfigurations();
    const auto same = [](const std::string &t) {
        return t;
    };
    struct Case
    {
        const char *name;
        std::function<std::string(const std::string &issued)> text;
        bool whole; // the whole text is sent, else the issued ticket alone
        const char *code;
    } cases[] = {
        {"opaque", same, true, "0"},
        {"object of the channel", [](const std::string &t) { return channelTicket("orlimar", t); },
         false, "0"},
        // The service refuses them (9011): a refusal of any other code reports 25.
        {"number", [](const std::string &) { return std::string("123456"); }, true, "25"},
        {"string", [](const std::string &t) { return "\"" + t + "\""; }, true, "25"},
        {"array", [](const std::string &t) { return "[\"" + t + "\"]"; }, true, "25"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        const std::string issued = ticket();
        const SlotCall result = signInSilently(answering(c.text(issued)));
        ASSERT_FALSE(result.arguments.empty());
        EXPECT_EQ(result.arguments[0], c.code);
        const std::map<std::string, std::string> sent = lastTicketParams();
        ASSERT_FALSE(sent.empty()) << "the ticket sign-in was sent";
        EXPECT_EQ(sent.at("ticket"), c.whole ? c.text(issued) : issued);
        EXPECT_EQ(sent.at("is_remember_account"), "0");
        if (std::string(c.code) == "0") {
            ASSERT_EQ(result.arguments.size(), 7u);
            EXPECT_EQ(result.arguments[1], "1001");
            EXPECT_EQ(result.arguments[3], "6") << "login mode";
            EXPECT_EQ(currentUser().id, "1001");
        } else {
            EXPECT_TRUE(logged("CallbackLoginFailed, code: 25, message: 登录票据无效"));
        }
    }
}

TEST_F(QuaylightTest, AnEmptyTicketEndsWithoutARequest)
{
    for (const std::string &text : {std::string(), channelTicket("orlimar", "")}) {
        SCOPED_TRACE(text);
        clearLoggedLines();
        const std::size_t calls = server.requestsTo("/tolv/api/users/login/ticket").size();
        EXPECT_EQ(codeOf(signInSilently(answering(text))), "1");
        EXPECT_TRUE(logged("CallbackLoginFailed, code: 1, message: empty ticket"));
        EXPECT_EQ(server.requestsTo("/tolv/api/users/login/ticket").size(), calls);
    }
}

// Any other channel, a channel that differs only in case or spacing and a missing channel are
// exchanged; the display name comes from "client_data" when it can be read.
TEST_F(QuaylightTest, TicketsOfOtherChannelsAreExchangedForAUserWithModeFour)
{
    struct Case
    {
        const char *name;
        const char *channel; // of the issued ticket
        const char *named;   // "login_channel" of the platform's text; null: none
        std::optional<std::string> clientData;
        const char *displayName;
    } cases[] = {
        {"another channel", "wegame", "wegame", std::nullopt, "Player One"},
        {"capitalised", "Orlimar", "Orlimar", std::nullopt, "Player One"},
        {"trailing space", "orlimar ", "orlimar ", std::nullopt, "Player One"},
        {"no channel", "wegame", nullptr, std::nullopt, "Player One"},
        {"client data not Base64", "wegame", "wegame", "not base64!", ""},
        {"client data not an object", "wegame", "wegame", Base64("[\"Player One\"]"), ""},
        {"no display name", "wegame", "wegame", Base64(R"({"display_username":7})"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearLoggedLines();
        QJsonObject message{{QStringLiteral("channel"), QString::fromUtf8(c.channel)}};
        if (c.clientData)
            message.insert(QStringLiteral("client_data"), QString::fromStdString(*c.clientData));
        const std::string issued = ticket(message);
        // Without a channel the platform's text is an object with the ticket alone.
        const std::string platformText
            = c.named ? channelTicket(c.named, issued) : answering(issued);
        const SlotCall result = signInSilently(answering(platformText));
        ASSERT_EQ(result.arguments.size(), 7u);
        EXPECT_EQ(result.arguments[0], "0");
        EXPECT_EQ(result.arguments[1], "1001");
        EXPECT_EQ(result.arguments[3], "4") << "login mode";
        EXPECT_EQ(result.arguments[6], c.channel);
        const User user = currentUser();
        EXPECT_EQ(user.user_login_method, 17);
        EXPECT_EQ(user.display_username, c.displayName);
        EXPECT_EQ(user.user_typed_username, user.client_username);
        EXPECT_TRUE(logged(std::string("QuayLight silent login, ticket for channel:")
                           + (c.named ? c.named : "")));
        EXPECT_TRUE(
            logged("QuayLight silent login, ticket for thridparty channel, do exchange token"));
    }
}

TEST_F(QuaylightTest, ARefusedOrMissingChannelTicketEndsWithOne)
{
    for (const std::string &text : {channelTicket("wegame", "channel-made-up"),
                                    std::string(R"({"login_channel":"wegame","ticket":5})")}) {
        SCOPED_TRACE(text);
        clearLoggedLines();
        EXPECT_EQ(codeOf(signInSilently(answering(text))), "1");
        EXPECT_TRUE(
            logged("QuayiLight silent login for thirdparty channel failed, exchange token failed"));
        EXPECT_TRUE(
            logged("QuayLight login failed, thirdparty channel login exchange token failed"));
        EXPECT_TRUE(logged(std::string("CallbackLoginFailed, code: 1, message: ") + kNetworkText));
    }
}

TEST_F(QuaylightTest, NoDeviceForTheExchangeEndsWithOne)
{
    server.script("POST", "/tolv/games/12/devices",
                  reply(400, R"({"code":1200,"reason":"no devices today"})"), 10);
    EXPECT_EQ(codeOf(signInSilently(answering(channelTicket("wegame", "any")))), "1");
    EXPECT_TRUE(
        logged("QuayiLight silent login for thirdparty channel failed, init device failed"));
    EXPECT_TRUE(logged("QuayLight login failed, thirdparty channel login cannot init device"));
    EXPECT_TRUE(server.requestsTo(kExchangePath).isEmpty());
}

TEST_F(QuaylightTest, TheTestOptionReplacesTheTicketOnlyWhenOneCame)
{
    const std::string replacement = channelTicket("orlimar", ticket());
    core.SetOption("__tolv_option_b27_thirdparty_ticket", replacement.c_str());
    EXPECT_TRUE(logged(
        "--- internal interface called: setOption params: __tolv_option_b27_thirdparty_ticket"));
    EXPECT_FALSE(logged(replacement)) << "the ticket is not logged";

    const SlotCall failed = signInSilently(R"({"ticket":{"code":12,"message":"未登录"}})");
    EXPECT_EQ(codeOf(failed), "3");

    const SlotCall result = signInSilently(answering("a valid platform ticket"));
    ASSERT_EQ(result.arguments.size(), 7u);
    EXPECT_EQ(result.arguments[0], "0");
    EXPECT_EQ(result.arguments[3], "6");
    EXPECT_TRUE(logged("Only for qa test befor B27 release their SDK and Store!Use the ticket json "
                       "from __tolv_option_b27_thirdparty_ticket_json!"));
}

// The device and the exchange run on the core's net thread: while the service holds the
// exchange, the game's UI thread goes on running its tasks.
TEST_F(QuaylightTest, TheUiThreadRunsWhileTheExchangeIsHeld)
{
    server.script(
        "POST", kExchangePath,
        reply(400, R"({"code":1200,"reason":"held refusal"})", {}, QStringLiteral("exchange")));
    EXPECT_EQ(stub.script(answering(channelTicket("wegame", "any")).c_str()), 0);
    core.QuaylightLogin();
    ASSERT_TRUE(pump([&] {
        return logged("QuayLight silent login, ticket for thridparty channel, do exchange token");
    }));
    ASSERT_TRUE(server.waitHeld(QStringLiteral("exchange")));

    std::atomic<bool> ran{false};
    ASSERT_TRUE(core.PostToUiThread([&] { ran = true; }));
    ASSERT_TRUE(pump([&] { return ran.load(); }));
    EXPECT_TRUE(game.callsOf(1).empty()) << "the exchange is still held";

    server.release(QStringLiteral("exchange"));
    ASSERT_TRUE(pump([&] { return !game.callsOf(1).empty(); }));
    EXPECT_EQ(codeOf(game.callsOf(1)[0]), "1");
    EXPECT_EQ(game.callsOf(1)[0].thread, std::this_thread::get_id());
}

// Off the UI thread the exchange can wait for a web verification: its page opens on the UI
// thread, and the verified reply signs the player in.
TEST_F(QuaylightTest, AnExchangeThatNeedsVerificationShowsItsPage)
{
    control(QStringLiteral("tolv.verify"),
            {{QStringLiteral("route"), QStringLiteral("api/users/login/qrcode/exchange_token")}});
    std::thread::id shownOn;
    std::u16string shownUrl;
    core.SetWebVerifyShower([&](const std::u16string &url, const std::string &) {
        shownOn = std::this_thread::get_id();
        shownUrl = url;
        const QJsonObject verified = control(QStringLiteral("tolv.complete_verification"));
        WebVerifyHandoff::Instance().SetResult(
            verified[QStringLiteral("reply")].toString().toStdString());
        WebVerifyHandoff::Instance().Notify();
        return true;
    });
    const SlotCall result = signInSilently(answering(
        channelTicket("wegame", ticket({{QStringLiteral("channel"), QStringLiteral("wegame")}}))));
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_NE(QString::fromStdU16String(shownUrl).indexOf(QStringLiteral("page/verify/")), -1);
    ASSERT_EQ(result.arguments.size(), 7u);
    EXPECT_EQ(result.arguments[0], "0");
    EXPECT_EQ(result.arguments[3], "4");
}

// Init left the database to the login: the ticket login opens it first.
TEST_F(QuaylightTest, ATicketLoginOpensADatabaseThatInitLeftToTheLogin)
{
    core.Release();
    const bool on = true;
    core.SetOption("tolv_option_delay_init_device", &on);
    ASSERT_TRUE(QDir().mkpath(path("later")));
    core.SetOption("tolv_option_data_path", path("later").toUtf8().constData());
    ASSERT_TRUE(core.Init(kGameId, kUdid, "channel", "reserved", kJfGameId, &game, 0));
    ASSERT_TRUE(logged("Delay db and device init to login"));
    ASSERT_FALSE(QFile::exists(path("later/12-64-tolv.db")));

    const SlotCall result = signInSilently(answering(ticket()));
    ASSERT_EQ(result.arguments.size(), 7u);
    EXPECT_EQ(result.arguments[0], "0");
    EXPECT_TRUE(logged("Init db and device befor ticket login"));
    EXPECT_FALSE(logged("InitDb failed"));
    EXPECT_TRUE(QFile::exists(path("later/12-64-tolv.db")));
}

// The core's ticket login outside the silent sign-in: reported only at slot 22 unless it is
// reported as a login; a remembered account is stored under its typed name.
TEST_F(QuaylightTest, ATicketLoginNotReportedAsALoginAnswersAtSlotTwentyTwo)
{
    prepareConfigurations();
    core.TicketLogin("", false, false);
    ASSERT_TRUE(pump([&] { return !game.callsOf(22).empty(); }));
    EXPECT_EQ(game.callsOf(22)[0].arguments, (std::vector<std::string>{"1", "empty ticket"}));

    core.TicketLogin("ticket-made-up", false, false);
    ASSERT_TRUE(pump([&] { return game.callsOf(22).size() == 2; }));
    EXPECT_EQ(game.callsOf(22)[1].arguments, (std::vector<std::string>{"5", "登录票据无效"}))
        << "a refusal of any other code";

    core.TicketLogin(ticket(), false, true);
    ASSERT_TRUE(pump([&] { return game.callsOf(22).size() == 3; }));
    EXPECT_EQ(game.callsOf(22)[2].arguments, (std::vector<std::string>{"0", ""}));
    EXPECT_TRUE(game.callsOf(1).empty()) << "the direct report comes first";
    ASSERT_TRUE(pump([&] { return game.callsOf(1).size() == 1; }));
    EXPECT_EQ(game.callsOf(1)[0].arguments[0], "0");
    EXPECT_EQ(game.callsOf(1)[0].arguments[3], "6");
    EXPECT_EQ(lastTicketParams()["is_remember_account"], "1");
    const User stored = LoadStoredUser("1001");
    EXPECT_EQ(stored.id, "1001");
    EXPECT_EQ(stored.user_typed_username, stored.client_username);
}

} // namespace
