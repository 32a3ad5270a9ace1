#include "NuboManager.h"

#include "FileNames.h"
#include "GameStateModel.h"
#include "MiscModel.h"
#include "ModelTestSupport.h"
#include "RuvoApi.h"
#include "RuvoStubControl.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace {

using json = nlohmann::json;

using Stub = RuvoStubControl;

const char kApps[] = R"([{"packageName":"pkg.seven"},{"packageName":"pkg.other"}])";

class NuboManagerTest : public ModelTest
{
protected:
    NuboManagerTest()
    {
        QDir().mkpath(path("client"));
        RuvoApi::instance().setClientFolder(path("client"));
        nubo().setTimer([this](int ms, std::function<void()> then) {
            delays.push_back(ms);
            then();
        });
        repository()->setGameInfo(
            7, QString::fromStdString(
                   json{{"app_id", 7}, {"extend_data", {{"nubo_game_pkg_name", "pkg.seven"}}}}.dump()));
    }

    // No callback may reach the models once the test's registry is gone. The bridge lives as long
    // as the process: asked once the library is gone, it forgets the binding and the player, so
    // that the next case loads its own stand-in.
    ~NuboManagerTest() override
    {
        RuvoApi::instance().unload();
        nubo().isNuboInstalled();
    }

    static NuboManager &nubo() { return NuboManager::getInstance(); }

    // Places the stand-in as game 101's emulator and loads it with `script`.
    std::unique_ptr<Stub> start(const json &script = json::object())
    {
        const QString folder = path("emu/nx_main");
        QDir().mkpath(folder);
        EXPECT_TRUE(QFile::copy(RUVO_STUB, folder + "/" + platform::libraryFileName("ruvo-api.dll")));
        repository()->setInstallPath(101, path("emu"));
        EXPECT_TRUE(nubo().init());
        auto stub = std::make_unique<Stub>(path("client/") + platform::libraryFileName("oem-api.dll"));
        EXPECT_TRUE(stub->valid());
        stub->script(script);
        return stub;
    }

    // Launches the player and waits until the after-ready step has asked for the installed apps.
    void makeReady(Stub &stub)
    {
        ASSERT_EQ(nubo().launchPlayerAsync(), 0);
        stub.drain();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !stub.callsOf("getInstalledApps").empty(); }, 10000));
        stub.drain();
        ASSERT_TRUE(nubo().isPlayerLaunched());
    }

    std::vector<int> delays;
    LogCapture log;
};

TEST_F(NuboManagerTest, InitWithoutTheEmulatorsFolderLoadsNothing)
{
    EXPECT_FALSE(nubo().init());
    EXPECT_FALSE(RuvoApi::instance().isLoaded());
    EXPECT_FALSE(log.contains("run init nubo fail"));
    EXPECT_FALSE(QFile::exists(path("client/") + platform::libraryFileName("oem-api.dll")));
    EXPECT_EQ(nubo().installNubo(), -1);
    EXPECT_FALSE(nubo().isNuboInstalled());
}

TEST_F(NuboManagerTest, ALaunchWaitsForThePlayerThenRunsAfterTheReadyDelay)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "after"}}},
                       {"installed_apps", kApps}, {"active_package", "pkg.other"}});
    QSignalSpy launchError(games.get(), &MyGamesModel::sigNuboAppLaunchError);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    EXPECT_EQ(stub->callsOf("launchPlayerWithParams"), json::array({{0, "-s true"}}));
    stub->drain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stub->callsOf("launchApp").empty(); }, 10000));
    EXPECT_EQ(stub->callsOf("launchApp"), json::array({{0, "pkg.seven"}}));
    EXPECT_EQ(delays, std::vector<int>{500});
    EXPECT_TRUE(launchError.isEmpty());
    EXPECT_EQ(nubo().getLaunchGameId(), 7);
}

TEST_F(NuboManagerTest, StatusThreeBeforeTheLaunchResultAlsoMakesThePlayerReady)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "before"}}}});
    makeReady(*stub);
    EXPECT_EQ(delays, std::vector<int>{500});
}

