// The running-game request model and the repair receiver on the real window-message channels,
// with the channel test game as the running games: watching and pings, the status hub, sign-out,
// the process scan and kills, and the repair requests.
#include "GameRunTestSupport.h"

#include "ChannelGame.h"
#include "FriendListModel.h"
#include "Installed.h"
#include "IpcGameRepairModel.h"
#include "KivIPCMessage.h"
#include "LogCapture.h"
#include "PingSender.h"
#include "ProcessLayer.h"
#include "RepairModel.h"
#include "StartRequests.h"
#include "UserData.h"
#include "UserSessionModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <condition_variable>
#include <thread>

namespace {

// The send callback is replaced by one that records each call and can be held inside the send, so
// the test decides when a ping counts as pending. The claims checked are that a client (code and
// index together) has at most one ping queued or in flight, and that posting never runs the send
// on the caller's thread.
TEST(PingSender, SkipsAClientWhosePingIsPendingAndSendsFromItsOwnThread)
{
    // These locals are declared before the sender because destruction runs in reverse order: the
    // sender goes first, while the mutex, the condition variable and the vectors its callback
    // refers to still exist.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<std::string, int>> sent;
    std::vector<std::thread::id> threads;
    bool released = false;
    PingSender sender([&](const std::string &key, int index) {
        std::unique_lock<std::mutex> lock(mutex);
        sent.emplace_back(key, index);
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
        // The hung client holds its send until the test releases it.
        if (key == "hung")
            changed.wait(lock, [&] { return released; });
    });
    // Gives up and returns false after 20 seconds. The test is "at least", not "exactly", so a
    // send that arrives early does not turn a satisfied wait into a timeout. It can take the mutex
    // while the hung send is blocked, because waiting on the condition variable releases the lock.
    const auto sentCount = [&](size_t count) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20),
                                [&] { return sent.size() >= count; });
    };

    EXPECT_TRUE(sender.post("hung", 0));
    // Waiting for the first record makes sure the ping has left the queue and is blocked inside
    // the callback. Without it the next refusal could come from a ping that is merely queued, and
    // the in-flight case would go untested.
    ASSERT_TRUE(sentCount(1));
    EXPECT_FALSE(sender.post("hung", 0)) << "in flight";
    EXPECT_TRUE(sender.post("game", 0));
    EXPECT_FALSE(sender.post("game", 0)) << "queued";
    EXPECT_TRUE(sender.post("game", 1)) << "another client of the code";
    {
        // The flag is changed under the mutex so that the change cannot fall between the waiter's
        // test of the flag and its going to sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    // With a single sender thread, the second and third sends can be recorded only after the hung
    // callback has returned. Reaching three therefore also means that the hung client is no longer
    // pending, which the next post depends on.
    ASSERT_TRUE(sentCount(3));
    EXPECT_TRUE(sender.post("hung", 0)) << "answered or timed out: the next one goes";
    ASSERT_TRUE(sentCount(4));
    std::lock_guard<std::mutex> lock(mutex);
    const std::vector<std::pair<std::string, int>> expected
        = {{"hung", 0}, {"game", 0}, {"game", 1}, {"hung", 0}};
    EXPECT_EQ(sent, expected);
    for (const std::thread::id &thread : threads) {
        EXPECT_NE(thread, std::this_thread::get_id());
        EXPECT_EQ(thread, threads.front()) << "one sender thread";
    }
}

// Fixture for tests that talk to separate channel-game processes. It swaps the client's window and
// download actions for counters and leaves the periodic timers practically silent, so a test
// drives time by calling the model. The scan, kill and repair fixtures below build on it and must
// call its set-up and tear-down when they add their own.
class GameChannelTest : public GameRunTest
{
protected:
    void SetUp() override
    {
        GameRunTest::SetUp();
        // Pings leave at the start of a watch only, and the check ticks when a test calls it,
        // unless a test asks for running timers.
        IpcModel::Timing timing;
        // An hour in milliseconds, far longer than a test runs. Setting the timing again replaces
        // the whole structure, so a test that passes a fresh one gets the default values for the
        // fields it leaves out, not these.
        timing.pingIntervalMs = 3600000;
        timing.checkFirstDelayMs = 3600000;
        timing.gameTickIntervalMs = 3600000;
        timing.mainWindowWaitMs = 0;
        ipc->setTiming(timing);
        IpcModel::ClientHooks hooks;
        hooks.pauseUpdateDownloads = [this] {
            ++pauses;
        };
        hooks.resumeUpdateDownloads = [this] {
            ++resumes;
        };
        // The member is read at each call rather than copied here, so a test can take the main
        // window away halfway through and the next command already sees it missing.
        hooks.hasMainWindow = [this] {
            return mainWindow;
        };
        hooks.bringMainWindowForward = [this] {
            ++forwards;
        };
        hooks.minimiseMainWindow = [this] {
            ++minimises;
        };
        ipc->setClientHooks(hooks);
        friends = ModelProvider::getModel<FriendListModel>();
        // A fatal failure in set-up makes googletest skip the test body but still run the
        // tear-down, so the tests can use this model without checking it again.
        ASSERT_TRUE(friends);
        // The start-up and exit reports are accepted (no player is signed in, whose session
        // their refusal would end).
        server.script("POST", "/app/v1/game_library/app/startup", apiReply(200), 100);
        server.script("POST", "/app/v1/game_library/app/exit", apiReply(200), 100);
    }
    void TearDown() override
    {
        // The game processes' objects and the model reference are let go while the base fixture is
        // still standing; its own tear-down comes last, the reverse of the set-up order.
        games.clear();
        friends.reset();
        GameRunTest::TearDown();
    }

