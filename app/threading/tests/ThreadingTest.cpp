// The worker thread and its game manager against the local platform server: where the managers
// live, which answer each start-up and platform check gives, the pre-check results, the upgrade
// model's jobs and the registered types.
#include "FriendListModel.h"
#include "GameManager.h"
#include "GameStateModel.h"
#include "IPCManager.h"
#include "MetaTypes.h"
#include "MiscModel.h"
#include "ModelSessionReactions.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "ThreadEntry.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "WorkerModelTest.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

namespace {

// The scripted bodies and the query checks spell this id out as 205, so a change here has to be
// carried into them by hand.
constexpr int kGame = 205;
const QByteArray kTips = "/app/v1/game_library/app/startup_tips";
const QByteArray kCheck = "/app/v1/game_library/app/startup_check";
const QByteArray kPlatform = "/app/v1/game_library/app/platform_check";
const QByteArray kPrecheck = "/app/v1/game_library/app/precheck";
const QByteArray kOnlineStatus = "/app/v1/user/online_status";

// A reply with `reset` set and no envelope in it, for the outcome where the exchange itself
// breaks. Where a table has both this and apiReply(500), the two rows expect the same result.
DevServer::Reply transportFailure()
{
    DevServer::Reply reply;
    reply.reset = true;
    return reply;
}

// Runs the worker thread beside the models of the GUI thread. A test emits a model's request
// signal, a manager on the worker takes it up, and the outcome comes back as another model signal,
// which the test catches with a lambda or a spy while it waits.
class WorkerTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base set-up comes before the getModel calls that need it, the
        // types are registered before a queued signal has to carry them, and the worker starts
        // last, when the models exist.
        WorkerModelTest::SetUp();
        registerMetaTypes();
        RespModel::setSessionReactions(std::make_shared<ModelSessionReactions>());
        // The models live on the GUI thread: made here before the managers ask for them.
        games = ModelProvider::getModel<MyGamesModel>();
        state = ModelProvider::getModel<GameStateModel>();
        ModelProvider::getModel<UpgradeModel>();
        ModelProvider::getModel<MiscModel>();
        worker = std::make_unique<ClientWorkerThread>();
        // QThread emits started() on the new thread before its event loop runs, and the entry
        // lives there, so onStart has returned before this blocking call is served. Without the
        // wait a test could emit a request that nobody is connected to yet.
        worker->onWorker([] {}); // the managers exist and listen
    }
    void TearDown() override
    {
        // The worker ends first, so that no manager is left running while the base tears down the
        // models it uses. A test that stopped the worker itself loses nothing: stop() returns at
        // once when the thread is not running.
        worker->stop();
        RespModel::setSessionReactions(nullptr);
        WorkerModelTest::TearDown();
    }

    // Lets every queued step of a request run: the manager's slot, the exchange, the completion.
    void settle(const QByteArray &path, int requests = 1)
    {
        // The server having seen the request does not mean that its answer was handled. The pool
        // is therefore drained next, and the completions it posted to GUI-thread objects are
        // delivered after that. This order also lets a test show that no answer came.
        ASSERT_TRUE(waitUntil([&] { return server.requestsTo(path).size() >= requests; }));
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<ClientWorkerThread> worker;
    std::shared_ptr<MyGamesModel> games;
    std::shared_ptr<GameStateModel> state;
};

