// The account SDK bridge: start and stop, properties, the sign-in entry points and results, the
// sign-out.
#include "AccountTest.h"

#include "GameStateModel.h"
#include "MiscModel.h"
#include "Registry.h"
#include "RepositoryModel.h"
#include "ServiceSettings.h"

#include <VarskBase/VarskStub.h>

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

class VarskModelTest : public AccountTest
{
protected:
    // The SDK's log hook and handlers are static; the stand-in drives them through the pump.
    int callsOf(const std::string &operation)
    {
        const auto calls = stubCalls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), operation));
    }

    // Waits until the stand-in reported `count` sign-in results.
    bool loginResults(int count)
    {
        return waitUntil([&] { return bridgeLines("Varsk: login finished with code") >= count; });
    }
};

TEST_F(VarskModelTest, WithoutAnSdkNothingIsSetButTheBridgeLivesAndStillEndsTheSdk)
{
    const json scripts[] = {{{"failInit", 1}}, {{"nullInstance", true}}};
    for (const json &entries : scripts) {
        SCOPED_TRACE(entries.dump());
        varskStubReset();
        script(entries);
        auto bridge = ModelProvider::getModel<VarskModel>();
        EXPECT_TRUE(stubRecord()["props"].empty());
        const int before = bridgeLines("Varsk: init finished with code 0");
        VarskModel::initFinish(0); // logged only while the bridge is alive
        EXPECT_EQ(bridgeLines("Varsk: init finished with code 0"), before + 1);
        bridge.reset();
        restartModels(); // uninit, then the destruction
        EXPECT_EQ(stubRecord()["uninitCount"], 2);
        VarskModel::initFinish(0);
        EXPECT_EQ(bridgeLines("Varsk: init finished with code 0"), before + 1)
            << "callbacks after uninit are ignored";
    }
}

TEST_F(VarskModelTest, PropertiesGoInTheirOrder)
{
    struct Row
    {
        const char *name;
        QByteArray encryptData;
        QString logKey;
    };
    const Row rows[] = {
        {"shipped log key, no device data", {}, {}},
        {"device data and another log key", "enc-77", QStringLiteral("Zz9_otherLogKey-0123456789abcdef")},
    };
    const QString shippedKey = ServiceSettings::text(QStringLiteral("service/varsk/logKey"));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        restartModels();
        varskStubReset();
        if (!row.logKey.isEmpty())
            ServiceSettings::setValue(QStringLiteral("service/varsk/logKey"), row.logKey);
        if (!row.encryptData.isEmpty()) {
            const auto misc = ModelProvider::getModel<MiscModel>();
            server.script("POST", "/app/v1/client/varsk_encrypt_data",
                          apiReply(200, R"({"is_on_e93_device":true,"varsk_encrypt_data":")"
                                            + row.encryptData + "\"}"));
            misc->checkIsE93Device();
            ASSERT_TRUE(waitUntil([&] { return !misc->varskEncryptData().empty(); }));
        }
        startBridge();
        const json props = stubRecord()["props"];
        std::vector<std::string> keys;
        for (const json &prop : props)
            keys.push_back(prop[0].get<std::string>());
        std::vector<std::string> expected
            = {"VARSK_DISABLE_CONFIG", "JF_GAMEID", "VARSK_JF_GAS3", "VARSK_JF_GAS3_URL",
               "JF_LOG_KEY", "APP_CHANNEL", "APPID", "RELEASE_AREA", "CUSTOM_TOLV_DATA_PATH",
               "DEBUG_LOG", "LANGUAGE_CODE", "TOLV_ENABLE_PARENT", "TOLV_RESTYPE", "TOLV_RESPATH",
               "VA_DEFAULT_REMEMBER_ACCOUNT_OR_PASSWORD", "VA_HIDE_REMEMBER_ACCOUNT_OR_PASSWORD",
               "VSK_SAUTH_FALLBACK"};
        if (!row.encryptData.isEmpty())
            expected.push_back("CUSTOM_TOLV_DEVICE_INFO");
        EXPECT_EQ(keys, expected);
        const auto value = [&props](const std::string &key) {
            for (const json &prop : props) {
                if (prop[0] == key)
                    return prop[1];
            }
            return json();
        };
        EXPECT_EQ(value("DEBUG_LOG"), 0) << "an int property";
        EXPECT_EQ(value("JF_LOG_KEY"),
                  (row.logKey.isEmpty() ? shippedKey : row.logKey).toStdString());
        EXPECT_EQ(value("VARSK_JF_GAS3_URL"),
                  "https://"
                      + ServiceSettings::text(QStringLiteral("service/varsk/accountHost")).toStdString()
                      + "/b27/sdk/");
        EXPECT_EQ(value("LANGUAGE_CODE"), "zh-CN");
        if (!row.encryptData.isEmpty()) {
            EXPECT_EQ(value("CUSTOM_TOLV_DEVICE_INFO"), row.encryptData.toStdString());
        }
        EXPECT_FALSE(log.contains(value("JF_LOG_KEY").get<std::string>())) << "never logged";
    }
}