    // A library game with that jfGameId.
    void catalogue(const std::vector<std::pair<int, QByteArray>> &entries)
    {
        // Builds one JSON array for the whole library. For {301, "jf_watch"} it becomes
        // [{"app_id":301,"game_id":"jf_watch"}]; a size above 1 means that something already
        // follows the opening bracket, so the comma is written from the second entry on.
        QByteArray brief = "[";
        for (const auto &[gameId, code] : entries)
            brief += (brief.size() > 1 ? "," : "") + QByteArray(R"({"app_id":)")
                     + QByteArray::number(gameId) + R"(,"game_id":")" + code + "\"}";
        // The list is fetched before the details of its games. A failed assertion returns from
        // this helper only; the calling test goes on with an incomplete library.
        ASSERT_TRUE(fetchBrief(brief + "]"));
        for (const auto &[gameId, code] : entries)
            ASSERT_TRUE(fetchDetail(gameId, R"("game_id":")" + code + "\""));
    }
    // A running test game on the main channel under the code; its registration line.
    ChannelGame &runGame(const QString &code, const QStringList &options = {})
    {
        // The extra options go before the registration pair, giving for example --answer 1 --main
        // jf_watch. A non-fatal check is used because fatal googletest assertions need a function
        // returning void. The returned reference stays valid when more games are added: the vector
        // may move its pointers, but not the games they own.
        games.push_back(std::make_unique<ChannelGame>(options + QStringList{"--main", code}));
        EXPECT_FALSE(games.back()->ready().isEmpty());
        return *games.back();
    }
    // Lines of the game that begin with `prefix`, once there are `count`.
    QStringList linesOf(ChannelGame &game, const QString &prefix, int count)
    {
        // On a timeout this returns whatever has been found, so the list can be shorter than asked
        // for, and it can also be longer. Callers compare the size, or read value(0), which yields
        // an empty string for a missing entry instead of failing on the index.
        QStringList found;
        waitUntil([&] {
            found = game.lines(prefix);
            return found.size() >= count;
        });
        return found;
    }

    int pauses = 0;
    int resumes = 0;
    int forwards = 0;
    int minimises = 0;
    // The tests start with a main window present; those about its absence set this to false
    // themselves.
    bool mainWindow = true;
    std::shared_ptr<FriendListModel> friends;
    std::vector<std::unique_ptr<ChannelGame>> games;
};

// Follows one game through its whole watch: loading at once, started on the first answer, closed
// when answers stay away. The game is told to answer a single ping, and the ping interval is an
// hour, so each manual tick after the start counts as a missed one.
TEST_F(GameChannelTest, AWatchedGameStartsWithItsFirstAnswerAndClosesAtTheSeventhMissedTick)
{
    catalogue({{301, "jf_watch"}});
    ChannelGame &game = runGame("jf_watch", {"--answer", "1"});
    // The spies must be connected before the watch begins, since the loading signal is expected to
    // have been sent by the time the call returns.
    QSignalSpy loading(ipc.get(), &IpcModel::sigGameLoading);
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    QSignalSpy inGame(friends.get(), &FriendListModel::sigGameState);

    ipc->startMonitorGameState(301, 0, false);
    EXPECT_EQ(loading.count(), 1);
    EXPECT_EQ(pauses, 1) << "updates pause while a game runs";
    ASSERT_EQ(inGame.count(), 1);
    EXPECT_TRUE(inGame.first().at(0).toBool());
    EXPECT_FALSE(ipc->hasNoRunningGame());
    // Fields are split at spaces and counted from zero, so section 5 takes everything from the
    // sixth field on: the key and the index. Section 6, used by the multi-open test, leaves the
    // index alone.
    EXPECT_EQ(linesOf(game, "main 9", 1).value(0).section(' ', 5),
              QStringLiteral("key=jf_watch index=0"));
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    ASSERT_TRUE(waitUntil([&] {
        return server.requestsTo("/app/v1/game_library/app/startup").size() == 1;
    })) << "the start-up report";
    EXPECT_TRUE(ipc->hasGameResponse(301));

    // A second watch restarts the timer: no ping, the same index.
    ipc->startMonitorGameState(301, 0, false);
    EXPECT_TRUE(log.contains("IPC: start to monitor on duplicate timer 301"));
    EXPECT_EQ(ipc->clientIndexOf("jf_watch", 301), 0);

    for (int tick = 1; tick <= 6; ++tick)
        ipc->checkTick();
    // Delivers whatever the six ticks may have queued, so that a close sent too early would be
    // seen here and not be mistaken for the result of the seventh tick.
    QCoreApplication::processEvents();
    EXPECT_TRUE(closed.isEmpty()) << "six missed ticks keep the game";
    EXPECT_TRUE(ipc->hasGameResponse(301));
    ipc->checkTick();
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.first().at(0).toInt(), 301);
    EXPECT_FALSE(ipc->hasGameResponse(301));
    EXPECT_TRUE(ipc->hasNoRunningGame());
    EXPECT_EQ(resumes, 1);
    EXPECT_FALSE(inGame.last().at(0).toBool());
    EXPECT_EQ(game.lines("main 9").size(), 1) << "only the first watch pinged";
    // The literal is cut after \x8C because a hex escape swallows every hex digit that follows;
    // the c of clientIndex would otherwise become part of it.
    EXPECT_TRUE(log.contains("IPC: start to monitor on new timer jf_watch\xEF\xBC\x8C"
                             "clientIndex=0"));
}

// Shows two ways of reaching index 1. Watching 27 twice with two windows open under its code pings
// a new index each time, unlike game 301, whose second watch only restarts the timer. Games 310
// and 311 share one code, so indexes are handed out across both, 0 then 1, and each can be looked
// up from the other.
TEST_F(GameChannelTest, ClientIndexesOfMultiOpenGamesAndOfGamesSharingACode)
{
    catalogue({{27, "jf_multi"}, {310, "jf_shared"}, {311, "jf_shared"}});
    ChannelGame &first = runGame("jf_multi");
    ChannelGame &second = runGame("jf_multi");
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    ipc->startMonitorGameState(27, 0, false);
    ipc->startMonitorGameState(27, 0, false);
    EXPECT_EQ(linesOf(first, "main 9", 1).value(0).section(' ', 6), QStringLiteral("index=0"));
    EXPECT_EQ(linesOf(second, "main 9", 1).value(0).section(' ', 6), QStringLiteral("index=1"));
    // Ending the watch and dropping the index would normally forget the game's client; for 27 the
    // last index, 1, is expected to survive both calls.
    ipc->stopTimer(27);
    ipc->removeGameClientIndex(27);
    EXPECT_EQ(ipc->clientIndexOf("jf_multi", 27), 1) << "kept for the multi-open game";

    ipc->startMonitorGameState(310, 0, false);
    ipc->startMonitorGameState(311, 0, false);
    EXPECT_EQ(ipc->clientIndexOf("jf_shared", 310), 0);
    EXPECT_EQ(ipc->clientIndexOf("jf_shared", 311), 1);
    EXPECT_EQ(ipc->otherGameIdOfCode(310), 311);
    EXPECT_EQ(ipc->otherGameIdOfCode(311), 310);
}