TEST_F(NuboManagerTest, NoStatusThreeKeepsThePlayerWaiting)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "never"}}}});
    ASSERT_EQ(nubo().launchPlayerAsync(), 0);
    stub->drain();
    QCoreApplication::processEvents();
    EXPECT_FALSE(nubo().isPlayerLaunched());
    EXPECT_TRUE(stub->callsOf("getInstalledApps").empty());
    EXPECT_EQ(nubo().launchPlayerAsync(), -1);
    EXPECT_TRUE(log.contains("NuboManager player is launching,return"));
}

TEST_F(NuboManagerTest, ExpiredLaunchReportsARuntimeErrorAndShowsThePlayer)
{
    auto stub = start({{"launch_finished", {{"code", -30104}, {"message", "expired"}}}});
    QSignalSpy runtime(games.get(), &MyGamesModel::sigNuboPlayerRuntimeError);
    QSignalSpy playerError(games.get(), &MyGamesModel::sigNuboLaunchPlayerError);
    nubo().installAppAsync(9, "/apk/nine.apk");
    stub->drain();
    ASSERT_EQ(runtime.size(), 2); // the waiting game, then the (absent) launched game
    EXPECT_EQ(runtime.at(0).at(0).toInt(), 9);
    EXPECT_TRUE(playerError.isEmpty());
    EXPECT_EQ(stub->callsOf("showPlayerWindow").size(), 1u);
    EXPECT_FALSE(nubo().isPlayerLaunched());
}

TEST_F(NuboManagerTest, RuntimeErrorsKillTheMainProcessForTheirCodesOnlyOnce)
{
    struct Case
    {
        const char *name;
        int code;
        int killResult;
        size_t kills;
        int uploads;
    };
    const Case cases[] = {
        {"33334-kills", 33334, 0, 1, 0},
        {"33333-kill-fails", 33333, 7, 1, 1},
        {"33335-no-kill", 33335, 0, 0, 0},
    };
    auto stub = start();
    nubo().hidePlayer(); // makes the player, so that the events reach it
    const auto misc = ModelProvider::getModel<MiscModel>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy uploads(misc.get(), &MiscModel::sigUploadNuboLog);
        stub->script({{"results", {{"killMain", c.killResult}}},
                      {"events", {{{"kind", "crash"}}, // clears the earlier case's error
                                  {{"kind", "runtime_error"}, {"code", c.code}},
                                  {{"kind", "runtime_error"}, {"code", c.code}}}}});
        stub->drain();
        EXPECT_EQ(stub->callsOf("killMain").size(), c.kills);
        EXPECT_EQ(uploads.size(), c.uploads);
        if (c.uploads) {
            EXPECT_EQ(uploads.at(0).at(0).toInt(), 5);
        }
        EXPECT_TRUE(log.contains("has show runtime error"));
    }
}

TEST_F(NuboManagerTest, SignInLinkCarriesBothValuesPercentEncoded)
{
    struct Case
    {
        const char *name;
        std::string ticket;
        std::string jfGameId;
        int result;
        const char *command; // null: nothing run
    };
    const Case cases[] = {
        {"plain", "abc123", "g7", 0,
         "am start -W -a android.intent.action.VIEW -d \"orlimartolv://route/g7/login/"
         "tolv_ticket?ticket=abc123&source=b27\""},
        {"hostile", "a b$(id)`\\+&", "g 7", 0,
         "am start -W -a android.intent.action.VIEW -d \"orlimartolv://route/g%207/login/"
         "tolv_ticket?ticket=a%20b%24%28id%29%60%5C%2B%26&source=b27\""},
        {"quote", "a\"b", "g7", -1, nullptr},
        {"line-break", "ab", "g\n7", -1, nullptr},
    };
    auto stub = start();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stub->script(json::object());
        EXPECT_EQ(nubo().sendLoginInfoToGame(c.ticket, c.jfGameId), c.result);
        const json expected = c.command ? json::array({{0, c.command}}) : json::array();
        EXPECT_EQ(stub->callsOf("runCmd"), expected);
    }
    EXPECT_FALSE(log.contains("abc123"));
}