TEST_F(VarskModelTest, SignInResultsCountOnlyWhileTheSdkIsReady)
{
    auto bridge = startBridge();
    QSignalSpy acknowledged(bridge.get(), &VarskModel::sigVskLoginAck);
    struct Row
    {
        const char *name;
        int initCode;
        bool ready;
    };
    const Row rows[] = {{"0 twice", 0, true}, {"1", 1, false}, {"101", 101, false}};
    int results = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        acknowledged.clear();
        VarskModel::initFinish(row.initCode);
        script({{"results", {{"login", {2}}}}});
        bridge->login(7); // game-start mode
        ASSERT_TRUE(loginResults(++results));
        if (!row.ready) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(acknowledged.isEmpty()) << "ignored while not ready";
            // Ready again: the next result still finds the game-start mode of the ignored one.
            VarskModel::initFinish(0);
            VarskModel::loginFinish(3);
        }
        ASSERT_TRUE(waitUntil([&] { return acknowledged.count() == 1; }));
        EXPECT_EQ(acknowledged.first().at(0).toInt(), 7);
    }
    const auto fails = events("login_fail", 3);
    ASSERT_EQ(fails.size(), 3u);
    EXPECT_EQ(fails[0]["fields"]["errorcode"], 2);
    EXPECT_EQ(fails[1]["fields"]["errorcode"], 3);
}

TEST_F(VarskModelTest, EntryPointsSetTheirModeOptionsAndClickEvent)
{
    // No client has signed in on this machine yet, whatever an earlier case did.
    platform::RegistryKey::removeKey(platform::RegistryHive::CurrentUser,
                                     QStringLiteral("SOFTWARE\\ZorvaGamesFingerprint\\varsk"));
    configure(R"("channel_cost_center_code":"cc-chan")");
    ASSERT_TRUE(fetchDetail(7, R"("game_id":"jf_7","game_cost_center_code":"cc-game7")"));
    auto bridge = startBridge();
    QSignalSpy about(bridge.get(), &VarskModel::sigAboutToVaLogin);
    struct Row
    {
        const char *name;
        std::function<void()> start;
        json billPid;
        json privacy; // null: not set
        int eventType;
    };
    const Row rows[] = {
        {"first client sign-in on the machine", [&] { bridge->clientLogin(); }, "cc-chan", 0, 4},
        {"second client sign-in", [&] { bridge->clientLogin(); }, "", 0, 0},
        {"game start", [&] { bridge->login(7); }, "cc-game7", 0, 3},
        {"account page without an account", [&] { bridge->openAccountInformation(); }, "", 0, 2},
        {"ticket, from another thread",
         [&] {
             QThread *thread = QThread::create([&] { bridge->loginForTicket("jf_7", 7); });
             thread->start();
             thread->wait();
             delete thread;
         },
         "cc-game7", nullptr, 1},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        varskStubReset();
        script({{"results", {{"login", {2}}}}});
        row.start();
        ++n;
        ASSERT_TRUE(waitUntil([&] { return about.count() == n; })) << "the login goes on on the GUI thread";
        EXPECT_EQ(callsOf("login"), 1);
        const json options = stubRecord()["options"];
        EXPECT_EQ(options["tolv_option_bill_pid"], row.billPid);
        if (row.privacy.is_null())
            EXPECT_FALSE(options.contains("tolv_option_open_privacy_service_in_protocol"));
        else
            EXPECT_EQ(options["tolv_option_open_privacy_service_in_protocol"], row.privacy);
        const auto clicks = events("login_click", n);
        ASSERT_EQ(clicks.size(), std::size_t(n));
        EXPECT_EQ(clicks.back()["fields"]["cost_code"], row.billPid);
        EXPECT_EQ(clicks.back()["fields"]["event_type"], row.eventType);
        EXPECT_EQ(clicks.back()["fields"]["related_id"], bridge->loginStartTime());
        ASSERT_TRUE(loginResults(n));
    }
}

