// Game monitoring: the window watch over real stand-in windows and scripted ticks, the exit and
// crash watches, the game's exit, the other-device close.
#include "GameRunTestSupport.h"

#include "ChildStarter.h"
#include "GameRegularModel.h"
#include "MiscModel.h"
#include "QuickModel.h"
#include "SqlModel.h"
#include "ProcessUtil.h"
#include "ServiceSettings.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "WindowBus.h"
#include "AppEnvironment.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <QUrl>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>

namespace {

class GameWatchTest : public GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        // Ticks run when a test calls them, unless it starts the timer's own.
        GameStateModel::Timing timing;
        timing.windowWatchIntervalMs = 3600000;
        gameState->setTiming(timing);
        GameStateModel::WindowHooks hooks;
        hooks.isMainWindowMinimised = [this] { return minimised; };
        hooks.minimiseMainWindow = [this] { ++minimises; };
        hooks.showMainWindowNormal = [this] { ++shows; };
        hooks.raiseAndActivateMainWindow = [this] { ++raises; };
        hooks.showMultiLoginWarning = [this] { ++warnings; };
        gameState->setWindowHooks(hooks);
    }
    void TearDown() override
    {
        for (const auto &child : ownHandles) {
            child->terminate();
            child->waitForExit(-1);
        }
        GameRunTest::TearDown();
    }

    // Starts the game as the client does and returns its process id.
    qint64 start(int gameId)
    {
        qint64 pid = 0;
        gameState->startGame(gameId, pid, false);
        return pid;
    }
    // Starts a copy as the test's own child (not the model's).
    qint64 startOwn(const QString &program)
    {
        int error = 0;
        auto child = platform::ChildStarter::instance()->start({program, {}, {}, {}, true, false}, &error);
        EXPECT_TRUE(child) << error;
        const qint64 pid = child ? child->pid() : 0;
        if (child)
            ownHandles.push_back(std::move(child));
        return pid;
    }
    // The bus window of the process, once it has one.
    std::optional<platform::WindowInfo> windowOf(qint64 pid)
    {
        std::optional<platform::WindowInfo> found;
        waitUntil([&] {
            for (const platform::WindowInfo &window : platform::WindowBus::topLevelWindows()) {
                if (window.pid == pid)
                    found = window;
            }
            return found.has_value();
        });
        return found;
    }
    void tick(int gameId, qint64 pid, bool launcherMayEnd = false, int limit = 120000)
    {
        gameState->onMonitorExeUntilShow(gameId, pid, launcherMayEnd, limit);
    }
    // A game whose window shows at once, started and watched until the exit watch holds it.
    qint64 startShownGame(int gameId, const QByteArray &members = {})
    {
        const QString program = placeGame(QStringLiteral("g%1/game.exe").arg(gameId), "window 1 800 exit\n");
        installGame(gameId, program);
        if (!members.isEmpty())
            storeRecord(gameId, members);
        const qint64 pid = start(gameId);
        EXPECT_GT(pid, 0);
        EXPECT_TRUE(windowOf(pid));
        tick(gameId, pid);
        EXPECT_FALSE(gameState->hasWindowWatch(gameId));
        return pid;
    }
    static void closeWindowOf(qint64 pid)
    {
        platform::WindowBus::postMessage(Util::findProcessWindow(quint32(pid)), WM_CLOSE, 0, 0);
    }

    bool minimised = false;
    int minimises = 0;
    int shows = 0;
    int raises = 0;
    int warnings = 0;
    std::vector<std::unique_ptr<platform::StartedChild>> ownHandles;
};

} // namespace

