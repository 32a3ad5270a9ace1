#include "VarskBase/VarskBase.h"
#include "VarskBase/VarskStub.h"

#include "DevServer.h"
#include "OwnProcess.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

namespace {

using json = nlohmann::json;

std::vector<std::string> g_logLines;

void collectLog(const char *line)
{
    g_logLines.emplace_back(line);
}

// What the SDK reported, and on which thread.
struct Delegate final : Varsk::IVarskDelgate
{
    void initFinish(int code) override { results.emplace_back("init", code); }
    void loginFinish(int code) override { results.emplace_back("login", code); }
    void logoutFinish(int code) override { results.emplace_back("logout", code); }
    void switchAccountFinish(int) override {}
    void extendFuncFinish(const char *text) override
    {
        extendAnswers.push_back(json::parse(text));
        results.emplace_back("extend", extendAnswers.back().value("errCode", -99));
    }
    void payFinish(int) override {}
    void exitFinish(int) override {}
    void realNameFinish(int) override {}
    void bindPhoneFinish(int) override {}
    void userCenterClosed(int) override {}
    void kickedOut(int) override {}
    void noticeReceived(const char *) override {}

    std::vector<std::pair<std::string, int>> results;
    std::vector<json> extendAnswers;
};

class VarskBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        varskStubReset();
        g_logLines.clear();
        ASSERT_TRUE(server.startWithSettings({QStringLiteral("webapi"), QStringLiteral("sdkaccount")}))
            << server.errorString().toStdString();
        dataPath = QDir::homePath().toStdString() + "/varsk-data";
    }

    void TearDown() override
    {
        Varsk::SdkMgr::uninit();
        varskStubReset();
    }

    // init, the bridge's properties, sdkInit; answers once initFinish arrived.
    Varsk::IVarskGamerInterface *start()
    {
        EXPECT_TRUE(Varsk::SdkMgr::init(nullptr, "3.1.5"));
        Varsk::IVarskGamerInterface *sdk = Varsk::SdkMgr::getInst();
        if (!sdk)
            return nullptr;
        delegate = Delegate();
        sdk->setDelegate(&delegate);
        sdk->setLogHook(&collectLog);
        sdk->setPropStr("VARSK_JF_GAS3_URL", server.httpsUrl("/b27/sdk/").toUtf8().constData());
        sdk->setPropStr("APPID", "k3m9q2x7v5n8w4ta-g-b27");
        sdk->setPropStr("CUSTOM_TOLV_DATA_PATH", dataPath.c_str());
        sdk->sdkInit();
        waitFor(sdk, 1, false);
        return sdk;
    }

    // Runs the event loop (and, with `pump`, the SDK's pump) until `count` results arrived.
    void waitFor(Varsk::IVarskGamerInterface *sdk, size_t count, bool pump = true)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (pump)
                sdk->pumpMainThread(0.0);
            if (delegate.results.size() >= count)
                loop.quit();
        });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start(2);
        guard.start(20000);
        loop.exec();
        ASSERT_GE(delegate.results.size(), count) << "no result from the SDK";
    }

    void signInWith(Varsk::IVarskGamerInterface *sdk, const char *account, const char *password)
    {
        varskStubScript(json{{"credentials", {{"account", account}, {"password", password}}}}
                            .dump()
                            .c_str());
        sdk->login();
    }

    DevServer server;
    Delegate delegate;
    std::string dataPath;
};

TEST_F(VarskBaseTest, UninitTwiceAndTheCallRecord)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    sdk->setPropInt("DEBUG_LOG", 0);
    const char *bill = "cc-7";
    const int privacy = 0;
    sdk->setOption("tolv_option_bill_pid", bill);
    sdk->setOption("tolv_option_open_privacy_service_in_protocol", &privacy);
    sdk->release();
    Varsk::SdkMgr::uninit();
    Varsk::SdkMgr::uninit();
    EXPECT_EQ(Varsk::SdkMgr::getInst(), nullptr);

    const json record = json::parse(varskStubRecord());
    EXPECT_EQ(record["props"], json::parse(R"([["VARSK_JF_GAS3_URL",")"
                                           + server.httpsUrl("/b27/sdk/").toStdString()
                                           + R"("],["APPID","k3m9q2x7v5n8w4ta-g-b27"],)"
                                             R"(["CUSTOM_TOLV_DATA_PATH",")"
                                           + dataPath + R"("],["DEBUG_LOG",0]])"));
    EXPECT_EQ(record["options"], json::parse(R"({"tolv_option_bill_pid":"cc-7",)"
                                             R"("tolv_option_open_privacy_service_in_protocol":0})"));
    EXPECT_EQ(record["calls"], json::parse(R"(["init","setDelegate","setLogHook","setPropStr",)"
                                           R"("setPropStr","setPropStr","sdkInit","setPropInt",)"
                                           R"("setOption","setOption","release"])"));
    EXPECT_EQ(record["uninitCount"], 2);
}