TEST_F(VarskModelTest, SuccessfulSignInHandsOnTheSauthAndKeepsTheSdkUid)
{
    auto bridge = startBridge();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const QByteArray sauth = sdkSignIn(*bridge);
    const json fields = json::parse(sauth.toStdString());
    ASSERT_TRUE(fields.contains("sdkuid"));
    EXPECT_TRUE(fields.contains("account_id"));
    EXPECT_EQ(repo->sdkuid().toStdString(), fields["sdkuid"].get<std::string>());
    EXPECT_TRUE(repo->autoLogin()) << "both remember boxes are ticked at first";
    EXPECT_FALSE(log.contains(fields["token"].get<std::string>()));

    // A SAUTH text without "sdkuid" keeps the old value; the text is handed on all the same.
    script({{"results", {{"login", {0}}}}, {"sauth", R"({"account_id":"x"})"}});
    QSignalSpy finished(bridge.get(), &VarskModel::sigLoginFinish);
    bridge->clientLogin();
    ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; }));
    EXPECT_EQ(finished.first().at(0).toByteArray(), QByteArray(R"({"account_id":"x"})"));
    EXPECT_TRUE(finished.first().at(1).toBool());
    EXPECT_EQ(repo->sdkuid().toStdString(), fields["sdkuid"].get<std::string>());

    // In account-information mode the account page opens instead.
    varskStubReset();
    finished.clear();
    bridge->openAccountInformation(); // signed in at the SDK: the page at once
    EXPECT_EQ(callsOf("openUserCenter"), 1);
    EXPECT_EQ(callsOf("login"), 0);
}

TEST_F(VarskModelTest, SignInResultsByCode)
{
    auto bridge = startBridge();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    QSignalSpy finished(bridge.get(), &VarskModel::sigLoginFinish);
    QSignalSpy loggedOut(session.get(), &UserSessionModel::sigUserDidLogout);

    // Account-information mode: the account page and the success event, no SAUTH hand-over.
    script({{"results", {{"login", {0}}}}, {"sauth", R"({"sdkuid":"u2"})"}});
    bridge->openAccountInformation();
    ASSERT_TRUE(loginResults(1));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(callsOf("openUserCenter"), 1);
    EXPECT_EQ(events("login_success").size(), 1u);
    EXPECT_EQ(repo->sdkuid(), QStringLiteral("u2"));

    // 1 with a stored session resets it; 2 only reports "login_fail".
    platformSignIn(sdkSignIn(*bridge));
    finished.clear();
    ASSERT_TRUE(repo->hasToken());
    script({{"results", {{"login", {1, 2}}}}});
    bridge->clientLogin();
    ASSERT_TRUE(loginResults(3));
    EXPECT_EQ(loggedOut.count(), 1);
    EXPECT_FALSE(repo->hasToken());
    bridge->clientLogin();
    ASSERT_TRUE(loginResults(4));
    const auto fails = events("login_fail", 2);
    ASSERT_EQ(fails.size(), 2u);
    EXPECT_EQ(fails[0]["fields"]["errorcode"], 1);
    EXPECT_EQ(fails[1]["fields"]["errorcode"], 2);
    EXPECT_EQ(loggedOut.count(), 1) << "2 leaves the session";
    EXPECT_TRUE(finished.isEmpty());
}