TEST_F(GameWatchTest, AWindowEndsTheWatchOnlyWhenVisibleAndWiderThan20Pixels)
{
    struct Row
    {
        int gameId;
        const char *script;
        bool ends;
    };
    const std::vector<Row> rows = {{430, "window 1 20 ignore\n", false},
                                   {431, "window 0 21 ignore\n", false},
                                   {432, "window 1 21 exit\n", true}};
    QSignalSpy shown(games.get(), &MyGamesModel::sigStartGameShowup);
    QSignalSpy zone(ipc.get(), &IpcModel::sigGameClosedForZone);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.script);
        shown.clear();
        const QString program = placeGame(QStringLiteral("g%1/game.exe").arg(row.gameId), row.script);
        installGame(row.gameId, program);
        const qint64 pid = start(row.gameId);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(windowOf(pid));
        tick(row.gameId, pid);
        EXPECT_EQ(gameState->hasWindowWatch(row.gameId), !row.ends);
        EXPECT_EQ(shown.count(), row.ends ? 1 : 0);
        EXPECT_EQ(gameState->exitWatchesWaiting(), row.ends ? 1 : 0);
        if (row.ends) {
            // The exit watch reports the game's end to the zone.
            closeWindowOf(pid);
            ASSERT_TRUE(waitUntil([&] { return zone.count() == 1; }));
            EXPECT_EQ(zone.first(), QVariantList{row.gameId});
            EXPECT_EQ(gameState->exitWatchesWaiting(), 0);
        } else {
            ::kill(pid_t(pid), SIGKILL);
            ASSERT_TRUE(waitUntil([&] {
                tick(row.gameId, pid); // an ended direct start ends the watch
                return !gameState->hasWindowWatch(row.gameId);
            }));
        }
    }
    ASSERT_TRUE(waitUntil([&] { return minimises == 1; })) << "the main window is minimised once";
}

TEST_F(GameWatchTest, ADirectStartThatEndsWithoutWindowClosesTheGameOnlyWhileLoading)
{
    // 443 never answers nor is found; 444 was seen running, so pings and the scan report its end.
    struct Row
    {
        int gameId;
        bool seenRunning;
        bool closedByWatch;
    };
    QSignalSpy status(ipc.get(), &IpcModel::sigGameStatus);
    for (const Row &row : {Row{443, false, true}, Row{444, true, false}}) {
        SCOPED_TRACE(row.gameId);
        installGame(row.gameId, placeGame(QStringLiteral("g%1/game.exe").arg(row.gameId), "wait-usr1\n"));
        const qint64 pid = start(row.gameId);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(ipc->isGameLoading(row.gameId));
        if (row.seenRunning)
            ipc->updateGameStatus(row.gameId, 1);
        status.clear();
        ::kill(pid_t(pid), SIGUSR1);
        ASSERT_TRUE(waitUntil([&] {
            tick(row.gameId, pid);
            return !gameState->hasWindowWatch(row.gameId);
        }));
        QCoreApplication::processEvents();
        const QVariantList closed{row.gameId, 2};
        EXPECT_EQ(status.count(), row.closedByWatch ? 1 : 0);
        if (row.closedByWatch && !status.isEmpty())
            EXPECT_EQ(status.first(), closed);
        EXPECT_FALSE(ipc->isGameLoading(row.gameId));
    }
}

TEST_F(GameWatchTest, LauncherWatchTicks)
{
    // Launcher games (a catalogue row for the game's own executable) whose start failed. Their
    // executables' names (65: "greyspire.exe", 85: "quillmarch.exe") are this test's alone: the
    // watch looks for them machine-wide, so a game another case starts would be found.
    auto starter = std::make_shared<platform::ScriptedChildStarter>();
    platform::ChildStarter::setInstance(starter);
    for (int i = 0; i < 8; ++i)
        starter->script({0, 2, {}});
    QSignalSpy shown(games.get(), &MyGamesModel::sigStartGameShowup);
    for (const int gameId : {65, 85})
        installGame(gameId, path(QStringLiteral("g%1/launcher.exe").arg(gameId)));

    // The launcher gone for more than 2000 ms: the 22nd tick ends the watch.
    ASSERT_EQ(start(65), 0);
    for (int i = 1; i <= 21; ++i)
        tick(65, 0);
    EXPECT_TRUE(gameState->hasWindowWatch(65));
    EXPECT_EQ(shown.count(), 0);
    tick(65, 0);
    EXPECT_FALSE(gameState->hasWindowWatch(65));
    EXPECT_EQ(shown.count(), 1);

    // 85 may lose its launcher; only the limit ends its watch.
    shown.clear();
    ASSERT_EQ(start(85), 0);
    for (int i = 1; i <= 40; ++i)
        tick(85, 0, true, 4000);
    EXPECT_TRUE(gameState->hasWindowWatch(85));
    tick(85, 0, true, 4000);
    EXPECT_FALSE(gameState->hasWindowWatch(85));
    EXPECT_EQ(shown.count(), 1);

    // Limit and launcher gone in one tick: the timer stops once, the signal comes twice.
    shown.clear();
    ASSERT_EQ(start(65), 0);
    for (int i = 1; i <= 21; ++i)
        tick(65, 0, false, 2100);
    EXPECT_EQ(shown.count(), 0);
    tick(65, 0, false, 2100);
    EXPECT_EQ(shown.count(), 2);
    EXPECT_FALSE(gameState->hasWindowWatch(65));
}