// The library knows the game and its process is registered, but no watch was started. An answer
// alone must therefore neither start it nor mark it as running.
TEST_F(GameChannelTest, AnAnswerOfAGameThatIsNotRunningChangesNothing)
{
    catalogue({{302, "jf_idle"}});
    ChannelGame &game = runGame("jf_idle");
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    game.command("pong");
    // Waiting for the game's own line proves that the answer went out. Otherwise the empty results
    // below would hold simply because nothing had been sent yet.
    EXPECT_EQ(linesOf(game, "sent pong", 1).value(0), QStringLiteral("sent pong 0"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(started.isEmpty());
    EXPECT_FALSE(ipc->hasGameResponse(302));
    EXPECT_TRUE(ipc->hasNoRunningGame());
}

// The order matters: 303 is watched first and confirmed to be hanging in its ping before 304 is
// watched. If pings were sent on the GUI thread, or waited for by it, the test could not get as
// far as 304's start.
TEST_F(GameChannelTest, AHungGameHoldsNeitherTheGuiThreadNorTheOtherGamesPings)
{
    catalogue({{303, "jf_hung"}, {304, "jf_fine"}});
    IpcModel::Timing timing;
    // Short enough for pings to repeat during the test, so 303 comes due again while its first
    // ping is still held. The hour-long check delay keeps missed answers from closing it
    // meanwhile.
    timing.pingIntervalMs = 50;
    timing.checkFirstDelayMs = 3600000;
    ipc->setTiming(timing);
    ChannelGame &hung = runGame("jf_hung", {"--hang"});
    runGame("jf_fine");
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    ipc->startMonitorGameState(303, 0, false);
    ASSERT_EQ(linesOf(hung, "main 9", 1).size(), 1);
    EXPECT_TRUE(hung.lines("main 9").first().endsWith("hanging"));
    ipc->startMonitorGameState(304, 0, false);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_EQ(started.first().at(0).toInt(), 304);
    EXPECT_TRUE(ipc->hasGameResponse(304));
    EXPECT_FALSE(ipc->hasGameResponse(303));
}

// Sign-out drops the games that have answered and keeps those that never did; updates resume only
// when none is left. Game 305 answers and 306 stays silent, so the first sign-out leaves one game
// running. The second part repeats it with 601, whose stored record makes it leave although it
// never answered.
TEST_F(GameChannelTest, SignOutKeepsGamesThatNeverAnsweredAndResumesOnceNoneRuns)
{
    catalogue({{305, "jf_answers"}, {306, "jf_silent"}});
    storeRecord(601, R"("app_type":3)");
    ChannelGame &answering = runGame("jf_answers");
    runGame("jf_silent", {"--no-answer"});
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    QSignalSpy inGame(friends.get(), &FriendListModel::sigGameState);
    ipc->startMonitorGameState(305, 0, false);
    ipc->startMonitorGameState(306, 0, false);
    ASSERT_EQ(linesOf(answering, "main 9", 1).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    // The last game started is the silent one. Its ping may or may not have arrived by now, so
    // both none and one are accepted.
    ASSERT_TRUE(games.back()->lines("main 9").size() <= 1);

    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_FALSE(ipc->hasGameResponse(305));
    EXPECT_FALSE(ipc->hasNoRunningGame()) << "the game that never answered stays";
    EXPECT_EQ(resumes, 0) << "updates stay paused";

    // An emulator app leaves with the session; when it was the last game, the updates resume.
    emit ipc->sigGameClosed(306);
    // The close of 306 was announced by emitting the model's own signal, with no process ending;
    // handling the queued work lets the resume happen before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(resumes, 1);
    emit ipc->sigGameLoading(601);
    // Both records are cleared after 601 has entered the running games, so the single resume and
    // the single state change checked below belong to the second sign-out.
    resumes = 0;
    inGame.clear();
    emit ModelProvider::getModel<UserSessionModel>()->sigUserDidLogout();
    EXPECT_TRUE(ipc->hasNoRunningGame());
    EXPECT_EQ(resumes, 1);
    ASSERT_EQ(inGame.count(), 1);
    EXPECT_FALSE(inGame.first().at(0).toBool());
}

// The channel game only acts as the sender here; no game is in the library or watched. Each
// request must show exactly one page, without auto run.
TEST_F(GameChannelTest, SwitchRequestsShowTheGameOrTheHomePage)
{
    runGame("jf_switch");
    ChannelGame &launcher = *games.back();
    QSignalSpy shown(ipc.get(), &IpcModel::sigSimulateUIFromCommand);
    struct Row
    {
        const char *text;
        bool window;
        int gameId;
        int forwards;
    };
    // The launcher's own name leads to the home page, 0. Text that is no number and the number 0
    // both end at game 1, while 42 is taken as it is. The last row has no main window: the page is
    // still requested, but nothing is brought forward.
    const Row rows[] = {
        {"ZorvaGamesLauncher", true, 0, 1},
        {"abc", true, 1, 1},
        {"0", true, 1, 1},
        {"42", false, 42, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        shown.clear();
        forwards = 0;
        mainWindow = row.window;
        launcher.command(QStringLiteral("switch ") + row.text);
        ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
        EXPECT_EQ(shown.first().at(0).toInt(), row.gameId);
        EXPECT_FALSE(shown.first().at(1).toBool());
        EXPECT_EQ(forwards, row.forwards);
    }

    // After uninit a request is dropped.
    shown.clear();
    ipc->uninit();
    launcher.command(QStringLiteral("switch 7"));
    // Four rows plus this request make five sent lines. Waiting for the fifth shows that the
    // request did leave the launcher, so the empty result means it was dropped and not that it was
    // late.
    EXPECT_EQ(linesOf(launcher, "sent switch", 5).size(), 5);
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.isEmpty());
}

// The start requests as the application keeps them.
class RecordedStartRequests : public StartRequests
{
public:
    // Reads back what the setter stored, so a test can plant a game id as if an earlier command
    // had left it and see whether the next command honours it.
    int autoRunGameId() const override { return autoRun; }
    void setAutoRunGameId(int gameId) override { autoRun = gameId; }
    void setTargetAppId(int gameId) override { target = gameId; }
    void setStartParams(const QByteArray &params) override { startParams = params; }

    int autoRun = 0;
    int target = 0;
    QByteArray startParams;
};

// Runs a table of command lines through the parser and checks every outlet: the page shown, the
// recorded start requests, the T8 and login signals, the uninstall flag and the window coming
// forward. Each row names its expected result for all of them, so an action that fires in addition
// to the right one also fails the row.
TEST_F(GameChannelTest, WebSchemeCommandsBecomeUiActions)
{
    const auto requests = std::make_shared<RecordedStartRequests>();
    Installed<StartRequests>::set(requests);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    QSignalSpy shown(ipc.get(), &IpcModel::sigSimulateUIFromCommand);
    QSignalSpy t8Init(ipc.get(), &IpcModel::sigT8Init);
    QSignalSpy t8Downgrade(ipc.get(), &IpcModel::sigT8Downgrade);
    QSignalSpy outerLogin(session.get(), &UserSessionModel::sigOuterLoginAck);
    // The parameters travel as base64 inside a query, so the trailing equals sign must be escaped
    // too: -fast becomes LWZhc3Q= and then LWZhc3Q%3D. The expected value in the rows is the plain
    // text again.
    const QByteArray params = QByteArray("-fast").toBase64().toPercentEncoding();
    // Games 1 and 81 get a version and so count as installed, while 7 gets none. That is why start
    // parameters are kept in the row with target 81 and dropped in the row for game 7.
    repository->setVersionCode(1, QStringLiteral("1.0"));
    repository->setVersionCode(81, QStringLiteral("1.0"));

    // A non-empty shown list holds the signal's three arguments in order: game id, auto run,
    // target. {7, true, 9} is game 7, started automatically, with target 9. The home page, {0,
    // false, 0}, is a page like any other and differs from an empty list, which expects no signal.
    struct Row
    {
        const char *name;
        std::string productId;
        std::string cmdLine;
        bool released;
        bool signedIn;
        int autoRunBefore;
        QList<QVariant> shown; // empty: nothing shown
        int target;
        QByteArray startParams;
        bool forward;
        const char *other; // "init", "downgrade", "login", "uninstall" or ""
    };
    const QByteArray startParams = "-fast";
    // The rows cover links and bare switches. With --gamestart the server type picks the edition:
    // newptr from 28 gives 62, newvorm gives 64 from 46 but a downgrade signal from 28, --ptr
    // gives 46, and 28 without a type asks for the T8 start. Without --gamestart the same switches
    // only bring the window forward. Scheme game 52 is the one row that leaves the window alone,
    // and only while signed in.
    const Row rows[] = {
        {"store link without a query",
         "0",
         "zorvagames://store",
         true,
         true,
         0,
         {0, false, 0},
         0,
         {},
         true,
         ""},
        {"query without gameId",
         "0",
         "zorvagames://store?x=1",
         true,
         true,
         0,
         {0, false, 0},
         0,
         {},
         true,
         ""},
        {"state and code",
         "0",
         "zorvagames://login?state=s1&code=c1",
         true,
         true,
         0,
         {},
         0,
         {},
         true,
         "login"},
        {"game 1 without target",
         "1",
         "zorvagames://mygame?gameId=1",
         true,
         true,
         0,
         {1, false, 1},
         0,
         {},
         true,
         ""},
        {"game 1 with volume 81",
         "1",
         "zorvagames://mygame?gameId=1&target_app=81&start_params=" + params.toStdString(),
         true,
         true,
         0,
         {1, false, 81},
         81,
         startParams,
         true,
         ""},
        {"game 1 with target 5",
         "1",
         "zorvagames://mygame?gameId=1&target_app=5",
         true,
         true,
         0,
         {1, false, 5},
         5,
         {},
         true,
         ""},
        {"another game with a target",
         "7",
         "zorvagames://mygame?gameId=7&target_app=9",
         true,
         true,
         0,
         {7, false, 9},
         9,
         {},
         true,
         ""},
        {"auto run, signed in",
         "7",
         "zorvagames://mygame?gameId=7&autoRun=1&target_app=9",
         true,
         true,
         0,
         {7, true, 9},
         9,
         {},
         true,
         ""},
        {"auto run kept from before",
         "7",
         "zorvagames://mygame?gameId=7&target_app=9",
         true,
         true,
         7,
         {7, true, 9},
         9,
         {},
         true,
         ""},
        {"auto run, signed out",
         "7",
         "zorvagames://mygame?gameId=7&autoRun=1",
         true,
         false,
         0,
         {7, false, 0},
         0,
         {},
         true,
         ""},
        {"scheme game",
         "52",
         "zorvagames://mygame?gameId=52",
         true,
         true,
         0,
         {52, true, 0},
         0,
         {},
         false,
         ""},
        {"scheme game, signed out",
         "52",
         "zorvagames://mygame?gameId=52",
         true,
         false,
         0,
         {52, true, 0},
         0,
         {},
         true,
         ""},
        {"uninstall, signed in",
         "52",
         "zorvagames://uninstall?gameId=52",
         true,
         true,
         0,
         {52, false, 0},
         0,
         {},
         true,
         "uninstall"},
        {"uninstall, signed out",
         "52",
         "zorvagames://uninstall?gameId=52",
         true,
         false,
         0,
         {52, false, 0},
         0,
         {},
         true,
         ""},
        {"start params of a game not installed",
         "7",
         "zorvagames://mygame?gameId=7&start_params=" + params.toStdString(),
         true,
         true,
         0,
         {7, false, 0},
         0,
         {},
         true,
         ""},
        {"channel not released",
         "7",
         "zorvagames://store?gameId=7",
         false,
         true,
         0,
         {0, false, 0},
         0,
         {},
         true,
         ""},
        {"newptr",
         "28",
         "--gamestart --serverType newptr",
         true,
         true,
         0,
         {62, true, 0},
         0,
         {},
         true,
         ""},
        {"newvorm from 28",
         "28",
         "--gamestart --serverType newvorm",
         true,
         true,
         0,
         {},
         0,
         {},
         true,
         "downgrade"},
        {"newvorm from another",
         "46",
         "--gamestart --serverType newvorm",
         true,
         true,
         0,
         {64, true, 0},
         0,
         {},
         true,
         ""},
        {"other server type",
         "28",
         "--gamestart --serverType live",
         true,
         true,
         0,
         {28, true, 0},
         0,
         {},
         true,
         ""},
        {"ptr", "28", "--gamestart --ptr", true, true, 0, {46, true, 0}, 0, {}, true, ""},
        {"main edition", "28", "--gamestart", true, true, 0, {}, 0, {}, true, "init"},
        {"no --gamestart", "28", "--ptr --serverType newptr", true, true, 0, {}, 0, {}, true, ""},
        {"nothing to parse", "0", "hello", true, true, 0, {}, 0, {}, true, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        shown.clear();
        t8Init.clear();
        t8Downgrade.clear();
        outerLogin.clear();
        forwards = 0;
        *requests = RecordedStartRequests();
        // Set after the whole recorder has been reset, or the reset would wipe it. The reset
        // assigns into the existing object, so the installed pointer keeps leading to the one the
        // test reads.
        requests->autoRun = row.autoRunBefore;
        // A channel is released unless its home page setting says otherwise.
        setting(QStringLiteral("setting/homeEnum"), row.released ? 1 : 0);
        // An empty record stands for a signed-out player. It is stored first and the session
        // loaded afterwards, so the model takes up this row's state and not that of the row
        // before.
        UserInfo user;
        if (row.signedIn) {
            user.token = "sid";
            user.userId = "u1";
        }
        repository->setTokenInfo(user);
        session->loadSession();
        // The flag lives in the repository and would otherwise carry over from the row that sets
        // it into the ones that expect it unset.
        repository->removeUninstallFlag(52);

        ipc->parseWebScheme(row.productId, row.cmdLine);
        if (row.shown.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty());
        } else {
            ASSERT_EQ(shown.count(), 1);
            EXPECT_EQ(shown.first(), row.shown);
        }
        EXPECT_EQ(requests->target, row.target);
        EXPECT_EQ(requests->startParams, row.startParams);
        // Copied into a string so that the comparisons below go by text; comparing the raw
        // pointers with literals would compare addresses.
        const std::string other = row.other;
        EXPECT_EQ(t8Init.count(), other == "init" ? 1 : 0);
        EXPECT_EQ(t8Downgrade.count(), other == "downgrade" ? 1 : 0);
        EXPECT_EQ(outerLogin.count(), other == "login" ? 1 : 0);
        EXPECT_EQ(repository->uninstallFlag(52), other == "uninstall");
        if (row.forward)
            EXPECT_TRUE(waitUntil([&] { return forwards == 1; }));
        else
            EXPECT_EQ(forwards, 0);
    }
    EXPECT_EQ(requests->autoRun, 0) << "not signed in: no auto run";

    // A launch channel is kept for the game's next start check; an empty one is not.
    repository->setNeedLaunchChannelCheck(false);
    ipc->parseWebScheme("7", "zorvagames://mygame?gameId=7&launchChannel=");
    EXPECT_FALSE(repository->hasLaunchChannel(7));
    EXPECT_FALSE(repository->needLaunchChannelCheck());
    ipc->parseWebScheme("7", "zorvagames://mygame?gameId=7&launchChannel=partner");
    EXPECT_TRUE(repository->hasLaunchChannel(7));
    EXPECT_TRUE(repository->needLaunchChannelCheck());
    // The recorder was installed through a static call and not through the fixture, so the test
    // has to take it out itself before another test asks for the start requests.
    Installed<StartRequests>::set(nullptr);
}

TEST_F(GameChannelTest, WebCommandsFromTheLauncherAreUnquotedAndNeedTheMainWindow)
{
    ChannelGame &launcher = runGame("jf_web");
    QSignalSpy shown(ipc.get(), &IpcModel::sigSimulateUIFromCommand);
    // The command line arrives with two quotes in front and one behind. All three must be gone
    // from the logged command line, even though they do not pair up.
    launcher.command(QStringLiteral("web 0 \"\"zorvagames://store\""));
    ASSERT_TRUE(waitUntil([&] { return shown.count() == 1; }));
    EXPECT_EQ(shown.first(), (QList<QVariant>{0, false, 0}));
    EXPECT_TRUE(log.contains("cmdLine=zorvagames://store"));

    // Without a main window the command waits, finds none still and is dropped; a switch request
    // sent after it is handled after it.
    mainWindow = false;
    launcher.command(QStringLiteral("web 0 zorvagames://store"));
    launcher.command(QStringLiteral("switch 5"));
    // The first command showed one page, so a total of two leaves room for the switch request
    // only. As requests are handled in order, its arrival also proves that the web command before
    // it has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return shown.count() == 2; }));
    EXPECT_EQ(shown.last().at(0).toInt(), 5) << "the web command showed nothing";
    EXPECT_EQ(log.count("[us] ipc Got web command"), 1);
}

// ---- the process watch ----

class ProcessScanTest : public GameChannelTest
{
protected:
    // One made-up row of the process list. Nothing here has to run, so pids and paths can be
    // chosen freely.
    struct Process
    {
        QString name;
        QString path;
        int pid;
        int parentPid;
    };
    // Turns the rows into the four parallel lists the model takes, where the same position in each
    // list describes one process. A non-zero error reports that the walk over the processes
    // failed. Queued signals are delivered before returning, so a test can look at its spies
    // straight away.
    void scan(const std::vector<Process> &processes, unsigned long error = 0)
    {
        QStringList names, paths, pids, parents;
        for (const Process &p : processes) {
            names << p.name;
            paths << p.path;
            pids << QString::number(p.pid);
            parents << QString::number(p.parentPid);
        }
        ipc->checkGameStarted(names, paths, pids, parents, error);
        QCoreApplication::processEvents();
    }
};

// No channel game runs, so the scans alone decide. Game 320 has two process names and a folder, 28
// is recognised by its code, 321 has no process name, and 54 is matched by name only.
TEST_F(ProcessScanTest, MatchesNamesInsideTheInstallFolderAndClosesAfterTheAllowedMisses)
{
    catalogue({{320, "jf_scan"}, {28, "k204"}, {321, "jf_noname"}, {54, "jf_any"}});
    repository->setRunningProcessName(320, QStringLiteral("Game.exe;helper.exe"));
    repository->setInstallPath(320, QStringLiteral("/games/Scan"));
    repository->setRunningProcessName(28, QStringLiteral("ignored.exe"));
    repository->setRunningProcessName(54, QStringLiteral("any.exe"));
    repository->setInstallPath(54, QStringLiteral("/games/any"));
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    for (const int gameId : {320, 28, 321, 54})
        ipc->startMonitorGameState(gameId, 0, false);
    // Only starts caused by the scans should count, so whatever the watches may have signalled is
    // thrown away.
    started.clear();

    // Names and folders are compared without regard to case, so pids 11 and 12 both belong to 320,
    // while 13 has the right name in the wrong folder. Pid 14 counts for 28 although its stored
    // name is ignored.exe, and 15 counts for 54 although it lies outside that game's folder. Three
    // games are found, hence three starts.
    scan({{"game.exe", "/games/scan/bin/game.exe", 11, 1},
          {"HELPER.EXE", "/games/Scan/helper.exe", 12, 11},
          {"game.exe", "/elsewhere/game.exe", 13, 1},
          {"tarnfell.exe", "/k/tarnfell.exe", 14, 1},
          {"any.exe", "/elsewhere/any.exe", 15, 1}});
    EXPECT_EQ(repository->runningPids(320), QStringLiteral("11,12"));
    EXPECT_EQ(repository->runningPids(28), QStringLiteral("14")) << "K204 by tarnfell.exe";
    EXPECT_EQ(repository->runningPids(54), QStringLiteral("15")) << "54 by name alone";
    ASSERT_TRUE(waitUntil([&] { return started.count() == 3; })) << "found while loading";
    EXPECT_TRUE(closed.isEmpty());

    // An empty list with an error must not be read as "no process runs". If it counted as a miss,
    // the next empty scan would already be the second one and close the games too early.
    scan({}, 2);
    EXPECT_TRUE(closed.isEmpty()) << "a failed walk changes nothing";
    scan({});
    EXPECT_TRUE(closed.isEmpty()) << "one miss of two";
    scan({});
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 3; }));
    QList<int> ids;
    for (const QList<QVariant> &call : closed)
        ids << call.at(0).toInt();
    EXPECT_EQ(ids, (QList<int>{28, 54, 320})) << "321 has no process name and is never closed";
    scan({});
    EXPECT_EQ(closed.count(), 3) << "each closed once";
}

