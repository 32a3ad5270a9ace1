// A game's whole run through the client: a catalogue game whose launcher starts the game, the
// window watch, the running-game channel with its pings and ticket, the exit and the close. Real
// processes (stand-in copies), the real main channel, the account SDK stand-in and the local
// platform server.
#include "GameRunTestSupport.h"

#include "FriendListModel.h"
#include "ProcessUtil.h"
#include "WindowBus.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

namespace {

const QByteArray kStartupReport = "/app/v1/game_library/app/startup";
const QByteArray kExitReport = "/app/v1/game_library/app/exit";

class GameEndToEndTest : public GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        friends = ModelProvider::getModel<FriendListModel>();
        ASSERT_TRUE(friends);
        bridge = startBridge();
        platformSignIn(sdkSignIn(*bridge));
        // The main window's view model makes this link in the client.
        QObject::connect(bridge.get(), &VarskModel::sigTickFromVarsk, ipc.get(),
                         [this](const QByteArray &jfGameId, int gameId, const QByteArray &ticket) {
                             ipc->sendTicket(jfGameId.toStdString(), gameId, ticket.toStdString());
                         });

        // The window watch ticks when the test says; pings leave every 100 ms; the check timer
        // ticks when the test says.
        GameStateModel::Timing watchTiming;
        watchTiming.windowWatchIntervalMs = 3600000;
        gameState->setTiming(watchTiming);
        GameStateModel::WindowHooks windowHooks;
        windowHooks.minimiseMainWindow = [this] { ++minimises; };
        windowHooks.showMainWindowNormal = [this] { ++shows; };
        gameState->setWindowHooks(windowHooks);
        IpcModel::Timing timing;
        timing.pingIntervalMs = 100;
        timing.checkFirstDelayMs = 3600000;
        timing.gameTickIntervalMs = 3600000;
        ipc->setTiming(timing);
        IpcModel::ClientHooks hooks;
        hooks.pauseUpdateDownloads = [this] { ++pauses; };
        hooks.resumeUpdateDownloads = [this] { ++resumes; };
        ipc->setClientHooks(hooks);
    }
    void TearDown() override
    {
        // The game outlives its launcher: a copy that still runs (a failed test) is ended.
        for (const QJsonObject &record : records(gameProgram, 0)) {
            const int pid = record.value("pid").toInt();
            if (pid > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() == gameProgram)
                ::kill(pid, SIGKILL);
        }
        friends.reset();
        bridge.reset();
        GameRunTest::TearDown();
    }

    QStringList channelLines(const QString &program, const QString &prefix, int count)
    {
        QStringList found;
        waitUntil([&] {
            QFile file(program + QStringLiteral(".channel"));
            found.clear();
            if (file.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : file.readAll().split('\n')) {
                    if (line.startsWith(prefix.toUtf8()))
                        found << QString::fromUtf8(line);
                }
            }
            return found.size() >= count;
        });
        return found;
    }
    std::vector<std::string> issuedTickets()
    {
        std::vector<std::string> tickets;
        for (const QJsonValue &t :
             server.command({{"cmd", "sdkaccount.tickets"}}).value("tickets").toArray())
            tickets.push_back(t.toObject().value("ticket").toString().toStdString());
        return tickets;
    }

    std::shared_ptr<FriendListModel> friends;
    std::shared_ptr<VarskModel> bridge;
    QString gameProgram;
    int minimises = 0;
    int shows = 0;
    int pauses = 0;
    int resumes = 0;
};

} // namespace