TEST_F(NuboManagerTest, LaunchesGoThroughTheLinkOrLaunchAppAndReportTheirFailures)
{
    auto stub = start({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    QSignalSpy launchError(games.get(), &MyGamesModel::sigNuboAppLaunchError);

    nubo().launchAppAsync(7, "", "t", "g", false);
    ASSERT_EQ(launchError.size(), 1);
    EXPECT_EQ(launchError.takeFirst(), (QList<QVariant>{7, -1}));

    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    nubo().launchAppAsync(8, "pkg.missing", "", "", false);
    stub->drain();
    ASSERT_EQ(launchError.size(), 1);
    EXPECT_EQ(launchError.takeFirst(), (QList<QVariant>{8, 404}));
    EXPECT_TRUE(stub->callsOf("launchApp").empty());

    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    nubo().launchAppAsync(7, "pkg.seven", "tick", "g7", false);
    stub->drain();
    EXPECT_TRUE(stub->callsOf("launchApp").empty());
    EXPECT_EQ(stub->callsOf("runCmd").size(), 1u);
    EXPECT_TRUE(nubo().isGameRunning());

    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"},
                  {"results", {{"launchApp", 12}}}});
    nubo().launchAppAsync(7, "pkg.seven", "", "g7", false);
    stub->drain();
    EXPECT_EQ(stub->callsOf("launchApp"), json::array({{0, "pkg.seven"}}));
    EXPECT_TRUE(stub->callsOf("runCmd").empty());
    ASSERT_EQ(launchError.size(), 1);
    EXPECT_EQ(launchError.takeFirst(), (QList<QVariant>{7, 12}));
    EXPECT_FALSE(nubo().isGameRunning());
}

TEST_F(NuboManagerTest, ACrashIsReportedWithTheCloseThatFollowsIt)
{
    ASSERT_EQ(games->getNuboGamePkgName(7), "pkg.seven");
    auto stub = start({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    QSignalSpy crashed(games.get(), &MyGamesModel::sigNuboAppCrash);
    QSignalSpy closed(games.get(), &MyGamesModel::sigNuboAppClose);
    QSignalSpy launched(games.get(), &MyGamesModel::sigNuboAppLaunchFinished);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    stub->drain();
    stub->script({{"events", {{{"kind", "app_launch"}, {"package", "pkg.seven"}},
                              {{"kind", "app_close"}, {"package", "pkg.other"}},
                              {{"kind", "app_crash"}, {"package", "pkg.seven"}},
                              {{"kind", "app_close"}, {"package", "pkg.seven"}},
                              {{"kind", "app_close"}, {"package", "pkg.seven"}}}}});
    stub->drain();
    EXPECT_EQ(launched.size(), 1);
    EXPECT_EQ(crashed.size(), 1);
    EXPECT_EQ(closed.size(), 1);
    EXPECT_TRUE(log.contains("packageName is not current launch packageName"));
}

TEST_F(NuboManagerTest, WorkBeforeThePlayerIsQueuedOnceAndRunsWhenReady)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "never"}}}});
    QSignalSpy installed(games.get(), &MyGamesModel::sigNuboAppInstallFinished);
    nubo().installAppAsync(9, "/apk/nine.apk");
    nubo().installAppAsync(9, "/apk/nine.apk");
    EXPECT_EQ(stub->callsOf("launchPlayerWithParams").size(), 1u);
    EXPECT_TRUE(stub->callsOf("installApp").empty());
    EXPECT_EQ(nubo().getInstallGameId(), 9);
    stub->script({{"events", {{{"kind", "status"}, {"value", 3}}}}});
    stub->drain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return installed.size() == 1; }, 10000));
    EXPECT_EQ(stub->callsOf("installApp"), json::array({{0, "/apk/nine.apk"}}));
    EXPECT_EQ(installed.at(0).at(0).toInt(), 9);
}

