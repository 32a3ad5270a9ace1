#include "MiscModel.h"

#include "ServerModelTest.h"

#include "MyGamesModel.h"
#include "RegTool.h"
#include "Registry.h"
#include "RepositoryModel.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QThreadPool>

#include <gtest/gtest.h>

using platform::RegistryHive;
using platform::RegistryKey;

namespace {

const QByteArray kConfigPath = "/app/v1/config/init";
const QByteArray kE93Path = "/app/v1/client/varsk_encrypt_data";

// A configuration reply's data with the sub-channel switch and the client's update entry.
QByteArray configData(bool hideSubChannel, const QByteArray &upgradeUrl = "https://x/p.tar.xz")
{
    return R"({"version":{"windows":{"latest":"1.18.41.2","upgrade_url":")" + upgradeUrl
           + R"("}},"frequency":{"game_library_activity_news_sync":900},)"
           + R"("sub_channel_hide_function":)" + (hideSubChannel ? "true" : "false") + "}";
}

class MiscModelServerTest : public ServerModelTest
{
protected:
    void SetUp() override
    {
        ServerModelTest::SetUp();
        misc = ModelProvider::getModel<MiscModel>();
        repo = ModelProvider::getModel<RepositoryModel>();
        RegistryKey(RegistryHive::LocalMachine, RegTool::kUninstallKey)
            .setString("InstallLocation", path("install"));
        // The desktop is the process's: no case finds the shortcut an earlier one made.
        QFile::remove(shortcutFile());
    }

    QString shortcutFile() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
               + "/ZorvaGames.desktop";
    }

    // Runs one start-up check against the next scripted reply and waits until it is handled.
    void check(const DevServer::Reply &reply, const std::function<bool()> &handled)
    {
        server.script("GET", kConfigPath, reply);
        misc->checkForceUpgrade();
        ASSERT_TRUE(waitUntil(handled));
    }

    std::shared_ptr<MiscModel> misc;
    std::shared_ptr<RepositoryModel> repo;
};

} // namespace

TEST_F(MiscModelServerTest, FirstVisibleStoreCreatesTheShortcutOnce)
{
    QSignalSpy responded(misc.get(), &MiscModel::sigResponseForceUpgrade);
    check(apiReply(200, configData(false)), [&] { return responded.count() == 1; });

    EXPECT_EQ(misc->clientConfig().game_library_activity_news_sync, 900);
    EXPECT_EQ(repo->subChannelHideFunctionValue(), 0);
    EXPECT_TRUE(repo->storeShortcutCreated());
    QFile shortcut(shortcutFile());
    ASSERT_TRUE(shortcut.open(QIODevice::ReadOnly));
    const QByteArray entry = shortcut.readAll();
    const QString install = path("install");
    EXPECT_TRUE(entry.contains(
        ("\nExec=\"" + install + "/ZorvaGamesLauncher\" zorvagames://store\n").toUtf8()))
        << entry.toStdString();
    EXPECT_TRUE(entry.contains(("\nIcon=" + install + "/uninstall.ico\n").toUtf8()));
    EXPECT_TRUE(entry.contains(("\nPath=" + install + "\n").toUtf8()));
    EXPECT_TRUE(entry.contains("\nName=ZorvaGames\n"));
    EXPECT_TRUE(shortcut.permissions().testFlag(QFile::ExeOwner))
        << "desktops run only launchers marked executable";

    // Created once: a later qualifying reply leaves the shortcut alone.
    QFile::remove(shortcutFile());
    repo->setSubChannelHideFunction(1);
    check(apiReply(200, configData(false)),
          [&] { return repo->subChannelHideFunctionValue() == 0; });
    EXPECT_FALSE(QFile::exists(shortcutFile()));
    EXPECT_EQ(responded.count(), 1); // heard once in the process's life
}

TEST_F(MiscModelServerTest, StoreShortcutFollowsTheTransitionOfTheSubChannelSwitch)
{
    check(apiReply(200, configData(true)),
          [&] { return repo->subChannelHideFunctionValue() == 1; });
    EXPECT_FALSE(QFile::exists(shortcutFile()));
    check(apiReply(200, configData(false)), [&] { return repo->storeShortcutCreated(); });
    EXPECT_TRUE(QFile::exists(shortcutFile()));
}

TEST_F(MiscModelServerTest, StoredVisibleStoreCreatesNothing)
{
    repo->setSubChannelHideFunction(0);
    QSignalSpy responded(misc.get(), &MiscModel::sigResponseForceUpgrade);
    check(apiReply(200, configData(false)), [&] { return responded.count() == 1; });
    EXPECT_FALSE(QFile::exists(shortcutFile()));
    EXPECT_FALSE(repo->storeShortcutCreated());
}

TEST_F(MiscModelServerTest, ErrorReplyKeepsTheConfigurationAndTheStoredSwitch)
{
    repo->setSubChannelHideFunction(1);
    QSignalSpy responded(misc.get(), &MiscModel::sigResponseForceUpgrade);
    check(apiReply(500), [&] { return responded.count() == 1; });
    EXPECT_EQ(repo->subChannelHideFunctionValue(), 1);
    EXPECT_EQ(misc->clientConfig().game_library_activity_news_sync, 1800);
    EXPECT_FALSE(QFile::exists(shortcutFile()));
}