TEST_F(WorkerTest, ManagersLiveAndDieOnTheWorkerThreadAndAnswersArriveOnTheGuiThread)
{
    QThread *managerThread = nullptr;
    QThread *destroyedOn = nullptr;
    worker->onWorker([&] {
        managerThread = worker->entry->gameManager()->thread();
        // The connection has no context object, so the lambda runs directly on the thread that
        // destroys the manager, which is the thread the test wants to know.
        QObject::connect(worker->entry->gameManager(), &QObject::destroyed,
                         [&] { destroyedOn = QThread::currentThread(); });
    });
    EXPECT_EQ(managerThread, &worker->thread);

    server.script("GET", kTips, apiReply(200, R"({"startup_tips":"mind the gap"})"));
    QThread *answeredOn = nullptr;
    std::string tips;
    // Again without a context object: the lambda runs wherever the signal is emitted, so
    // currentThread() tells which thread the answer was emitted on.
    QObject::connect(games.get(), &MyGamesModel::sigCheckStartupTipsAck, [&](int, std::string text) {
        answeredOn = QThread::currentThread();
        tips = text;
    });
    emit games->sigCheckStartupTips(kGame);
    ASSERT_TRUE(waitUntil([&] { return answeredOn != nullptr; }));
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_EQ(tips, "mind the gap");

    // stop() joins the thread, so the deletion has happened and `destroyedOn` can be read on this
    // thread without a race.
    worker->stop();
    EXPECT_EQ(destroyedOn, &worker->thread);
}

// The messaging-plug-in manager lives on the worker thread, brings the channel up on request and
// stops the plug-in when the thread ends: its ports are closed then.
TEST_F(WorkerTest, IpcManagerBringsTheChannelUpAndTheThreadsEndClosesIt)
{
    QThread *managerThread = nullptr;
    worker->onWorker([&] { managerThread = worker->entry->ipcManager()->thread(); });
    EXPECT_EQ(managerThread, &worker->thread);

    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy ports(misc.get(), &MiscModel::sigZeroMQPorts);
    // The 9 is a marker: it has to come back as the third argument of sigZeroMQPorts, which ties
    // the answer to this request. The first two arguments are the ports tried below.
    emit misc->sigInitZmqFromRepair(9);
    ASSERT_TRUE(waitUntil([&] { return ports.size() == 1; }));
    EXPECT_EQ(ports.at(0).at(2).toInt(), 9);
    EXPECT_TRUE(misc->isZmqInited());

    worker->stop();
    for (const int port : {ports.at(0).at(0).toInt(), ports.at(0).at(1).toInt()}) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        EXPECT_FALSE(socket.waitForConnected(5000)) << port;
        // A refusal shows that nothing listens on the port any more; a time-out would also make
        // waitForConnected fail, but would prove less.
        EXPECT_EQ(socket.error(), QAbstractSocket::ConnectionRefusedError) << port;
    }
}