// The recorded pid and path of a start let the model answer for processes whose own path is
// unknown. For the linked pair 131 and 136 the records also decide which processes count as the
// game at all.
TEST_F(ProcessScanTest, RecordedProcessesLendTheirPathsAndTheLinkedPairCountsOnlyThem)
{
    catalogue({{131, "jf_brindle"}, {38, "jf_single"}});
    repository->setRunningProcessName(131, QStringLiteral("brindle.exe"));
    repository->setRunningProcessName(38, QStringLiteral("single.exe"));
    ipc->updateGameExePidAndPath(131, 20, QStringLiteral("/b/brindle.exe"));
    ipc->updateGameExePidAndPath(136, 21, QStringLiteral("/b/brindle.exe"));
    ipc->updateGameExePidAndPath(38, 30, QStringLiteral("/s/single.exe"));
    EXPECT_FALSE(ipc->hasGameExePidAndPath(136)) << "136 is never recorded";

    struct Row
    {
        const char *name;
        int gameId;
        int pid;
        int parentPid;
        QString path;
    };
    // The order of the rows matters. Pid 22 is first asked for with the recorded parent 20, takes
    // over its path and is recorded itself, so the next row finds it even with the unrelated
    // parent 1. Game 38 does not pass its path on: 31 is a child of the recorded 30 and still gets
    // nothing.
    const Row rows[] = {
        {"own pid", 131, 20, 1, "/b/brindle.exe"},
        {"child inherits", 131, 22, 20, "/b/brindle.exe"},
        {"inherited again", 131, 22, 1, "/b/brindle.exe"},
        {"38 runs as one process", 38, 31, 30, ""},
        {"unknown", 131, 40, 1, ""},
        {"no record", 320, 20, 1, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ipc->getPathWithGameIdAndPid(row.gameId, row.pid, row.parentPid), row.path);
    }
    // Game 1 differs from the others: pid 90 and its parent are both unrecorded, and it still gets
    // a path, the one from the later of the two records.
    ipc->updateGameExePidAndPath(1, 50, QStringLiteral("/v/old.exe"));
    ipc->updateGameExePidAndPath(1, 70, QStringLiteral("/v/new.exe"));
    EXPECT_EQ(ipc->getPathWithGameIdAndPid(1, 90, 1), QStringLiteral("/v/new.exe"))
        << "the newest recorded path";

    ipc->startMonitorGameState(131, 0, false);
    // Pid 22 counts although the scan gives it no path, because the rows above recorded it as a
    // child. Pid 99 has the title's very path but no record, so it is left out.
    scan({{"brindle.exe", "", 22, 1}, {"brindle.exe", "/b/brindle.exe", 99, 1}});
    EXPECT_EQ(repository->runningPids(131), QStringLiteral("22"))
        << "the recorded child counts, the editor does not";
}