TEST_F(VarskBaseTest, InitArrivesWithoutPumpAndOtherResultsOnlyThroughIt)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    EXPECT_EQ(delegate.results, (std::vector<std::pair<std::string, int>>{{"init", 0}}));

    varskStubScript(R"({"results": {"login": [2]}})");
    sdk->login();
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.results.size(), 1u) << "a result reached the delegate without the pump";
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("login"), 2));
}

TEST_F(VarskBaseTest, InitWithoutServiceAddressAnswers101AndScriptedFailures)
{
    varskStubScript(R"({"failInit": 1})");
    EXPECT_FALSE(Varsk::SdkMgr::init(nullptr, "3.1.5"));
    ASSERT_TRUE(Varsk::SdkMgr::init(nullptr, "3.1.5"));
    varskStubScript(R"({"nullInstance": true})");
    EXPECT_EQ(Varsk::SdkMgr::getInst(), nullptr);
    varskStubScript(R"({"nullInstance": false})");
    Varsk::IVarskGamerInterface *sdk = Varsk::SdkMgr::getInst();
    ASSERT_TRUE(sdk);
    sdk->setDelegate(&delegate);
    sdk->sdkInit();
    waitFor(sdk, 1, false);
    EXPECT_EQ(delegate.results[0], std::make_pair(std::string("init"), 101));
}

TEST_F(VarskBaseTest, ProgramsReadTheScriptFromTheFileTheEnvironmentNames)
{
    inOwnProcess([this] {
        const QString path = QDir::home().filePath(QStringLiteral("varsk-script.json"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(R"({"results": {"login": [0]}, "sauth": "{\"sdkuid\":\"s9\"}"})");
        script.close();
        qputenv("VARSK_STUB_SCRIPT", QFile::encodeName(path)); // read at this process's first init
        Varsk::IVarskGamerInterface *sdk = start();
        qunsetenv("VARSK_STUB_SCRIPT");
        ASSERT_TRUE(sdk);
        sdk->login();
        waitFor(sdk, 2);
        EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("login"), 0));
        EXPECT_STREQ(sdk->getPropStr("SAUTH_JSON"), R"({"sdkuid":"s9"})");
        EXPECT_TRUE(server.command({{"cmd", "sdkaccount.tokens"}})["tokens"].toArray().isEmpty())
            << "a scripted result bypasses the service";
    });
}

TEST_F(VarskBaseTest, SignInGivesTheSauthFieldsAndWrongPasswordIsRefused)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    signInWith(sdk, "player@example.org", "player-pass-2");
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.results.back().second, 2);
    EXPECT_FALSE(sdk->hasLogin());
    EXPECT_STREQ(sdk->getPropStr("SAUTH_JSON"), "");

    signInWith(sdk, "player@example.org", "player-pass-1");
    waitFor(sdk, 3);
    EXPECT_EQ(delegate.results.back().second, 0);
    EXPECT_TRUE(sdk->hasLogin());
    const json sauth = json::parse(sdk->getPropStr("SAUTH_JSON"));
    EXPECT_EQ(sauth["sdkuid"], "vsk1001");
    EXPECT_EQ(sauth["account_id"], "acc-1001");
    const QJsonArray tokens = server.command({{"cmd", "sdkaccount.tokens"}})["tokens"].toArray();
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(sauth["token"], tokens[0].toObject()["token"].toString().toStdString());
    EXPECT_STREQ(sdk->getPropStr("USER_IS_REMEMBER_ACCOUNT"), "1");
    EXPECT_STREQ(sdk->getPropStr("USER_IS_REMENBER_PASSWORD"), "1");

    const std::string device = sdk->getPropStr("DEVICE_ID");
    const char *transId = sdk->getPropStr("TRANS_ID");
    const std::string firstTrans = transId;
    EXPECT_FALSE(device.empty());
    EXPECT_NE(device, sdk->getPropStr("UDID"));
    EXPECT_STREQ(sdk->getPropStr("TRANS_ID"), firstTrans.c_str()) << "kept until the next sign-in";

    sdk->logout();
    waitFor(sdk, 4);
    EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("logout"), 0));
    EXPECT_FALSE(sdk->hasLogin());
    EXPECT_TRUE(server.command({{"cmd", "sdkaccount.tokens"}})["tokens"].toArray().isEmpty())
        << "the service forgot the token";
}