TEST_F(MiscModelServerTest, FailedShortcutIsTriedAgainOnTheNextQualifyingReply)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().rmdir(desktop); // an earlier case's desktop, empty now
    writeFile(QDir(path()).relativeFilePath(desktop), "not a folder");
    {
        LogCapture log;
        check(apiReply(200, configData(false)),
              [&] { return repo->subChannelHideFunctionValue() == 0; });
        EXPECT_TRUE(log.contains("store shortcut: Save failed, hr=0x"));
        EXPECT_TRUE(log.contains("store shortcut: creation failed"));
    }
    EXPECT_FALSE(repo->storeShortcutCreated());

    QFile::remove(desktop);
    check(apiReply(200, configData(true)),
          [&] { return repo->subChannelHideFunctionValue() == 1; });
    check(apiReply(200, configData(false)), [&] { return repo->storeShortcutCreated(); });
    EXPECT_TRUE(QFile::exists(shortcutFile()));
}

TEST_F(MiscModelServerTest, DroppedConnectionsAreRetriedFiveTimes)
{
    DevServer::Reply dropped;
    dropped.reset = true;
    server.script("GET", kConfigPath, dropped, 6);
    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    LogCapture log;
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return log.count("Http request error.") == 6; }));

    EXPECT_EQ(server.requestsTo(kConfigPath).size(), 6);
    for (int times = 1; times <= 5; ++times)
        EXPECT_EQ(log.count("will retry server request config/init. times" + std::to_string(times)),
                  1);
    EXPECT_FALSE(log.contains("times6"));
    EXPECT_EQ(networkError.count(), 0);
}

TEST_F(MiscModelServerTest, UnresolvableHostIsANetworkError)
{
    setUnresolvableWebApi();

    QSignalSpy networkError(misc.get(), &MiscModel::sigNetworkError);
    LogCapture log;
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return networkError.count() == 1; }));
    EXPECT_EQ(log.count("will retry server request config/init. times"), 5);
}

TEST_F(MiscModelServerTest, ForcedUpgradeAcknowledgesOrReportsTheFailure)
{
    QSignalSpy acknowledged(misc.get(), &MiscModel::sigUpgradeAck);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy failed(games.get(), &MyGamesModel::sigForceUpgradeFailed);

    misc->setUpgradeReady(true);
    server.script("GET", kConfigPath, apiReply(200, configData(true)));
    misc->forceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return acknowledged.count() == 1; }));
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(MiscModelServerTest, ForcedUpgradeWithoutAPackageFails)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    QSignalSpy failed(games.get(), &MyGamesModel::sigForceUpgradeFailed);
    server.script("GET", kConfigPath, apiReply(200, configData(true, "")));
    misc->forceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return failed.count() == 1; }));

    // No reply: logged, not retried.
    DevServer::Reply dropped;
    dropped.reset = true;
    server.clear();
    server.script("GET", kConfigPath, dropped, 2);
    LogCapture log;
    misc->forceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return log.contains("Http request error."); }));
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(server.requestsTo(kConfigPath).size(), 1);
    EXPECT_EQ(failed.count(), 1);
}

TEST_F(MiscModelServerTest, E93CheckAlwaysEndsAndKeepsOnlyAYes)
{
    RegistryKey(RegistryHive::LocalMachine,
                "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment")
        .setString("KIV_CLIENT_IP", "10.1.2.3");
    DevServer::Reply dropped;
    dropped.reset = true;
    struct Case
    {
        const char *name;
        DevServer::Reply reply;
        std::string kept;
    };
    const Case cases[] = {
        {"no", apiReply(200, R"({"is_on_e93_device":false,"varsk_encrypt_data":"NO-TEXT"})"), ""},
        {"yes", apiReply(200, R"({"is_on_e93_device":true,"varsk_encrypt_data":"E93-SECRET"})"),
         "E93-SECRET"},
        {"later no", apiReply(200, R"({"is_on_e93_device":false})"), "E93-SECRET"},
        {"no reply", dropped, "E93-SECRET"},
    };
    QSignalSpy ended(misc.get(), &MiscModel::sigResponseCheckClientNetWork);
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = ended.count();
        server.script("POST", kE93Path, c.reply);
        misc->checkIsE93Device();
        ASSERT_TRUE(waitUntil([&] { return ended.count() == before + 1; }));
        EXPECT_EQ(misc->varskEncryptData(), c.kept);
    }
    EXPECT_FALSE(log.contains("E93-SECRET")) << log.text();
    EXPECT_TRUE(log.contains("is_on_e93_device = false"));
    EXPECT_TRUE(log.contains("checkIsE93Device Http request error."));

    const auto sent = server.requestsTo(kE93Path);
    ASSERT_FALSE(sent.isEmpty());
    const QJsonObject body = QJsonDocument::fromJson(sent.first().body).object();
    EXPECT_EQ(body["client_ip"].toString(), "10.1.2.3");
    EXPECT_EQ(body["source"].toString(), "orlimarV2");
}