TEST_F(NuboManagerTest, ARefusedPlayerLaunchFailsTheWaitingGames)
{
    struct Case
    {
        const char *name;
        int gameId;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"install", 9, [] { nubo().installAppAsync(9, "/apk/nine.apk"); }},
        {"launch", 7, [] { nubo().launchAppAsync(7, "pkg.seven", "", "", false); }},
    };
    auto stub = start();
    QSignalSpy playerError(games.get(), &MyGamesModel::sigNuboLaunchPlayerError);
    QSignalSpy launchError(games.get(), &MyGamesModel::sigNuboAppLaunchError);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        stub->script({{"results", {{"launchPlayerWithParams", {4, 6}}}}});
        c.request();
        EXPECT_EQ(stub->callsOf("launchPlayerWithParams").size(), 2u);
        ASSERT_EQ(playerError.size(), 1);
        EXPECT_EQ(playerError.takeFirst(), (QList<QVariant>{c.gameId, 6}));
        EXPECT_TRUE(stub->callsOf("installApp").empty());
        EXPECT_TRUE(stub->callsOf("launchApp").empty());
        EXPECT_FALSE(nubo().isPlayerLaunched());
    }
    EXPECT_TRUE(launchError.isEmpty());
}

TEST_F(NuboManagerTest, DownloadMarksAndIdsFollowTheirRules)
{
    nubo().setGameDownloading(5, true);
    nubo().clearGameDownloading(6);
    EXPECT_EQ(nubo().getDownloadingGameId(), 5);
    nubo().clearGameDownloading(5);
    EXPECT_EQ(nubo().getDownloadingGameId(), 0);
    EXPECT_TRUE(nubo().isGameDownloading());
    nubo().uninstallAppAsync(-3, "pkg"); // waits for a player that cannot start
    EXPECT_EQ(nubo().getUninstallGameId(), 0);
    EXPECT_TRUE(nubo().isGameDownloadingOrPending());
}

TEST_F(NuboManagerTest, AdminLaunchRestartsTheMainProcessOnceAndKeepsWaitingGames)
{
    auto stub = start({{"main_state", {"1", "1", "0", "0", "1"}}, {"results", {{"closeMain", 8}}},
                       {"launch_finished", {{"code", 0}, {"status3", "never"}}}});
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy uploads(misc.get(), &MiscModel::sigUploadNuboLog);
    QSignalSpy shutdown(games.get(), &MyGamesModel::sigNuboPlayerShutdown);
    nubo().installAppAsync(9, "/apk/nine.apk"); // waits for the player
    bool shutdownSent = false;
    nubo().setTimer([&](int ms, std::function<void()> then) {
        delays.push_back(ms);
        if (!shutdownSent) { // the player goes down while the main process is restarted
            shutdownSent = true;
            stub->script({{"main_state", {"0", "0", "1"}},
                          {"events", {{{"kind", "shutdown"}}}}});
            stub->drain();
        }
        then();
    });
    nubo().launchAppAsync(7, "pkg.seven", "", "", true);
    EXPECT_EQ(stub->callsOf("closeMain").size(), 0u); // the call log was replaced above
    EXPECT_EQ(stub->callsOf("launchMain"), json::array({{"", true}}));
    EXPECT_EQ(uploads.size(), 1);
    EXPECT_TRUE(shutdown.isEmpty());
    EXPECT_TRUE(log.contains("playerShutdownCallback skipped: killing for admin relaunch"));
    EXPECT_TRUE(log.contains("closeNuboMain fail"));
    // One wait while the main process runs, three more, one until it is back after the start.
    EXPECT_EQ(delays, (std::vector<int>{1000, 1000, 1000, 1000, 1000}));

    stub->script(json::object());
    nubo().launchAppAsync(7, "pkg.seven", "", "", true);
    EXPECT_TRUE(stub->callsOf("launchMain").empty());
    EXPECT_TRUE(stub->callsOf("getMainState").empty());
}