TEST_F(GameWatchTest, ALauncherThatEndsBeforeItsGameShowsClosesTheGame)
{
    // The launcher ends at once and its game never appears: once the watch gives up, nothing
    // else would report the game's end.
    installGame(56, placeGame(QStringLiteral("g56/launcher.exe"), "exit 0\n"));
    QSignalSpy status(ipc.get(), &IpcModel::sigGameStatus);
    const qint64 pid = start(56);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(ipc->isGameLoading(56));
    status.clear();
    ASSERT_TRUE(waitUntil([&] { return Util::getProcessName(quint32(pid)).isEmpty(); }));
    for (int i = 1; i <= 22; ++i)
        tick(56, pid);
    EXPECT_FALSE(gameState->hasWindowWatch(56));
    QCoreApplication::processEvents();
    EXPECT_EQ(status.count(), 1);
    if (!status.isEmpty())
        EXPECT_EQ(status.first(), (QVariantList{56, 2}));
    EXPECT_FALSE(ipc->isGameLoading(56));
}

TEST_F(GameWatchTest, AnInstanceRunningBeforeTheStartIsNeverTaken)
{
    // Game 27's own executable is the catalogue's "bin/kestrelrun.exe" below its folder.
    const QString gameExe = placeGame("g27/bin/kestrelrun.exe", "window 1 800 ignore\n");
    const QString launcher = placeGame("g27/launcher.exe", "wait-usr1\n");
    installGame(27, launcher);
    const qint64 before = startOwn(gameExe);
    ASSERT_TRUE(windowOf(before));

    QSignalSpy shown(games.get(), &MyGamesModel::sigStartGameShowup);
    const qint64 launcherPid = start(27);
    ASSERT_GT(launcherPid, 0);
    for (int i = 0; i < 30; ++i)
        tick(27, launcherPid);
    EXPECT_TRUE(gameState->hasWindowWatch(27)) << "the earlier instance's window is not the game's";
    EXPECT_EQ(minimises, 0);

    // A new instance is the game. (The earlier one ends first: with ids given out again, the
    // newer process need not have the higher id.)
    ownHandles.front()->terminate();
    ASSERT_TRUE(ownHandles.front()->waitForExit(20000));
    const qint64 after = startOwn(gameExe);
    ASSERT_TRUE(windowOf(after));
    tick(27, launcherPid);
    EXPECT_FALSE(gameState->hasWindowWatch(27));
    EXPECT_EQ(shown.count(), 1);
    ::kill(pid_t(launcherPid), SIGUSR1);
}