// A scan that finds a game still loading moves it to started, once. Games 1 and 81 also minimise
// the client at that moment; 322 is the ordinary game that must not.
TEST_F(ProcessScanTest, AGameFoundWhileLoadingStartsAndGames1And81MinimiseTheClient)
{
    catalogue({{1, "jf_one"}, {81, "jf_eighty"}, {322, "jf_other"}});
    repository->setInstallPathEx(1, QStringLiteral("/games/one")); // game 1's scan folder
    repository->setInstallPath(81, QStringLiteral("/games/eighty"));
    repository->setInstallPath(322, QStringLiteral("/games/other"));
    for (const int gameId : {1, 81, 322}) {
        repository->setRunningProcessName(gameId, QStringLiteral("g%1.exe").arg(gameId));
        ipc->startMonitorGameState(gameId, 0, false);
    }
    QSignalSpy started(ipc.get(), &IpcModel::sigGameStarted);

    scan({{"g322.exe", "/games/other/g322.exe", 40, 1}});
    ASSERT_TRUE(waitUntil([&] { return started.count() == 1; }));
    EXPECT_EQ(started.first().at(0).toInt(), 322);
    QCoreApplication::processEvents();
    EXPECT_EQ(minimises, 0);

    // Two games start in one scan, which brings the starts from one to three and the minimise
    // calls from none to two, one for each game.
    scan({{"g1.exe", "/games/one/g1.exe", 41, 1}, {"g81.exe", "/games/eighty/g81.exe", 42, 1}});
    ASSERT_TRUE(waitUntil([&] { return started.count() == 3 && minimises == 2; }));
    scan({{"g1.exe", "/games/one/g1.exe", 41, 1}});
    QCoreApplication::processEvents();
    EXPECT_EQ(started.count(), 3) << "found again while started: nothing new";
}