TEST_F(NuboManagerTest, PlayerActionsCloseTheGameOrThePlayerAndRestoreTheGame)
{
    auto stub = start({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    stub->drain();

    stub->script({{"events", {{{"kind", "custom_action"}, {"text", "close_window"}}}}});
    stub->drain();
    EXPECT_EQ(stub->callsOf("shutdownPlayer"), json::array({{0}}));
    EXPECT_TRUE(stub->callsOf("closeApp").empty());

    stub->script({{"results", {{"installApp", 0}}}});
    nubo().setGameDownloading(7, true);
    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"},
                  {"events", {{{"kind", "custom_action"}, {"text", "restart_window_notify"}}}}});
    stub->drain();
    EXPECT_TRUE(log.contains("NuboManager restore game launch initiated"));
    EXPECT_TRUE(log.contains("ticket length=0"));
    EXPECT_EQ(stub->callsOf("launchApp"), json::array({{0, "pkg.seven"}}));
}

TEST_F(NuboManagerTest, CloseWindowWhileAnInstallIsRecordedClosesOnlyTheGame)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "never"}}},
                       {"installed_apps", kApps}, {"active_package", "pkg.other"}});
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    nubo().installAppAsync(9, "/apk/nine.apk");
    stub->drain();
    // The player gets ready and is asked to close before the after-ready step ran the install.
    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"},
                  {"events", {{{"kind", "status"}, {"value", 3}},
                              {{"kind", "custom_action"}, {"text", "close_window"}}}}});
    stub->drain();
    EXPECT_EQ(stub->callsOf("closeApp"), json::array({{0, "pkg.seven"}}));
    EXPECT_TRUE(stub->callsOf("shutdownPlayer").empty());
    EXPECT_TRUE(nubo().isPlayerLaunched());
    // The recorded install still runs.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stub->callsOf("installApp").empty(); }, 10000));
    stub->drain();
}

TEST_F(NuboManagerTest, RestoreAfterAWindowRestartLogsTheTicketOnlyByItsLength)
{
    repository()->setGameInfo(
        7, QString::fromStdString(json{{"app_id", 7},
                                       {"app_type", 3},
                                       {"extend_data", {{"nubo_game_pkg_name", "pkg.seven"}}}}
                                      .dump()));
    games->setStartTicket(7, "secret-ticket");
    ASSERT_EQ(games->getStartTicket(7), "secret-ticket");
    auto stub = start({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    stub->drain();

    stub->script({{"installed_apps", kApps}, {"active_package", "pkg.other"},
                  {"events", {{{"kind", "custom_action"}, {"text", "restart_window_notify"}}}}});
    stub->drain();
    EXPECT_TRUE(log.contains("NuboManager attempting to restore game, gameId=7"));
    EXPECT_TRUE(log.contains("packageName=pkg.seven, ticket length=13,"));
    EXPECT_TRUE(log.contains("NuboManager restore game launch initiated"));
    EXPECT_FALSE(log.contains("secret-ticket"));
    // Without the account's game id the restore launches the package itself.
    EXPECT_EQ(stub->callsOf("launchApp"), json::array({{0, "pkg.seven"}}));
}

TEST_F(NuboManagerTest, ACallbackStormDuringOperationsLeavesAConsistentState)
{
    auto stub = start({{"installed_apps", kApps}, {"active_package", ""}});
    makeReady(*stub);
    json events = json::array();
    for (int i = 0; i < 200; ++i) {
        events.push_back({{"kind", "app_launch"}, {"package", "pkg.seven"}});
        events.push_back({{"kind", "app_crash"}, {"package", "pkg.seven"}});
        events.push_back({{"kind", "app_close"}, {"package", "pkg.seven"}});
        events.push_back({{"kind", "launch_progress"}, {"value", i}});
    }
    stub->script({{"installed_apps", kApps}, {"active_package", ""}, {"events", events}});
    for (int i = 0; i < 100; ++i) {
        nubo().launchAppAsync(7, "pkg.seven", "", "", false);
        nubo().setGameDownloading(i, true);
        nubo().clearGameDownloading(i);
    }
    stub->drain();
    QCoreApplication::processEvents();
    EXPECT_EQ(nubo().getDownloadingGameId(), 0);
    EXPECT_EQ(nubo().getLaunchGameId(), 7);
}

} // namespace

// An emulator app's uninstall with the emulator installed: the emulator removes the app, and only
// its report, relayed by the game process model, lets the settings go.
TEST_F(NuboManagerTest, EmulatorAppUninstallWaitsForTheEmulatorsReport)
{
    games->setEmulatorGame(7);
    repository()->setInstallPath(7, path("games/7"));
    repository()->setUninstallFlag(7);
    auto stub = start({{"installed", true}, {"launch_finished", {{"code", 0}, {"status3", "after"}}},
                       {"installed_apps", kApps}});
    makeReady(*stub);
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    ASSERT_TRUE(gameState);
    QSignalSpy relayed(gameState.get(), &GameStateModel::sigNuboAppUninstallFinished);
    QObject receiver;
    std::vector<int> uninstalled;
    QObject::connect(games.get(), &MyGamesModel::sigUninstalled, &receiver,
                     [&](int gameId, int) { uninstalled.push_back(gameId); }, Qt::QueuedConnection);

    gameState->beginUninstall(7);
    EXPECT_EQ(stub->callsOf("uninstallApp"), json::array({{0, "pkg.seven"}}));
    EXPECT_EQ(repository()->installPath(7), path("games/7")) << "kept until the emulator reports";
    QCoreApplication::processEvents();
    EXPECT_TRUE(uninstalled.empty());

    stub->script({{"installed", true}, {"events", {{{"kind", "uninstall_finished"}, {"package", "pkg.seven"}}}}});
    stub->drain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return relayed.count() == 1; }, 10000));
    EXPECT_EQ(relayed.first(), QVariantList{7});

    gameState->doNuboPostUninstall(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !uninstalled.empty(); }, 10000));
    EXPECT_EQ(uninstalled, std::vector<int>{7});
    EXPECT_EQ(repository()->installPath(7), "");
    EXPECT_FALSE(repository()->uninstallFlag(7));
}