// Which answer each start-up and platform check gives for each outcome of its request.
TEST_F(WorkerTest, StartupAndPlatformChecksAnswerByOutcome)
{
    // Names the signal a row emits. The three platform values share one request path and differ in
    // the signal that answers and in what a failure does.
    enum Check { Tips, Startup, Platform, PlatformAuto, PlatformOnSwitch };
    struct Row
    {
        const char *name;
        Check check;
        DevServer::Reply reply;
        const char *expected; // the answer signal and its arguments, "reset", or "" for none
    };
    // The body behind "check 0 1 3": can_startup is false, there is one error code, and the
    // monitor threshold is 3.
    const QByteArray okCheck = R"([{"app_id":205,"can_startup":false,"error_codes":[{"error_code":7,"startup_limit_tips":"busy"}],"game_lifecycle_monitor_conf":{"threshold":3,"link":"l","tips":"t"}}])";
    // The tips reset the game on 2003, 2005, 3009 and 3010, but answer with empty text on 500 or a
    // broken exchange. The start-up check lets the game start on 500, an empty list or a broken
    // exchange, and resets it on 2005. A platform answer without this game counts as no update
    // needed; a failure resets the game, except on a game switch, where it stays silent.
    const std::vector<Row> rows = {
        {"tips ok", Tips, apiReply(200, R"({"startup_tips":"hello"})"), "tips hello"},
        {"tips 500", Tips, apiReply(500), "tips "},
        {"tips 2003", Tips, apiReply(2003), "reset"},
        {"tips 2005", Tips, apiReply(2005), "reset"},
        {"tips 3009", Tips, apiReply(3009), "reset"},
        {"tips 3010", Tips, apiReply(3010), "reset"},
        {"tips transport failure", Tips, transportFailure(), "tips "},
        {"check ok", Startup, apiReply(200, okCheck), "check 0 1 3"},
        {"check 500 fails open", Startup, apiReply(500), "check 1 0 0"},
        {"check empty list fails open", Startup, apiReply(200, "[]"), "check 1 0 0"},
        {"check 2005", Startup, apiReply(2005), "reset"},
        {"check transport failure fails open", Startup, transportFailure(), "check 1 0 0"},
        {"platform ok", Platform, apiReply(200, R"([{"app_id":205,"platform_update_required":true}])"), "remind 1"},
        {"platform missing entry", Platform, apiReply(200, R"([{"app_id":9,"platform_update_required":true}])"), "remind 0"},
        {"platform 500", Platform, apiReply(500), "reset"},
        {"platform 3009", Platform, apiReply(3009), "reset"},
        {"platform transport failure", Platform, transportFailure(), "reset"},
        {"auto ok", PlatformAuto, apiReply(200, R"([{"app_id":205,"platform_update_required":true}])"), "auto 1"},
        {"auto missing entry", PlatformAuto, apiReply(200, "[]"), "auto 0"},
        {"auto 500", PlatformAuto, apiReply(500), "reset"},
        {"switch ok", PlatformOnSwitch, apiReply(200, R"([{"app_id":205,"platform_update_required":false}])"), "switch 0"},
        {"switch 500", PlatformOnSwitch, apiReply(500), ""},
        {"switch transport failure", PlatformOnSwitch, transportFailure(), ""},
    };

    QStringList answers;
    const auto record = [&answers](const QString &text) { answers << text; };
    QObject::connect(games.get(), &MyGamesModel::sigCheckStartupTipsAck, [&](int id, std::string tips) {
        record(id == kGame ? QStringLiteral("tips %1").arg(QString::fromStdString(tips))
                           : QStringLiteral("tips of another game"));
    });
    QObject::connect(games.get(), &MyGamesModel::sigCheckStartupCheckAck,
                     [&](int, bool can, std::vector<CommonDataType::StartupLimitInfo> codes,
                         CommonDataType::GameLifecycleMonitorConf conf) {
        record(QStringLiteral("check %1 %2 %3").arg(int(can)).arg(codes.size()).arg(conf.threshold));
    });
    QObject::connect(games.get(), &MyGamesModel::sigRemindUpdatePlatform,
                     [&](int, bool required) { record(QStringLiteral("remind %1").arg(int(required))); });
    QObject::connect(games.get(), &MyGamesModel::sigRemindUpdatePlatformForAutoUpdate,
                     [&](int, bool required) { record(QStringLiteral("auto %1").arg(int(required))); });
    QObject::connect(games.get(), &MyGamesModel::sigRemindUpdatePlatformOnSwitchGame,
                     [&](int, bool required) { record(QStringLiteral("switch %1").arg(int(required))); });
    // Resets go into the same list as the answers, so a check that both answered and reset the
    // game would give two entries and fail the comparison.
    QObject::connect(state.get(), &GameStateModel::sigResetGameStatus, [&](int id) {
        record(id == kGame ? QStringLiteral("reset") : QStringLiteral("reset of another game"));
    });

    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Both the recorded answers and the server's request log start empty for each row;
        // otherwise settle() would be satisfied by the request of the row before.
        answers.clear();
        server.clear();
        const QByteArray path = row.check == Tips ? kTips : row.check == Startup ? kCheck : kPlatform;
        server.script("GET", path, row.reply);
        switch (row.check) {
        case Tips: emit games->sigCheckStartupTips(kGame); break;
        case Startup: emit games->sigCheckStartupCheck(kGame, true); break;
        case Platform: emit games->sigCheckPlatformUpdate(kGame); break;
        case PlatformAuto: emit games->sigCheckPlatformUpdateForAutoUpdate(kGame); break;
        case PlatformOnSwitch: emit games->sigCheckPlatformUpdateOnSwitchGame(kGame); break;
        }
        settle(path);
        // The test looks at the first character: "" becomes an empty list, which demands that no
        // signal came, while "tips " with its trailing space still demands one answer with empty
        // text.
        const QStringList expected = *row.expected ? QStringList{row.expected} : QStringList();
        EXPECT_EQ(answers, expected);
    }
    // The start-up check sends the game and its disk kind in brackets.
    server.clear();
    // With `false` for the disk kind the query has to carry installed_on_ssd=[0]; %5B and %5D are
    // the encoded brackets. An empty list is a sufficient answer, because this part looks at the
    // request alone.
    server.script("GET", kCheck, apiReply(200, "[]"));
    emit games->sigCheckStartupCheck(kGame, false);
    settle(kCheck);
    const QByteArray query = server.requestsTo(kCheck).value(0).query;
    EXPECT_TRUE(query.contains("app_ids=%5B205%5D")) << query.toStdString();
    EXPECT_TRUE(query.contains("installed_on_ssd=%5B0%5D")) << query.toStdString();
}