// Pid 60 matches by name and folder, but no start was recorded for it. For the linked game each
// such scan counts as a miss, so the first is tolerated and the second closes it while the process
// is still in the list.
TEST_F(ProcessScanTest, TheLinkedGameClosesAfterTwoScansWhileOnlyUnrecordedProcessesRun)
{
    catalogue({{131, "jf_brindle"}});
    repository->setRunningProcessName(136, QStringLiteral("brindle.exe"));
    repository->setInstallPath(136, QStringLiteral("/b"));
    ipc->startMonitorGameState(136, 0, false);
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    const std::vector<Process> running = {{"brindle.exe", "/b/brindle.exe", 60, 1}};
    scan(running);
    EXPECT_TRUE(closed.isEmpty());
    scan(running);
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.first().at(0).toInt(), 136);
}

// Killing needs real processes with real paths, so the channel game is copied to wherever a test
// wants a program to lie. The name and folder of the copy are what the model compares with the
// game's settings.
class ProcessKillTest : public GameChannelTest
{
protected:
    // A running copy of the channel game at `relative` in the sandbox.
    ChannelGame &runCopy(const QString &relative)
    {
        // Qt's copy neither creates folders nor overwrites a file, so the folder is made first and
        // each path can be used only once within a test.
        const QString program = path(relative);
        QDir().mkpath(QFileInfo(program).absolutePath());
        EXPECT_TRUE(QFile::copy(QStringLiteral(ZG_CHANNELGAME_PATH), program));
        games.push_back(std::make_unique<ChannelGame>(QStringList{}, program));
        EXPECT_FALSE(games.back()->ready().isEmpty());
        return *games.back();
    }
    static bool ends(ChannelGame &game)
    {
        // Waits until the system no longer lists the pid, since a process can outlive the call
        // that ends it. The counterpart below looks only once, so it means most after another
        // process has been seen to end.
        return waitUntil(
            [&] { return !platform::ProcessLayer::instance()->process(quint32(game.pid())); });
    }
    static bool runs(ChannelGame &game)
    {
        return platform::ProcessLayer::instance()->process(quint32(game.pid())).has_value();
    }
};