TEST_F(VarskBaseTest, RememberedAccountSignsInSilentlyUntilItsTokenExpires)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    signInWith(sdk, "player@example.org", "player-pass-1");
    waitFor(sdk, 2);
    ASSERT_EQ(delegate.results.back().second, 0);
    const std::string token = json::parse(sdk->getPropStr("SAUTH_JSON"))["token"];
    const QString tokenFile = QString::fromStdString(dataPath + "/varsk-token.bin");
    struct stat info {};
    ASSERT_EQ(::stat(tokenFile.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile sealed(tokenFile);
    ASSERT_TRUE(sealed.open(QIODevice::ReadOnly));
    EXPECT_FALSE(sealed.readAll().contains(QByteArray::fromStdString(token)));

    Varsk::SdkMgr::uninit();
    sdk = start(); // a fresh start signs in without credentials or a window
    ASSERT_TRUE(sdk);
    EXPECT_FALSE(sdk->hasLogin());
    sdk->login();
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("login"), 0));
    EXPECT_EQ(json::parse(sdk->getPropStr("SAUTH_JSON"))["account_id"], "acc-1001");

    Varsk::SdkMgr::uninit();
    sdk = start();
    server.command({{"cmd", "sdkaccount.expire"}});
    sdk->login();
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("login"), 1));
    EXPECT_FALSE(QFile::exists(tokenFile)) << "a refused token is forgotten";
}

TEST_F(VarskBaseTest, ExtendFunctionsTicketsAndClearUserInfo)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    sdk->extendFunc(R"({"methodId":"getUserTicket"})");
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.extendAnswers.back(),
              json::parse(R"({"methodId":"getUserTicket","errCode":1,"result":""})"));

    signInWith(sdk, "player@example.org", "player-pass-1");
    waitFor(sdk, 3);
    sdk->extendFunc(R"({"methodId":"getUserTicket"})");
    waitFor(sdk, 4);
    const QJsonArray tickets = server.command({{"cmd", "sdkaccount.tickets"}})["tickets"].toArray();
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(delegate.extendAnswers.back(),
              json({{"methodId", "getUserTicket"}, {"errCode", 0},
                    {"result", tickets[0].toObject()["ticket"].toString().toStdString()}}));

    sdk->extendFunc(R"({"methodId":"somethingElse"})");
    sdk->extendFunc("not json");
    waitFor(sdk, 6);
    EXPECT_EQ(delegate.extendAnswers[2]["errCode"], -1);
    EXPECT_EQ(delegate.extendAnswers[3]["errCode"], -1);

    ASSERT_TRUE(QFile::exists(QString::fromStdString(dataPath + "/varsk-account.json")));
    sdk->extendFunc(R"({"methodId":"clearUserInfo","uid":"vsk1001","operation":0})");
    waitFor(sdk, 7);
    EXPECT_EQ(delegate.extendAnswers.back(),
              json::parse(R"({"methodId":"clearUserInfo","errCode":0,"result":""})"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dataPath + "/varsk-account.json")));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(dataPath + "/varsk-token.bin")));

    Varsk::SdkMgr::uninit();
    sdk = start();
    varskStubScript(R"({"extendAnswers": ["{\"methodId\":\"getUserTicket\",\"errCode\":3}"]})");
    sdk->extendFunc(R"({"methodId":"getUserTicket"})");
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.extendAnswers.back()["errCode"], 3);

    // Nothing secret ever reached the log hook.
    const std::string ticket = tickets[0].toObject()["ticket"].toString().toStdString();
    for (const std::string &line : g_logLines) {
        for (const std::string &secret : {std::string("player-pass-1"), ticket, std::string("vt-")}) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
        EXPECT_EQ(line.find("sdkuid"), std::string::npos) << line;
    }
    EXPECT_FALSE(g_logLines.empty());
}

TEST_F(VarskBaseTest, SignInWindowShowsRefusalsAndSignsIn)
{
    Varsk::IVarskGamerInterface *sdk = start();
    ASSERT_TRUE(sdk);
    sdk->login();
    QWidget *window = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->findChild<QLineEdit *>())
            window = widget;
    }
    ASSERT_TRUE(window);
    const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
    ASSERT_EQ(edits.size(), 2);
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
        EXPECT_TRUE(box->isChecked());
    QPushButton *signIn = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text() == QLatin1String("Sign in"))
            signIn = button;
    }
    ASSERT_TRUE(signIn);

    edits[0]->setText(QStringLiteral("player@example.org"));
    edits[1]->setText(QStringLiteral("wrong"));
    signIn->click();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (signIn->isEnabled())
            loop.quit();
    });
    poll.start(2);
    loop.exec();
    EXPECT_TRUE(window->isVisible());
    bool messageShown = false;
    for (QLabel *label : window->findChildren<QLabel *>())
        messageShown = messageShown || label->text() == QLatin1String("wrong account or password");
    EXPECT_TRUE(messageShown);
    EXPECT_TRUE(delegate.results.size() == 1) << "a refusal keeps the window open, nothing reported";

    edits[1]->setText(QStringLiteral("player-pass-1"));
    signIn->click();
    waitFor(sdk, 2);
    EXPECT_EQ(delegate.results.back(), std::make_pair(std::string("login"), 0));
}

} // namespace