// The cross-device check of a start: the game manager asks, on the worker thread, for the own
// user's online status; the friends model answers on the GUI thread with the acknowledgement (the
// own playing apps replaced), or resets the game when the request failed.
TEST_F(WorkerTest, CrossDeviceCheckAsksTheOwnOnlineStatusAndAnswersOnTheGuiThread)
{
    UserInfo user;
    user.token = "sid-1001";
    user.userId = "1001";
    // The user is stored and the session loaded before the check is emitted, because the request
    // is expected to carry this user's id.
    ModelProvider::getModel<RepositoryModel>()->setTokenInfo(user);
    ModelProvider::getModel<UserSessionModel>()->loadSession();
    const auto friends = ModelProvider::getModel<FriendListModel>();

    // Game 205 is reported as played on a device called "elsewhere". That is why
    // needCrossDeviceLoginCheck is expected to be true for 205 and false for 12, which is not in
    // the list.
    const QByteArray playing = R"([{"user_id":"1001","is_online":true,"client_device_count":2,"playing_apps":[{"app_id":205,"display_name":"x","device_ids":["elsewhere"]}]}])";
    server.script("GET", kOnlineStatus, apiReply(200, playing));
    QThread *answeredOn = nullptr;
    QList<int> acks;
    QObject::connect(games.get(), &MyGamesModel::sigCheckCrossDeviceLoginAck, [&](int id) {
        answeredOn = QThread::currentThread();
        acks << id;
    });
    QList<int> resets;
    QObject::connect(state.get(), &GameStateModel::sigResetGameStatus, [&](int id) { resets << id; });
    emit games->sigCheckCrossDeviceLogin(kGame);
    settle(kOnlineStatus);
    EXPECT_EQ(acks, QList<int>{kGame});
    EXPECT_EQ(answeredOn, QCoreApplication::instance()->thread());
    EXPECT_TRUE(resets.isEmpty());
    const QByteArray query = server.requestsTo(kOnlineStatus).value(0).query;
    EXPECT_TRUE(query.contains("ids=%5B%221001%22%5D")) << query.toStdString();
    ASSERT_EQ(games->ownPlayingApps().size(), 1u);
    EXPECT_TRUE(friends->needCrossDeviceLoginCheck(kGame));
    EXPECT_FALSE(friends->needCrossDeviceLoginCheck(12));

    // `resets` is not cleared, since it was just found empty. The comparison at the end therefore
    // shows that the failed request caused exactly one reset over the whole test.
    acks.clear();
    server.clear();
    server.script("GET", kOnlineStatus, apiReply(500));
    emit games->sigCheckCrossDeviceLogin(kGame);
    settle(kOnlineStatus);
    EXPECT_TRUE(acks.isEmpty());
    EXPECT_EQ(resets, QList<int>{kGame});
}