// A process is ended only when the client recorded a start for the game and the process still has
// the game's program name and folder. The stored list of running pids is not enough by itself,
// because a pid in it may belong to something else by now.
TEST_F(ProcessKillTest, EndsOnlyRecordedProcessesThatStillRunTheGame)
{
    repository->setRunningProcessName(330, QStringLiteral("game.exe"));
    repository->setInstallPath(330, path(QStringLiteral("games/330")));
    ChannelGame &game = runCopy(QStringLiteral("games/330/game.exe"));
    ChannelGame &stranger = runCopy(QStringLiteral("other/game.exe"));
    ChannelGame &renamed = runCopy(QStringLiteral("games/330/tool.exe"));
    ChannelGame &unrecorded = runCopy(QStringLiteral("games/331/game.exe"));
    // Game 331 has a process name and a running pid, and its process really runs; only the
    // recorded start is lacking. That isolates the condition checked next.
    repository->setRunningProcessName(331, QStringLiteral("game.exe"));
    repository->setRunningPids(331, QString::number(unrecorded.pid()));

    ipc->killRunningProcess(331);
    EXPECT_TRUE(runs(unrecorded)) << "no recorded process: nothing ends";

    ipc->updateGameExePidAndPath(330, int(game.pid()), path(QStringLiteral("games/330/game.exe")));
    // Three pids are listed and one of them passes: the first has the right name in another
    // folder, the second the right folder under another name. Each refusal is logged, which makes
    // the two lines counted below.
    repository->setRunningPids(
        330, QStringLiteral("%1,%2,%3").arg(stranger.pid()).arg(renamed.pid()).arg(game.pid()));
    ipc->killRunningProcess(330);
    EXPECT_TRUE(ends(game));
    EXPECT_TRUE(runs(stranger)) << "outside the install folder";
    EXPECT_TRUE(runs(renamed)) << "another program in the folder";
    EXPECT_EQ(log.count("not ended"), 2);

    // The linked pair ends its recorded processes.
    ChannelGame &linked = runCopy(QStringLiteral("games/131/brindle.exe"));
    repository->setRunningProcessName(131, QStringLiteral("brindle.exe"));
    repository->setInstallPath(131, path(QStringLiteral("games/131")));
    ipc->updateGameExePidAndPath(131, int(linked.pid()),
                                 path(QStringLiteral("games/131/brindle.exe")));
    // No running pids were stored for 131, so the call that goes by them passes the process over.
    // Ending the game by its id uses the recorded start instead and reaches it.
    ipc->killAllRunningProcess();
    EXPECT_TRUE(runs(linked)) << "killAll goes by RunningPids";
    ipc->killRunningProcess(131);
    EXPECT_TRUE(ends(linked));
}

// Editor and game share program name and install folder, so only the recorded start tells them
// apart. The first copy is recorded and does not count; the second, in a subfolder, is not
// recorded and does.
TEST_F(ProcessKillTest, TheBrindleEditorIsAnUnrecordedProcessOfTheTitle)
{
    EXPECT_FALSE(ipc->isBrindleEditorRunning()) << "no settings";
    repository->setRunningProcessName(131, QStringLiteral("brindle.exe"));
    repository->setInstallPath(131, path(QStringLiteral("games/131")));
    ChannelGame &game = runCopy(QStringLiteral("games/131/brindle.exe"));
    ipc->updateGameExePidAndPath(131, int(game.pid()),
                                 path(QStringLiteral("games/131/brindle.exe")));
    EXPECT_FALSE(ipc->isBrindleEditorRunning()) << "the client's own start";
    runCopy(QStringLiteral("games/131/editor/brindle.exe"));
    EXPECT_TRUE(ipc->isBrindleEditorRunning());
}

// ---- the repair channel ----