TEST_F(NuboManagerTest, AStartOnAnotherDeviceClosesTheEmulatorsLastLaunchedApp)
{
    games->setEmulatorGame(7);
    games->setEmulatorGame(8);
    auto stub = start({{"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    stub->drain();
    ASSERT_EQ(nubo().getLaunchGameId(), 7);
    const auto payload = [](int appId) {
        // No player is signed in: the empty uid is this client's.
        return QVariant(QVariantList{QVariantMap{{"uid", ""},
                                                 {"new_startup_game_device_id", "elsewhere"},
                                                 {"new_startup_game_app_id", appId}}});
    };
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    gameState->onOtherDeviceStartupGame(payload(8));
    stub->drain();
    EXPECT_TRUE(stub->callsOf("closeApp").empty()) << "not the app the emulator launched last";
    gameState->onOtherDeviceStartupGame(payload(7));
    stub->drain();
    EXPECT_EQ(stub->callsOf("closeApp"), json::array({{0, "pkg.seven"}}));
}

// An emulator found uninstalled takes its player along: no app of it is launched, running or
// being uninstalled any more, so a later player event names none of them.
TEST_F(NuboManagerTest, AnEmulatorFoundGoneForgetsTheAppsOfItsPlayer)
{
    auto stub = start({{"launch_finished", {{"code", 0}, {"status3", "after"}}},
                       {"installed_apps", kApps}, {"active_package", "pkg.other"}});
    makeReady(*stub);
    nubo().launchAppAsync(7, "pkg.seven", "", "", false);
    nubo().uninstallAppAsync(8, "pkg.other");
    stub->drain();
    ASSERT_EQ(nubo().getLaunchGameId(), 7);
    ASSERT_TRUE(nubo().isGameRunning());
    ASSERT_EQ(nubo().getUninstallGameId(), 8);

    stub->script({{"installed", false}});
    EXPECT_FALSE(nubo().isNuboInstalled());
    EXPECT_EQ(nubo().getLaunchGameId(), 0);
    EXPECT_FALSE(nubo().isGameRunning());
    EXPECT_EQ(nubo().getUninstallGameId(), 0);
    EXPECT_EQ(nubo().getInstallGameId(), 0);
    EXPECT_FALSE(nubo().isPlayerLaunched());
}