// The order of the steps carries the test: first nothing is stored and the check passes, then
// result 0 passes, then result 1 fails. A failed request comes last, when the stored result
// differs from the default; after result 0 a lost result could not be told from a kept one.
TEST_F(WorkerTest, GameRelateCheckPassesWithoutStoredResultOrResultZero)
{
    EXPECT_TRUE(games->gameRelateCheckResult(kGame).passed);

    struct Row
    {
        const char *name;
        QByteArray data;
        bool passed;
        std::string msg;
        std::string link;
    };
    const std::vector<Row> rows = {
        {"result 0", R"({"result":0,"msg":"fine","link":""})", true, "fine", ""},
        {"result 1", R"({"result":1,"msg":"old processor","link":"https://help"})", false,
         "old processor", "https://help"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        server.script("POST", kPrecheck, apiReply(200, row.data));
        // A new spy for each row, so that the wait below cannot be ended by the acknowledgement of
        // the row before.
        QSignalSpy acked(games.get(), &MyGamesModel::sigGameRelateCheckAck);
        emit games->sigGameRelateCheck(kGame);
        ASSERT_TRUE(waitUntil([&] { return !acked.isEmpty(); }));
        EXPECT_EQ(acked.first().value(0).toInt(), kGame);
        const GameRelateCheckResult result = games->gameRelateCheckResult(kGame);
        EXPECT_EQ(result.passed, row.passed);
        EXPECT_EQ(result.msg, row.msg);
        EXPECT_EQ(result.link, row.link);
    }
    // A failed check keeps the last stored result.
    server.script("POST", kPrecheck, apiReply(500));
    // The acknowledgement is expected even though the request failed; what must stay is the
    // `passed == false` stored by the "result 1" row.
    QSignalSpy acked(games.get(), &MyGamesModel::sigGameRelateCheckAck);
    emit games->sigGameRelateCheck(kGame);
    ASSERT_TRUE(waitUntil([&] { return !acked.isEmpty(); }));
    EXPECT_FALSE(games->gameRelateCheckResult(kGame).passed);
}

// Three fetches in a row: the first loads the hidden list, the second must not ask for it again,
// and the third comes after a user reset and must. The request count of the hidden list goes 1, 1,
// 2.
TEST_F(WorkerTest, BriefFetchLoadsTheHiddenListOnceUntilTheUserIsReset)
{
    const QByteArray hiddenList = "/app/v1/game_library/hidden_app/list";
    const QByteArray briefList = "/app/v1/game_library/app/brief_list";
    const auto sql = ModelProvider::getModel<SqlModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    server.script("GET", hiddenList, apiReply(200, R"([{"app_id":12},{"app_id":5}])"));
    server.script("GET", briefList, apiReply(200, R"([{"app_id":205,"display_name":"Tarn","game_id":"g205"}])"), 3);

    QSignalSpy acked(games.get(), &MyGamesModel::sigFetchGamesAck);
    QSignalSpy listed(games.get(), &MyGamesModel::sigInstalledGameBriefList);
    emit games->sigFetchGamesBrief();
    ASSERT_TRUE(waitUntil([&] { return !acked.isEmpty(); }));
    EXPECT_TRUE(acked.first().value(0).toBool());
    EXPECT_EQ(listed.size(), 1);
    EXPECT_TRUE(sql->isLoaded());
    // The server sent 12 before 5, so this also checks that the ids come back in ascending order.
    EXPECT_EQ(sql->getHiddenGameIds(), QStringLiteral("5,12"));
    EXPECT_EQ(games->getSavedAccountTicket(205), "g205");
    const QByteArray query = server.requestsTo(briefList).value(0).query;
    EXPECT_TRUE(query.contains("force=0") && query.contains("focus_app_id=0")) << query.toStdString();

    emit games->sigFetchGamesBrief();
    ASSERT_TRUE(waitUntil([&] { return acked.size() == 2; }));
    EXPECT_EQ(server.requestsTo(hiddenList).size(), 1);

    session->resetUserInfo();
    EXPECT_FALSE(sql->isLoaded());
    // The second hidden list is empty, so the ids of the first user would show up below if the new
    // list were added to the old one instead of replacing it.
    server.script("GET", hiddenList, apiReply(200, "[]"));
    emit games->sigFetchGamesBrief();
    ASSERT_TRUE(waitUntil([&] { return acked.size() == 3; }));
    EXPECT_EQ(server.requestsTo(hiddenList).size(), 2);
    EXPECT_EQ(sql->getHiddenGameIds(), QString());
}

TEST_F(WorkerTest, BriefFetchNamesTheStartGameAndForcesWhileDowngraded)
{
    const QByteArray briefList = "/app/v1/game_library/app/brief_list";
    // Stopped explicitly, because make_unique builds the new worker before the assignment destroys
    // the old one; without this line the managers of both would listen to the same models for a
    // while.
    worker->stop();
    worker = std::make_unique<ClientWorkerThread>(79);
    worker->onWorker([] {});
    // A downgraded login is expected to turn force=0 into force=1, and the constructor argument 79
    // to become focus_app_id. The test above has the plain case, with 0 for both.
    ModelProvider::getModel<UserSessionModel>()->setDowngradedLogin(true);
    server.script("GET", briefList, apiReply(200, "[]"));

    QSignalSpy acked(games.get(), &MyGamesModel::sigFetchGamesAck);
    emit games->sigFetchGamesBrief();
    ASSERT_TRUE(waitUntil([&] { return !acked.isEmpty(); }));
    const QByteArray query = server.requestsTo(briefList).value(0).query;
    EXPECT_TRUE(query.contains("force=1") && query.contains("focus_app_id=79")) << query.toStdString();
}

// The game process model's requests reach it through the worker thread's game manager.
TEST_F(WorkerTest, GameManagerForwardsTheSizeAndResourceRequestsToTheGameProcessModel)
{
    const QByteArray latestBuild = "/app/v1/file_distribution/latest_build";
    const QByteArray downloadApp = "/app/v1/file_distribution/download_app";
    server.script("GET", latestBuild, apiReply(200, R"({"apps":[{"app_id":310,"size":1000}]})"), 2);
    QSignalSpy sizeAcks(games.get(), &MyGamesModel::sigFetchGameSizeAck);
    QSignalSpy downloadAcks(games.get(), &MyGamesModel::sigFetchAndDownloadGameAck);
    emit games->sigFetchGameSize(310);
    ASSERT_TRUE(waitUntil([&] { return sizeAcks.count() == 1; }));
    EXPECT_EQ(sizeAcks.first(), QVariantList{310});

    // Game 311 is not in the scripted answer, which lists 310 alone; the acknowledgement is still
    // expected to carry `true`.
    emit games->sigFetchAndDownloadGame(311);
    ASSERT_TRUE(waitUntil([&] { return downloadAcks.count() == 1; }));
    EXPECT_EQ(downloadAcks.first(), (QVariantList{311, true}));

    // The download request reaches the download slot, which stores the update flag.
    emit games->sigRequestDownload(313, 1, 1);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    ASSERT_TRUE(waitUntil([&] { return repository->updateFlag(313); }));

    GameManager *manager = nullptr;
    worker->onWorker([&] { manager = worker->entry->gameManager(); });
    // The slot is looked up by name at run time, so a renamed slot would show here as a missing
    // request and not as a build error. The manager lives on the worker thread, which makes this a
    // queued call.
    QMetaObject::invokeMethod(manager, "onFetchGameResourceReq", Q_ARG(int, 312));
    settle(downloadApp);
    EXPECT_TRUE(server.requestsTo(downloadApp).first().query.contains("312"));
}

// Uninit sets the process-wide exiting flag for good: checked in a process of its own, so that
// the tests after it run in a process that is not exiting.
TEST(UpgradeModelDeathTest, UninitWaitsForARunningJobAndASecondUninitReturnsAtOnce)
{
    // In this style the child process starts the test program afresh and runs this test up to the
    // EXPECT_EXIT, so it does not inherit a half-copied set of threads from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto uninitWaitsForTheJob = [] {
        UpgradeModel model;
        std::promise<void> latch;
        std::shared_future<void> released = latch.get_future().share();
        std::atomic<bool> jobEnded{false};
        std::promise<void> started;
        EXPECT_TRUE(model.startJob([&, released] {
            started.set_value();
            released.wait();
            jobEnded = true;
        }));
        // Waits until the job is really running. Otherwise the refusal of a second job and the
        // wait in uninit() could be tested against a job that had not begun.
        started.get_future().wait();
        EXPECT_FALSE(model.startJob([] {})) << "one job at a time";

        std::atomic<bool> uninitReturned{false};
        // uninit() blocks until the job ends, and the job waits for the latch, so it needs a
        // thread of its own: called here directly, it would keep this thread from ever releasing
        // the latch.
        std::thread closing([&] {
            model.uninit();
            uninitReturned = true;
        });
        latch.set_value();
        closing.join();
        EXPECT_TRUE(jobEnded) << "uninit returned before the job ended";
        EXPECT_TRUE(uninitReturned);
        EXPECT_TRUE(UpgradeModel::isExiting());
        EXPECT_FALSE(model.isRunning());

        model.uninit(); // nothing left: returns at once
        EXPECT_FALSE(model.startJob([] {})) << "no job after the process began to exit";
        // The parent sees nothing of the child but its exit code and output, so a failed EXPECT in
        // here is passed on as code 1, which ExitedWithCode(0) rejects.
        std::exit(::testing::Test::HasFailure() ? 1 : 0);
    };
    EXPECT_FALSE(UpgradeModel::isExiting());
    EXPECT_EXIT(uninitWaitsForTheJob(), ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(UpgradeModel::isExiting()) << "the flag stayed in the child process";
}

// The fields are written by take() on the receiver's thread and read by the test after that thread
// was joined, which is why they need no lock.
class Receiver : public QObject
{
    Q_OBJECT
public:
    QThread *deliveredOn = nullptr;
    std::string text;
    int gameId = 0;
public slots:
    void take(std::string value, CommonDataType::InstalledGame game)
    {
        deliveredOn = QThread::currentThread();
        text = value;
        gameId = game.app_id;
    }
};

class Sender : public QObject
{
    Q_OBJECT
signals:
    void send(std::string value, CommonDataType::InstalledGame game);
};

TEST(MetaTypesTest, RegisteredTypesCrossThreadsAndUInt64IsAnAlias)
{
    registerMetaTypes();
    EXPECT_EQ(QMetaType::type("UInt64"), int(QMetaType::ULongLong));
    // QMetaType finds a type by the exact text of its name, so these strings have to match the
    // spelling used at registration, template arguments included.
    for (const char *name : {"std::string", "CommonDataType::InstalledGame", "nljs", "ui::SceneType",
                             "std::vector<CommonDataType::StartupLimitInfo>", "QList<QSslError>",
                             "QWebSocketProtocol::CloseCode", "QProcess::ProcessState"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType));
    }

    QThread thread;
    Receiver receiver;
    receiver.moveToThread(&thread);
    thread.start();
    Sender sender;
    // A queued delivery copies the arguments into an event, which Qt can do only for types its
    // meta-type system knows; this is where a missing registration would lose the call.
    QObject::connect(&sender, &Sender::send, &receiver, &Receiver::take, Qt::QueuedConnection);
    CommonDataType::InstalledGame game;
    game.app_id = 37;
    emit sender.send("across", game);
    // Posted after the signal to the same object, so it runs after take(); when it returns, the
    // receiver's fields are set. It needs the thread's event loop to be running, or it would block
    // for good.
    QMetaObject::invokeMethod(&receiver, [] {}, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    EXPECT_EQ(receiver.deliveredOn, &thread);
    EXPECT_EQ(receiver.text, "across");
    EXPECT_EQ(receiver.gameId, 37);
}

} // namespace

#include "ThreadingTest.moc"