TEST_F(GameEndToEndTest, ALauncherGameRunsFromItsStartToItsClose)
{
    // Game 56 starts a launcher; its own executable is the catalogue's "bin/duskhaven.exe". The
    // game shows its window at once, joins the main channel when told, and asks for its ticket.
    ASSERT_TRUE(fetchBrief(QByteArray(R"([{"app_id":56,"game_id":")") + kOwnedJfGameId + "\"}]"));
    ASSERT_TRUE(fetchDetail(56, QByteArray(R"("game_discussion_open":true,"game_id":")")
                                    + kOwnedJfGameId + "\""));
    const QString launcher = placeGame("g56/launcher.exe", "record\nstart bin/duskhaven.exe\nexit 0\n");
    const QString game = gameProgram = placeGame("g56/bin/duskhaven.exe",
                                   "record\nshow 1 800 exit\nwait-usr1\nchannel " + QByteArray(kOwnedJfGameId)
                                       + "\nrequest ticket 0\nwait-usr1\n");
    installGame(56, launcher);
    QSignalSpy loading(ipc.get(), &IpcModel::sigGameLoading);
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    QSignalSpy shown(games.get(), &MyGamesModel::sigStartGameShowup);
    QSignalSpy community(gameState.get(), &GameStateModel::sigSwitchToCommunity);
    QSignalSpy inGame(friends.get(), &FriendListModel::sigGameState);

    // The start, then the watch that the game state widget asks for: loading, updates paused.
    // (The game signs in through the client's SDK: the watch, not the start, makes it load.)
    qint64 launcherPid = 0;
    gameState->startGame(56, launcherPid, false);
    ASSERT_GT(launcherPid, 0);
    EXPECT_TRUE(loading.isEmpty());
    ipc->startMonitorGameState(56, 0, false);
    EXPECT_EQ(loading.count(), 1);
    EXPECT_EQ(pauses, 1) << "updates pause while the game runs";
    ASSERT_EQ(inGame.count(), 1);
    EXPECT_TRUE(inGame.first().at(0).toBool());
    EXPECT_FALSE(ipc->hasNoRunningGame());

    // The launcher started the game, whose window shows: the watch ends, the client steps back.
    const std::vector<QJsonObject> launched = records(launcher, 1);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched.front().value("pid").toInt(), launcherPid);
    const std::vector<QJsonObject> running = records(game, 1);
    ASSERT_EQ(running.size(), 1u);
    const qint64 gamePid = running.front().value("pid").toInt();
    ASSERT_GT(gamePid, 0);
    ASSERT_TRUE(waitUntil([&] { return Util::findProcessWindow(quint32(gamePid)) != 0; }));
    gameState->onMonitorExeUntilShow(56, launcherPid, false, 120000);
    EXPECT_FALSE(gameState->hasWindowWatch(56));
    EXPECT_EQ(shown.count(), 1);
    ASSERT_TRUE(waitUntil([&] { return minimises == 1; }));
    EXPECT_TRUE(started.isEmpty()) << "the game has not answered yet";

    // The game joins the channel: its first answer starts it; its ticket arrives.
    ::kill(pid_t(gamePid), SIGUSR1);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; })) << log.text();
    EXPECT_EQ(started.first().at(0).toInt(), 56);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kStartupReport).size() == 1; }))
        << "the start-up report of the first answer";
    const QStringList tickets = channelLines(game, QStringLiteral("main 14"), 1);
    ASSERT_EQ(tickets.size(), 1) << log.text();
    ASSERT_FALSE(issuedTickets().empty());
    EXPECT_TRUE(tickets.first().endsWith(QStringLiteral(" ticket=")
                                         + QString::fromStdString(issuedTickets().back())));
    EXPECT_EQ(loading.count(), 1) << "the running game is not watched twice";

    // The player closes the game: the zone hears of it and the community page opens.
    platform::WindowBus::postMessage(Util::findProcessWindow(quint32(gamePid)), WM_CLOSE, 0, 0);
    ASSERT_TRUE(waitUntil([&] { return community.count() == 1; }));
    EXPECT_EQ(community.first(), QVariantList{56});
    ASSERT_TRUE(waitUntil([&] { return gameState->exitWatchesWaiting() == 0; }));

    // Its pings go unanswered: the seventh missed check closes it.
    for (int tick = 1; tick <= 6; ++tick)
        ipc->checkTick();
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed.isEmpty());
    ipc->checkTick();
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.first().at(0).toInt(), 56);
    ASSERT_TRUE(waitUntil([&] { return server.requestsTo(kExitReport).size() == 1; }));
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(inGame.last().at(0).toBool());
    EXPECT_TRUE(ipc->hasNoRunningGame());
    EXPECT_FALSE(log.contains(issuedTickets().back())) << "never the ticket";
}