TEST_F(GameWatchTest, TheGameExitBringsTheClientBack)
{
    QSignalSpy expand(gameState.get(), &GameStateModel::sigExpandGameList);
    QSignalSpy community(gameState.get(), &GameStateModel::sigSwitchToCommunity);
    QSignalSpy startPage(games.get(), &MyGamesModel::sigGotoStartGameFromElsewhere);
    QSignalSpy zone(ipc.get(), &IpcModel::sigGameClosedForZone);

    closeWindowOf(startShownGame(440, R"("game_discussion_open":true)"));
    ASSERT_TRUE(waitUntil([&] { return community.count() == 1; }));
    EXPECT_EQ(community.first(), QVariantList{440});
    EXPECT_EQ(expand.count(), 1);
    EXPECT_EQ(startPage.count(), 0);
    ASSERT_TRUE(waitUntil([&] { return raises == 1; }));
    EXPECT_EQ(shows, 1);

    // A hidden game is shown again first.
    QSignalSpy restored(ModelProvider::getModel<QuickModel>().get(),
                        &QuickModel::sigRestoreGameFromElseWhere);
    ModelProvider::getModel<SqlModel>()->appendHiddenGame(QStringLiteral("441"));
    closeWindowOf(startShownGame(441, R"("show_platform_after_game_exit":true)"));
    ASSERT_TRUE(waitUntil([&] { return startPage.count() == 1; }));
    EXPECT_EQ(startPage.first().at(1), 441);
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(restored.value(0), QVariantList{441});
    EXPECT_EQ(expand.count(), 2);
    EXPECT_EQ(community.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return raises == 2; }));

    // Neither flag: the zone hears of it, nothing else happens.
    closeWindowOf(startShownGame(442));
    ASSERT_TRUE(waitUntil([&] { return zone.count() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(expand.count(), 2);

    // Exempt games: no zone close at all.
    for (const int gameId : {52, 79, 82, 72}) {
        SCOPED_TRACE(gameId);
        closeWindowOf(startShownGame(gameId, R"("game_discussion_open":true)"));
        ASSERT_TRUE(waitUntil([&] { return gameState->exitWatchesWaiting() == 0; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(zone.count(), 3);
    }
}

TEST_F(GameWatchTest, TheExitWatchClosesAGameThatIsStillLoading)
{
    // 445 names no running process and never answers, so nothing else would report its end; 446
    // was seen running, so pings and the scan report it.
    struct Row
    {
        int gameId;
        bool seenRunning;
        bool closedByWatch;
    };
    QSignalSpy status(ipc.get(), &IpcModel::sigGameStatus);
    QSignalSpy zone(ipc.get(), &IpcModel::sigGameClosedForZone);
    for (const Row &row : {Row{445, false, true}, Row{446, true, false}}) {
        SCOPED_TRACE(row.gameId);
        const qint64 pid = startShownGame(row.gameId);
        if (row.seenRunning)
            ipc->updateGameStatus(row.gameId, 1);
        status.clear();
        zone.clear();
        closeWindowOf(pid);
        ASSERT_TRUE(waitUntil([&] { return zone.count() == 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(status.count(), row.closedByWatch ? 1 : 0);
        if (row.closedByWatch && !status.isEmpty())
            EXPECT_EQ(status.first(), (QVariantList{row.gameId, 2}));
        EXPECT_FALSE(ipc->isGameLoading(row.gameId));
    }
}

TEST_F(GameWatchTest, UninitWakesAndJoinsTheExitWatches)
{
    QSignalSpy zone(ipc.get(), &IpcModel::sigGameClosedForZone);
    const qint64 pid = startShownGame(443);
    ASSERT_EQ(gameState->exitWatchesWaiting(), 1);
    gameState->uninit();
    EXPECT_EQ(gameState->exitWatchesWaiting(), 0);
    closeWindowOf(pid);
    ASSERT_TRUE(waitUntil([&] { return !Util::isProcessAlive(quint32(pid)); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(zone.count(), 0);
}

TEST_F(GameWatchTest, GameClosedBringsTheHomePageOnlyWhenEveryConditionHolds)
{
    server.script("GET", "/app/v1/config/init",
                  apiReply(200, R"({"open_homepage_on_game_exit":true})"));
    const auto misc = ModelProvider::getModel<MiscModel>();
    misc->checkForceUpgrade();
    ASSERT_TRUE(waitUntil([&] { return misc->clientConfig().open_homepage_on_game_exit; }));
    QSignalSpy scene(games.get(), &MyGamesModel::sigSwitchScene);
    QSignalSpy dock(games.get(), &MyGamesModel::sigSimTitleDockAction);
    QSignalSpy home(games.get(), &MyGamesModel::sigJumpToHomePage);
    QSignalSpy rolled(games.get(), &MyGamesModel::sigRolledUp);
    struct Row
    {
        const char *name;
        bool minimised;
        int gameId;
        int status;
        bool acts;
    };
    const std::vector<Row> rows = {{"acts", true, 450, 2, true},
                                   {"window not minimised", false, 450, 2, false},
                                   {"not closed", true, 450, 1, false},
                                   {"game 38", true, 38, 2, false}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        minimised = row.minimised;
        const int before = home.count();
        gameState->onGameClosed(row.gameId, row.status);
        EXPECT_EQ(home.count() - before, row.acts ? 1 : 0);
    }
    EXPECT_EQ(scene.count(), 1);
    EXPECT_EQ(dock.count(), 1);
    EXPECT_EQ(rolled.count(), 0);
    EXPECT_EQ(shows, 1);

    // Game 37 with its banner rolled up unrolls it first; then the scene, the dock, the home page.
    QStringList order;
    QObject::connect(games.get(), &MyGamesModel::sigRolledUp, [&](bool up) {
        order << QStringLiteral("rolled %1").arg(up);
    });
    QObject::connect(games.get(), &MyGamesModel::sigSwitchScene, [&] { order << "scene"; });
    QObject::connect(games.get(), &MyGamesModel::sigSimTitleDockAction, [&] { order << "dock"; });
    QObject::connect(games.get(), &MyGamesModel::sigJumpToHomePage, [&] { order << "home"; });
    games->setRolledUp(true);
    minimised = true;
    gameState->onGameClosed(37, 2);
    EXPECT_EQ(order, QStringList({"rolled 0", "scene", "dock", "home"}));
    EXPECT_EQ(shows, 2);
    ASSERT_TRUE(waitUntil([&] { return raises == 2; })) << "raised after a zero-delay single shot";
}

TEST_F(GameWatchTest, CrashWatch)
{
    gameState->setTiming({3600000, 300});
    LogCapture log;
    QSignalSpy crash(ModelProvider::getModel<T559Model>().get(), &T559Model::sigGameCrashOnStart);

    // A game that ends early crashed on start.
    const qint64 early = startOwn(placeGame("g37/early.exe", "exit 0\n"));
    gameState->startCrashWatch(37, early);
    ASSERT_TRUE(waitUntil([&] { return crash.count() == 1; }));
    EXPECT_EQ(crash.first(), (QVariantList{37, true}));

    // One that still runs at the limit did not.
    const qint64 running = startOwn(placeGame("g37/running.exe", "wait-usr1\n"));
    gameState->startCrashWatch(37, running);
    ASSERT_TRUE(waitUntil([&] { return log.contains("crash flag - false"); }));
    EXPECT_TRUE(log.contains("monitorProcessCrash: timeout with -- " + std::to_string(running)));
    EXPECT_EQ(crash.count(), 1);

    // A waiting watch holds no thread of the pool: the pool goes idle before the game ends.
    gameState->setTiming({3600000, 30000});
    const qint64 waiting = startOwn(placeGame("g37/waiting.exe", "wait-usr1\n"));
    gameState->startCrashWatch(37, waiting);
    ASSERT_TRUE(waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }));
    EXPECT_EQ(crash.count(), 1);
    ::kill(pid_t(waiting), SIGUSR1);
    ASSERT_TRUE(waitUntil([&] { return crash.count() == 2; })) << "ended within the limit";

    // No process id: a crash, without entering the game.
    gameState->startCrashWatch(37, 0);
    ASSERT_TRUE(waitUntil([&] { return crash.count() == 3; }));
    EXPECT_TRUE(log.contains("monitorProcessCrash: pis is zero -- 0"));
}

TEST_F(GameWatchTest, AStartOnAnotherDeviceClosesTheGameHere)
{
    server.script("POST", "/app/v1/login",
                  apiReply(200, R"({"sid":"sid-7","id":"7","name":"N","account_type":12})"));
    const auto session = ModelProvider::getModel<UserSessionModel>();
    bool signedIn = false;
    session->loginByVsk({"{}", "s"}, [&](ModelResult, LoginData) { signedIn = true; });
    ASSERT_TRUE(waitUntil([&] { return signedIn; }));
    ASSERT_EQ(session->getUserId(), "7");
    const auto payload = [](const char *uid, const char *device, int appId) {
        return QVariant(QVariantList{QVariantMap{{"uid", uid},
                                                 {"new_startup_game_device_id", device},
                                                 {"new_startup_game_app_id", appId}}});
    };

    // The start-up and exit reports must not end the session.
    server.script("POST", "/app/v1/game_library/app/startup", apiReply(200, "{}"));
    server.script("POST", "/app/v1/game_library/app/exit", apiReply(200, "{}"), 2);
    const qint64 pid = startShownGame(460);
    // Not for this client: nothing happens.
    for (const QVariant &other : {payload("8", "elsewhere", 460),
                                  payload("7", AppEnvironment::instance().deviceId().c_str(), 460),
                                  payload("7", "", 460), QVariant(QVariantList{})}) {
        gameState->onOtherDeviceStartupGame(other);
    }
    // A cross-device game is exempt, even with a process recorded for it.
    ServiceSettings::setValue(QStringLiteral("service/hollin/host"),
                              QUrl(server.httpsUrl("/game_notice/exe_version")).authority());
    DevServer::Reply notice;
    notice.body = "0";
    server.script("GET", "/game_notice/exe_version", notice, 2);
    server.script("POST", "/app/v1/game_library/app/startup", apiReply(200, "{}"));
    installGame(45, path("g460/game.exe"));
    auto recorded = std::make_shared<platform::ScriptedChildStarter>();
    recorded->script({pid, 0, {}});
    platform::ChildStarter::setInstance(recorded);
    ASSERT_EQ(start(45), pid);
    platform::ChildStarter::setInstance(nullptr);
    gameState->onOtherDeviceStartupGame(payload("7", "elsewhere", 45));
    QCoreApplication::processEvents();
    EXPECT_TRUE(Util::isProcessAlive(quint32(pid)));
    EXPECT_EQ(warnings, 0);

    gameState->onOtherDeviceStartupGame(payload("7", "elsewhere", 460));
    ASSERT_TRUE(waitUntil([&] { return warnings == 1; }));
    EXPECT_FALSE(Util::isProcessAlive(quint32(pid)));

    // A recorded id that now runs another program is spared.
    const qint64 stranger = startOwn(placeGame("other/stranger.exe", "wait-usr1\n"));
    server.script("POST", "/app/v1/game_library/app/startup", apiReply(200, "{}"), 2);
    const QString program = placeGame("g461/game.exe", "exit 0\n");
    installGame(461, program);
    auto starter = std::make_shared<platform::ScriptedChildStarter>();
    starter->script({stranger, 0, {}});
    platform::ChildStarter::setInstance(starter);
    ASSERT_EQ(start(461), stranger);
    LogCapture log;
    gameState->onOtherDeviceStartupGame(payload("7", "elsewhere", 461));
    EXPECT_TRUE(log.contains("now runs stranger.exe, skipped"));
    EXPECT_TRUE(Util::isProcessAlive(quint32(stranger)));
    QCoreApplication::processEvents();
    EXPECT_EQ(warnings, 1);
}

TEST_F(GameWatchTest, TickAndExitReportsNameTheGame)
{
    const QByteArray tick = "/app/v1/game_library/app/tick";
    const QByteArray exit = "/app/v1/game_library/app/exit";
    gameState->tickGame(470);
    gameState->reportGameExit(471);
    ASSERT_TRUE(waitUntil([&] {
        return server.requestsTo(tick).size() == 1 && server.requestsTo(exit).size() == 1;
    }));
    EXPECT_TRUE(server.requestsTo(tick).first().body.contains("470"));
    EXPECT_TRUE(server.requestsTo(exit).first().body.contains("471"));
}

namespace {

// The install model with a download of game 480 running; nothing else of it is changed.
class DownloadingGames : public GameRegularModel
{
public:
    bool isDownloading(int gameId) const override { return gameId == 480; }
};

class GameSuspendTest : public GameRunTest
{
protected:
    GameSuspendTest()
    {
        factory = [](int id) -> std::shared_ptr<Model> {
            if (id == GameRegularModel::kModelId)
                return std::make_shared<DownloadingGames>();
            return createAppModel(id);
        };
    }
};

} // namespace

TEST_F(GameSuspendTest, SuspendAndResumeActOnARunningDownloadOnly)
{
    LogCapture log;
    QSignalSpy forcePatch(gameState.get(), &GameStateModel::sigRequestForcePatch);
    gameState->suspendDownload(481);
    EXPECT_TRUE(log.contains("[GameStateModel] suspendDownload: gameId=481 not downloading, skip"));
    gameState->resumeFromSuspendDownload(481);
    EXPECT_EQ(forcePatch.count(), 1) << "no download to resume: a forced patch instead";

    gameState->suspendDownload(480);
    EXPECT_TRUE(log.contains("[GameStateModel] suspendDownload: gameId=480"));
    gameState->resumeFromSuspendDownload(480);
    EXPECT_TRUE(log.contains("resumeFromSuspendDownload: gameId=480 downloading but not suspended, skip"));
    EXPECT_EQ(forcePatch.count(), 1);
}