TEST_F(VarskModelTest, GameStartSignInIsAcknowledgedByTheOnlineStatusReply)
{
    auto bridge = startBridge();
    struct Row
    {
        const char *name;
        DevServer::Reply reply;
        bool success;
    };
    DevServer::Reply reset;
    reset.reset = true;
    const Row rows[] = {
        {"kicked out", apiReply(2005), false},
        {"server error", apiReply(500), true},
        {"transport failure", reset, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QSignalSpy acknowledged(bridge.get(), &VarskModel::sigVskLoginAck);
        server.script("GET", "/app/v1/user/online_status", row.reply);
        script({{"results", {{"login", {2}}}}});
        bridge->login(9);
        ASSERT_TRUE(waitUntil([&] { return acknowledged.count() == 1; }));
        EXPECT_EQ(acknowledged.first().at(0).toInt(), 9);
        EXPECT_EQ(acknowledged.first().at(1).toBool(), row.success);
    }

    // Without an SDK, a game-start sign-in resets the game's status.
    bridge.reset();
    restartModels();
    varskStubReset();
    script({{"nullInstance", true}});
    bridge = ModelProvider::getModel<VarskModel>();
    QSignalSpy resetStatus(ModelProvider::getModel<GameStateModel>().get(),
                           &GameStateModel::sigResetGameStatus);
    bridge->login(9);
    ASSERT_EQ(resetStatus.count(), 1);
    EXPECT_EQ(resetStatus.first().at(0).toInt(), 9);
}

TEST_F(VarskModelTest, SignOutEndsThePlatformSessionOnlyWhenThereIsOne)
{
    auto bridge = startBridge();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    struct Row
    {
        const char *name;
        int code;
        bool signedIn;
        bool downgraded;
        bool endsSession;
    };
    const Row rows[] = {
        {"0 signed in", 0, true, false, true},  {"2 signed in", 2, true, false, true},
        {"3 downgraded", 3, false, true, true}, {"2 signed out", 2, false, false, false},
        {"5 signed in", 5, true, false, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray sauth = sdkSignIn(*bridge);
        if (row.signedIn)
            platformSignIn(sauth);
        session->setDowngradedLogin(row.downgraded);
        server.clear();
        QSignalSpy confirmed(session.get(), &UserSessionModel::sigLogoutConfirm);
        varskStubReset();
        script({{"results", {{"logout", {row.code}}}},
                {"extendAnswers", {R"({"methodId":"clearUserInfo","errCode":0})"}}});
        const std::string finishedLine = "Varsk: logout finished with code " + std::to_string(row.code);
        const int finishedBefore = bridgeLines(finishedLine);
        const int clearBefore = log.count("clearUserInfo");
        bridge->logout(true);
        ASSERT_TRUE(waitUntil([&] { return bridgeLines(finishedLine) > finishedBefore; }));
        EXPECT_FALSE(repo->autoLogin());
        if (row.endsSession) {
            EXPECT_EQ(confirmed.count(), 1);
            EXPECT_FALSE(session->isLogin());
            EXPECT_TRUE(repo->sdkuid().isEmpty());
            ASSERT_TRUE(waitUntil([&] { return !server.requestsTo("/app/v1/login/logout").isEmpty(); }));
        } else {
            EXPECT_EQ(confirmed.count(), 0);
            EXPECT_TRUE(server.requestsTo("/app/v1/login/logout").isEmpty());
        }
        const json record = stubRecord();
        const auto calls = stubCalls();
        const bool clearAsked = std::count(calls.begin(), calls.end(), "extendFunc") == 1;
        EXPECT_EQ(clearAsked, row.code != 5);
        if (clearAsked) {
            EXPECT_TRUE(waitUntil([&] { return log.count("clearUserInfo") > clearBefore; }));
        }
        session->setDowngradedLogin(false);
    }

    // After uninit the auto-login mark is still cleared.
    repo->setAutoLogin(true);
    bridge->uninit();
    const int finishedLines = bridgeLines("Varsk: logout finished");
    VarskModel::logoutFinish(0);
    EXPECT_FALSE(repo->autoLogin());
    EXPECT_EQ(bridgeLines("Varsk: logout finished"), finishedLines);
}

TEST_F(VarskModelTest, DeviceIdComesFromTheSdkWhileSignedInElseFromTheStore)
{
    auto bridge = startBridge();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    repo->setVarskDevice("stored-device");
    EXPECT_EQ(bridge->getDeviceId(), "stored-device");
    sdkSignIn(*bridge);
    const std::string device = bridge->getDeviceId();
    EXPECT_FALSE(device.empty());
    EXPECT_NE(device, "stored-device");
    EXPECT_EQ(repo->varskDevice(), device);
}

} // namespace