class RepairChannelTest : public GameChannelTest
{
protected:
    // The install folder is set for 37 and the program started from inside it, because the
    // receiver listens only to processes that belong to the game named in the message.
    void SetUp() override
    {
        GameChannelTest::SetUp();
        // The game reports from its own folder.
        const QString program = path(QStringLiteral("games/37/bin/game"));
        QDir().mkpath(QFileInfo(program).absolutePath());
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_CHANNELGAME_PATH), program));
        repository->setInstallPath(37, path(QStringLiteral("games/37")));
        repairGame = std::make_unique<ChannelGame>(QStringList{"--repair", "37"}, program);
        ASSERT_TRUE(repairGame->ready().contains("repair=0"));
        repair = ModelProvider::getModel<RepairModel>();
        ASSERT_TRUE(repair);
    }
    void TearDown() override
    {
        repairGame.reset();
        repair.reset();
        GameChannelTest::TearDown();
    }
    // The answer line of a result query, or nothing (then the model's log line for it).
    QString check()
    {
        // Both counts are taken before the command goes out, so that only a new answer or a new
        // log line ends the wait. Repeated queries give identical text, and an old line could not
        // be told from the new one by its content. A timeout also returns an empty string.
        const int answers = repairGame->lines("repair 11").size();
        const int missing = log.count("not contain crash repair state 37");
        repairGame->command(QStringLiteral("check"));
        QString answer;
        waitUntil([&] {
            const QStringList lines = repairGame->lines("repair 11");
            answer = lines.size() > answers ? lines.last() : QString();
            return !answer.isEmpty() || log.count("not contain crash repair state 37") > missing;
        });
        return answer;
    }

    std::unique_ptr<ChannelGame> repairGame;
    std::shared_ptr<RepairModel> repair;
};

// An empty report is refused without leaving a state or a file. A real one is stored, closes the
// game and opens the repair dialog; the close is checked as soon as the dialog is seen, so it must
// not come later than that.
TEST_F(RepairChannelTest, AReportIsStoredAndHandledAsAClosedGameWithTheRepairDialog)
{
    QSignalSpy closed(ipc.get(), &IpcModel::sigGameClosed);
    QSignalSpy dialog(repair.get(), &RepairModel::sigShowCrashRepairDialog);
    const QString file = RepairModel::repairFolder(37) + QStringLiteral("/crash_repair.json");

    repairGame->command(QStringLiteral("corrupt"));
    ASSERT_TRUE(waitUntil([&] { return log.contains("jsonParam is null. gameId=37"); }));
    EXPECT_FALSE(repository->hasGameCrashRepairState(37));
    EXPECT_FALSE(QFile::exists(file));

    const QByteArray report = R"({"type":1,"files":[{"path":"bin/a.dll"}]})";
    repairGame->command(QStringLiteral("corrupt ") + report);
    ASSERT_TRUE(waitUntil([&] { return dialog.count() == 1; }));
    EXPECT_EQ(dialog.first().at(0).toInt(), 37);
    ASSERT_EQ(closed.count(), 1);
    EXPECT_EQ(closed.first().at(0).toInt(), 37);
    EXPECT_EQ(repository->gameCrashRepairState(37), 1);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file holds the report's bytes unchanged, followed by one line break.
    EXPECT_EQ(written.readAll(), report + "\n");
}

// The stored state alone decides the answer: 1 and 3 report a failure with its text, 2 reports
// success with an empty text, and a missing state gets no answer at all. Asking twice checks that
// a query does not use the state up.
TEST_F(RepairChannelTest, ResultQueriesAreAnsweredFromTheCrashRepairState)
{
    EXPECT_TRUE(check().isEmpty()) << "no state, no answer";
    struct Row
    {
        int state;
        QString answer;
    };
    const Row rows[] = {
        {1, "repair 11 length=264 sender=%1 game=37 failed=1 text=repair fail"},
        {3, "repair 11 length=264 sender=%1 game=37 failed=1 text=repair fail"},
        {2, "repair 11 length=264 sender=%1 game=37 failed=0 text="},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.state);
        repository->setGameCrashRepairState(37, row.state);
        const QString first = check();
        ASSERT_FALSE(first.isEmpty());
        // The sender differs from run to run, so it is cut out of the answer, the fourth field
        // after its equals sign, and put into the expected line. The comparison thus covers every
        // field but this one.
        const QString sender = first.section(' ', 3, 3).section('=', 1);
        EXPECT_EQ(first, row.answer.arg(sender));
        EXPECT_EQ(check(), first) << "a repeated query gets the same answer";
        EXPECT_EQ(repository->gameCrashRepairState(37), row.state);
    }
    EXPECT_TRUE(log.contains("send to client 37 succ"));
}

TEST_F(RepairChannelTest, OnlyAProcessOfTheGameIsHeard)
{
    QSignalSpy dialog(repair.get(), &RepairModel::sigShowCrashRepairDialog);
    // With this state a query from the game would be answered, so silence towards the stranger can
    // only come from the refusal.
    repository->setGameCrashRepairState(37, 2);
    const QString reportFile = RepairModel::repairFolder(37) + QStringLiteral("/crash_repair.json");
    QFile::remove(reportFile);
    const QByteArray report = R"({"type":1,"files":[{"path":"bin/a.dll"}]})";
    // Another process of the player: for the game itself, and for a game the client lacks.
    repairGame.reset();
    for (const QString &gameId : {QStringLiteral("37"), QStringLiteral("99")}) {
        SCOPED_TRACE(gameId.toStdString());
        // Started from the channel game's usual place and not from the folder of 37, it claims an
        // id that its program path does not support.
        ChannelGame stranger({"--repair", gameId});
        ASSERT_TRUE(stranger.ready().contains("repair=0"));
        const int refused = log.count("is no process of the game");
        stranger.command(QStringLiteral("corrupt ") + report);
        stranger.command(QStringLiteral("check"));
        // One refusal is expected for the report and one for the query, hence two more than
        // before. Once both are logged, the missing answer is final and not just late.
        ASSERT_TRUE(waitUntil([&] { return log.count("is no process of the game") == refused + 2; }))
            << log.text();
        EXPECT_TRUE(stranger.lines("repair 11").isEmpty());
    }
    // An accepted report would have changed the state to 1, as the report test shows, so an
    // unchanged 2 means that neither report was taken.
    EXPECT_EQ(repository->gameCrashRepairState(37), 2) << "no report taken";
    EXPECT_FALSE(QFile::exists(reportFile));
    EXPECT_EQ(dialog.count(), 0);
    EXPECT_TRUE(log.contains("repair report of gameId=99 refused"));
}

} // namespace
