// The state button end to end: the real widget offscreen over the client's models, the worker
// thread's managers, the local platform server over loopback TLS, aria2c fetching the catalogue's
// files and the stand-in programs run for real.
#include "ServerStateTest.h"

#include "FSM.h"
#include "KivGameStateButton.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"

#include "BehaviorModel.h"
#include "ClientEnginesFixture.h"
#include "FileNames.h"
#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "JobLayer.h"
#include "JobModel.h"
#include "LogCapture.h"
#include "MetaTypes.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "RuvoApi.h"
#include "RuvoStubControl.h"
#include "ServiceSettings.h"
#include "StateButtonTimings.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WorkerModelTest.h"

#include <VarskBase/VarskStub.h>

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimer>

#include <csignal>
#include <deque>
#include <functional>
#include <vector>

namespace {

using nlohmann::json;

// The catalogue's game whose program is the stand-in game, downloaded by aria2c.
constexpr int kGame = 210;
const QByteArray kEvents = "/sdk/events";

class StateEndToEndTest : public ServerStateTest
{
protected:
    void SetUp() override
    {
        varskStubReset();
        ServerStateTest::SetUp();
        registerMetaTypes();
        // The account service is the role of this test's server.
        ServiceSettings::setValue(QStringLiteral("service/varsk/accountHost"),
                                  QStringLiteral("127.0.0.1:%1").arg(server.httpsPort()));
        engines = std::make_unique<ClientEnginesFixture>();
        ASSERT_TRUE(engines->install(QDir::home().filePath(QStringLiteral("programs")),
                                     QStringLiteral(ZG_FETCHRELAY)));
        // The job makes the client a child subreaper, as the client does before the worker.
        ModelProvider::getModel<JobModel>();
        ASSERT_TRUE(platform::Job::instance().isOpen());
        worker = std::make_unique<ClientWorkerThread>();
        worker->onWorker([] {}); // the managers exist and listen
        // Usage events wait for their configuration.
        bool configured = false;
        ModelProvider::getModel<BehaviorModel>()->requestConfig(
            [&](ModelResult, Behavior::BehaviorConfig::Res) { configured = true; });
        ASSERT_TRUE(waitUntil([&] { return configured; }));
    }

    void TearDown() override
    {
        // A game that still runs (a failed test) is ended.
        for (const QString &program : {standIn(), downloadedProgram()}) {
            const pid_t game = recordedPid(program);
            if (game > 0
                && QFileInfo(QStringLiteral("/proc/%1/exe").arg(game))
                       .symLinkTarget()
                       .startsWith(QDir::homePath()))
                ::kill(game, SIGKILL);
        }
        // No callback of the emulator stand-in may reach the models once they are gone.
        RuvoApi::instance().unload();
        NuboManager::getInstance().setGameDownloading(0, false);
        NuboManager::getInstance().setTimer(
            [](int ms, std::function<void()> then) { QTimer::singleShot(ms, std::move(then)); });
        if (worker)
            worker->stop();
        worker.reset();
        ServerStateTest::TearDown();
        engines.reset();
        varskStubReset();
    }

    // The player signs in through the account SDK, which remembers the account, and the
    // platform takes the SDK's sign-in.
    void signInThroughTheSdk()
    {
        const auto bridge = ModelProvider::getModel<VarskModel>();
        ASSERT_TRUE(waitUntil([&] { return log.contains("Varsk: init finished with code"); }));
        ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org",
            "password": "player-pass-1", "rememberAccount": true, "rememberPassword": true}})"),
                  0);
        QSignalSpy finished(bridge.get(), &VarskModel::sigLoginFinish);
        bridge->clientLogin();
        ASSERT_TRUE(waitUntil([&] { return finished.count() == 1; })) << log.text();
        const auto session = ModelProvider::getModel<UserSessionModel>();
        QSignalSpy signedIn(session.get(),
                            QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin));
        session->loginByVsk({finished.first().at(0).toByteArray().toStdString(), "state"});
        ASSERT_TRUE(waitUntil([&] { return signedIn.count() == 1; }));
        ASSERT_TRUE(session->isLogin());
    }

    // The process id a stand-in program recorded when it started; 0 before.
    static pid_t recordedPid(const QString &program)
    {
        QFile record(program + QStringLiteral(".record"));
        if (!record.open(QIODevice::ReadOnly))
            return 0;
        return pid_t(QJsonDocument::fromJson(record.readLine()).object().value("pid").toInt());
    }

    // The placed copy of the stand-in game, and the game's program as its download wrote it.
    static QString standIn()
    {
        return QDir::home().filePath(QStringLiteral("standin/%1/game").arg(kGame));
    }
    static QString downloadedProgram() { return installFolder() + QStringLiteral("/bin/lantern"); }

    // The steps of a stand-in program that joins the client's channel and ends when the test
    // says, well within the threshold of the server's lifecycle monitor (the fake clock stands
    // still).
    static constexpr char kChannelSession[] = "record\nchannel jf_sample_210\nwait-usr1\nexit 0\n";

    // Plays the game from the button: the server's start-up tips confirmed (for a game that has
    // them), Started once the program answers on the channel, `whileRunning` (with the dialogs
    // answered so far), then the program ended and its short exit's dialog closed, back to Start.
    void playThroughTheButton(KivGameStateWidget &widget, const QString &program,
                              const std::function<void(const ModalAnswers &)> &whileRunning = {},
                              bool startupTips = true)
    {
        // The channel pings the game often, so that its first answer comes soon.
        IpcModel::Timing timing;
        timing.pingIntervalMs = 100;
        timing.checkIntervalMs = 100;
        ModelProvider::getModel<IpcModel>()->setTiming(timing);
        std::deque<ModalAnswers::Answer> expected{ModalAnswers::closeButton()};
        if (startupTips)
            expected.push_front(ModalAnswers::press("confirm"));
        ModalAnswers answers(std::move(expected));
        click(widget);
        ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(widget), fsm::kStarted); })) << log.text();
        if (whileRunning)
            whileRunning(answers);
        const pid_t pid = recordedPid(program);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, SIGUSR1), 0);
        ASSERT_TRUE(waitUntil([&] { return answers.left() == 0; })) << log.text();
        EXPECT_EQ(log.count("short exit detected, show tips dialog"), 1);
        ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(widget), fsm::kStart); })) << log.text();
    }

    // The game's library entry as the client holds it once its page was shown, after the
    // player's library list.
    void fetchEntry(int gameId)
    {
        bool listed = false;
        games()->getInstalledGameListBrief(0, 0, [&](ModelResult, auto) { listed = true; });
        ASSERT_TRUE(waitUntil([&] { return listed; }));
        bool answered = false;
        games()->getGameLibraryAppForce(gameId, 0, [&](ModelResult, AppInfo) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    // Every state the button passes through from now on, by index.
    void recordStates(KivGameStateWidget &widget)
    {
        fsm::FSM *machine = &machineOf(widget);
        QObject::connect(games().get(), &MyGamesModel::sigUpdateFSMState, machine,
                         [this, machine](int gameId) {
                             if (gameId != machine->gameId())
                                 return;
                             for (int index = 0; index < fsm::kStateCount; ++index) {
                                 if (machine->current() == machine->state(index)
                                     && (visited.empty() || visited.back() != index))
                                     visited.push_back(index);
                             }
                         });
    }

    static void click(KivGameStateWidget &widget)
    {
        auto *button = widget.findChild<KivGameStateButton *>();
        ASSERT_NE(button, nullptr);
        button->click();
    }

    // The game's widget after a click in Download has taken it to Start: the catalogue's build
    // downloaded into its chosen folder.
    std::unique_ptr<KivGameStateWidget> downloadThroughTheButton()
    {
        fetchEntry(kGame);
        repository()->setInstallPath(kGame, installFolder());
        auto widget = makeWidget(kGame);
        EXPECT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
        recordStates(*widget);
        click(*widget);
        EXPECT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();
        return widget;
    }

    static QString installFolder()
    {
        return QDir::home().filePath(QStringLiteral("Games/Lantern Reach"));
    }

    // The usage events that reached the sink, once a marker raised after them has arrived.
    std::vector<json> settledEvents()
    {
        ModelProvider::getModel<BehaviorModel>()->reportEvent("marker");
        EXPECT_TRUE(waitUntil([&] {
            const auto requests = server.requestsTo(kEvents);
            return !requests.isEmpty() && requests.last().body.contains("\"marker\"");
        }));
        std::vector<json> events;
        for (const DevServer::Request &request : server.requestsTo(kEvents))
            events.push_back(json::parse(request.body.toStdString(), nullptr, false));
        return events;
    }

    // The session's token and the client's details reach the web API's requests.
    ModelSources sources;
    std::unique_ptr<ClientEnginesFixture> engines;
    std::unique_ptr<ClientWorkerThread> worker;
    std::vector<int> visited;
    LogCapture log;
};

TEST_F(StateEndToEndTest, ACatalogueGameDownloadsFromTheClickToStart)
{
    signIn();
    auto widget = downloadThroughTheButton();
    ASSERT_FALSE(HasFatalFailure());

    // The road: the host lookup, the client-update check, the fetch of the build, the server's
    // download check and the registration limit, then the download itself.
    EXPECT_EQ(log.count("game 210 will trigger download action"), 1);
    for (const QByteArray path :
         {"/app/v1/game_library/app/platform_check", "/app/v1/file_distribution/latest_build",
          "/app/v1/game_library/app/download_check", "/app/v1/game_library/app/reg_limit/status",
          "/app/v1/file_distribution/download_app"})
        EXPECT_FALSE(server.requestsTo(path).isEmpty()) << path.toStdString();
    // The looks: loading, the transfer, the install with its verification, then Start.
    EXPECT_EQ(visited, (std::vector<int>{fsm::kDownloadLoading, fsm::kDownloading,
                                         fsm::kDownloadVerifying, fsm::kStart}));

    // The catalogue's files, fetched by aria2c, and the installed build.
    EXPECT_EQ(QFileInfo(installFolder() + QStringLiteral("/data/world.pak")).size(), 40000);
    EXPECT_EQ(QFileInfo(installFolder() + QStringLiteral("/bin/lantern")).size(),
              QFileInfo(QStringLiteral(ZG_POSTHOOK)).size());
    EXPECT_EQ(repository()->versionCode(kGame), "1.0.0");

    int successes = 0;
    for (const json &event : settledEvents()) {
        if (event.value("event", "") == "install_game_success") {
            ++successes;
            EXPECT_EQ(event["fields"]["related_id"], kGame) << event.dump();
        }
    }
    EXPECT_EQ(successes, 1);
}

TEST_F(StateEndToEndTest, AStartRunsTheGameAndItsShortExitShowsTheDialog)
{
    signInThroughTheSdk();
    fetchEntry(kGame);
    placeStandIn(kGame, kChannelSession);
    auto widget = makeWidget(kGame);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kStart));
    recordStates(*widget);
    server.clear();
    playThroughTheButton(*widget, standIn(), [&](const ModalAnswers &answers) {
        EXPECT_EQ(answers.left(), 1u);
        EXPECT_EQ(answers.shownTexts.value(0), "Lantern Reach saves when you leave a lantern.");

        // The road to the start, in order at the server: the tips, the start-up check (the
        // tips' action report goes beside it), the client-update check, the cross-device check,
        // the last build, the game's ticket. The start-up report follows the game's first answer
        // on the channel, in its own time.
        QList<QByteArray> road;
        for (const DevServer::Request &request : server.requests()) {
            if (request.path == "/app/v1/game_library/app/startup_tips/action"
                || request.path == "/app/v1/game_library/app/startup")
                continue;
            if (request.path.startsWith("/app/v1/game_library/")
                || request.path.startsWith("/app/v1/user/") || request.path == kLastBuildPath
                || request.path == "/b27/sdk/ticket")
                road << request.path;
        }
        EXPECT_EQ(road, (QList<QByteArray>{"/app/v1/game_library/app/startup_tips",
                                           "/app/v1/game_library/app/startup_check",
                                           "/app/v1/game_library/app/platform_check",
                                           "/app/v1/user/online_status", kLastBuildPath,
                                           "/app/v1/game_library/app/ownership",
                                           "/b27/sdk/ticket"}));
        EXPECT_EQ(server.requestsTo("/app/v1/game_library/app/startup_tips/action").size(), 1);
    });
    EXPECT_EQ(visited, (std::vector<int>{fsm::kStarting, fsm::kStarted, fsm::kStart}));
}

// The build a download engine wrote, started as it lies in the install folder: its program
// carries the mode the engine gave it.
TEST_F(StateEndToEndTest, ABuildDownloadedByAria2StartsThroughTheButton)
{
    signInThroughTheSdk();
    // The player starts the game once it is downloaded, by a click of their own.
    repository()->setAutoRunAfterDownload(kGame, false);
    auto widget = downloadThroughTheButton();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(QFileInfo(downloadedProgram()).permissions().testFlag(QFile::ExeOwner))
        << "as aria2c writes every file";
    // The downloaded program, with the steps of a session on the channel.
    QFile steps(downloadedProgram() + QStringLiteral(".script"));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly | QIODevice::Truncate));
    steps.write(kChannelSession);
    steps.close();

    visited.clear();
    playThroughTheButton(*widget, downloadedProgram());
    EXPECT_EQ(visited, (std::vector<int>{fsm::kStarting, fsm::kStarted, fsm::kStart}));
    EXPECT_EQ(log.count("[run] start game id 210 succ"), 1);
}

// The sample library's native game 42: its small package downloads through the button and
// installs, and the next click starts its program, which notes its start beside it.
TEST_F(StateEndToEndTest, TheSampleNativeGameDownloadsInstallsAndStartsThroughTheButton)
{
    constexpr int game = 42;
    signInThroughTheSdk();
    fetchEntry(game);
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Native Harbor"));
    repository()->setInstallPath(game, folder);
    repository()->setAutoRunAfterDownload(game, false);
    auto widget = makeWidget(game);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
    click(*widget);
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();
    EXPECT_EQ(QFileInfo(folder + QStringLiteral("/data/harbor.pak")).size(), 60000);
    EXPECT_EQ(repository()->versionCode(game), "2.1.0");

    click(*widget);
    QFile started(folder + QStringLiteral("/bin/harbor.log"));
    ASSERT_TRUE(waitUntil([&] { return started.size() > 0; })) << log.text();
    ASSERT_TRUE(started.open(QIODevice::ReadOnly));
    const pid_t pid = started.readAll().split(' ').value(1).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(isIn(machineOf(*widget), fsm::kStarting));
    EXPECT_EQ(log.count("[run] start game id 42 succ"), 1);
    EXPECT_EQ(::kill(pid, SIGKILL), 0) << "the game plays on";
}

// The build the downloader program wrote (game 209, with the messaging plug-in and its install
// script), started as it lies in the install folder through the button.
TEST_F(StateEndToEndTest, ABuildDownloadedByTheDownloaderProgramStartsThroughTheButton)
{
    constexpr int fetchrelayGame = 209;
    signInThroughTheSdk();
    repository()->setAutoRunAfterDownload(fetchrelayGame, false);
    server.generateContent(QStringLiteral("game209"));
    // The downloader program reads the distribution service's address from the same store.
    ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                              QStringLiteral("https://127.0.0.1:%1").arg(server.httpsPort()));
    fetchEntry(fetchrelayGame);
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Umlaut Frontier"));
    repository()->setInstallPath(fetchrelayGame, folder);
    auto widget = makeWidget(fetchrelayGame);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
    click(*widget);
    // The install script's child waits to be released once the script has ended.
    const QString script = folder + QStringLiteral("/redist/install");
    qint64 child = 0;
    ASSERT_TRUE(waitUntil([&] {
        QFile record(script + QStringLiteral(".record"));
        if (record.open(QIODevice::ReadOnly))
            for (const QByteArray &line : record.readAll().split('\n')) {
                const QJsonObject entry = QJsonDocument::fromJson(line).object();
                if (entry.value("role").toString() == QLatin1String("child"))
                    child = entry.value("pid").toVariant().toLongLong();
            }
        return child != 0;
    })) << log.text();
    ASSERT_TRUE(waitUntil([&] { return platform::Job::instance().isClaimed(child); }));
    ASSERT_EQ(::kill(pid_t(child), SIGUSR1), 0);
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();

    const QString program = folder + QStringLiteral("/bin/frontier");
    QFile steps(program + QStringLiteral(".script"));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly | QIODevice::Truncate));
    steps.write("record\nchannel jf_sample_209\nwait-usr1\nexit 0\n");
    steps.close();
    playThroughTheButton(*widget, program, {}, false);
    EXPECT_EQ(log.count("[run] start game id 209 succ"), 1);
}

TEST_F(StateEndToEndTest, ANewBuildIsUpdatedAndAHostileUpdateActionIsSkipped)
{
    signIn();
    // The player does not start the game once it is downloaded.
    repository()->setAutoRunAfterDownload(kGame, false);
    auto widget = downloadThroughTheButton();
    ASSERT_FALSE(HasFatalFailure());
    // What the catalogue's update actions name: a file beside the install folder, which the
    // hostile action aims at, and a stale file inside, which the update removes.
    const QString outside = QFileInfo(installFolder()).path() + QStringLiteral("/outside.txt");
    writeFile(outside);
    ASSERT_TRUE(QFileInfo::exists(installFolder() + QStringLiteral("/data/stale.pak")));

    // The server publishes a new build; the button's build check finds it.
    server.command({{"cmd", "webapi.publish"}, {"app_id", kGame}, {"version", "1.1.0"}});
    ModelProvider::getModel<GlobalSignalModel>()->rollState = 1;
    viewModelOf(*widget).updateBuildInfo(true, false);
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kUpdate); })) << log.text();

    visited.clear();
    click(*widget);
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();
    EXPECT_EQ(log.count("update action path ../outside.txt refused"), 1);
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_EQ(log.count("Deleted file:" + (installFolder() + "/data/stale.pak").toStdString()), 1);
    EXPECT_EQ(visited.front(), fsm::kUpdateLoading) << testing::PrintToString(visited);
    EXPECT_NE(std::find(visited.begin(), visited.end(), fsm::kUpdating), visited.end())
        << testing::PrintToString(visited);
    EXPECT_EQ(visited.back(), fsm::kStart);

    // The new build, from the server's difference of the installed one and the new one.
    const QList<DevServer::Request> differences
        = server.requestsTo("/app/v1/file_distribution/main_content_difference");
    ASSERT_EQ(differences.size(), 1);
    EXPECT_TRUE(differences.front().query.contains("origin_version_code=1.0.0"))
        << differences.front().query.toStdString();
    EXPECT_EQ(QFileInfo(installFolder() + QStringLiteral("/data/world.pak")).size(), 42000);
    EXPECT_FALSE(QFileInfo::exists(installFolder() + QStringLiteral("/data/stale.pak")));
    EXPECT_EQ(repository()->versionCode(kGame), "1.1.0") << log.text();
}

TEST_F(StateEndToEndTest, AnEmulatorGameBringsTheEmulatorAndItsPackageThenLaunches)
{
    constexpr int kEmulatorGame = 211;
    fsm::StateButtonTimings::current().nuboSetupDelayMs = 1;
    fsm::StateButtonTimings::current().nuboArchiveRemovalMs = 1;
    fsm::StateButtonTimings::current().nuboProgressTickMs = 1;
    // The emulator bridge's waits for its player end at once.
    NuboManager::getInstance().setTimer(
        [](int, std::function<void()> then) { QTimer::singleShot(0, std::move(then)); });
    // The client's own folder, where the emulator's binding keeps its copy of the library.
    const QString client = QDir::home().filePath(QStringLiteral("client"));
    QDir().mkpath(client);
    RuvoApi::instance().setClientFolder(client);
    // The player's folder for games, where the emulator goes too.
    repository()->setDefaultGamePath(QDir::home().filePath(QStringLiteral("Games")));
    signInThroughTheSdk();
    fetchEntry(kEmulatorGame);
    ASSERT_TRUE(games()->isNuboApp(kEmulatorGame));
    const QString folder = QDir::home().filePath(QStringLiteral("Games/Harbor Tiles"));
    repository()->setInstallPath(kEmulatorGame, folder);
    auto widget = makeWidget(kEmulatorGame);
    ASSERT_TRUE(isIn(machineOf(*widget), fsm::kDownload));
    recordStates(*widget);

    // The emulator's package first, then the game's: the stand-in installs the game's package
    // once it is asked to.
    click(*widget);
    std::unique_ptr<RuvoStubControl> stub;
    ASSERT_TRUE(waitUntil([&] {
        if (!stub) {
            auto opened = std::make_unique<RuvoStubControl>(
                client + "/" + platform::libraryFileName(QStringLiteral("oem-api.dll")));
            if (opened->valid())
                stub = std::move(opened);
        }
        return stub && !stub->callsOf("installApp").empty();
    })) << log.text();
    const json installed = stub->callsOf("installApp");
    ASSERT_EQ(installed.size(), 1u) << installed.dump();
    EXPECT_EQ(installed[0][1], (folder + QStringLiteral("/harbor.apk")).toStdString());
    stub->script({{"events", {{{"kind", "install_finished"}, {"package", "pkg.harbor"}}}}});
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();

    // The served emulator package was checked against its listing, unpacked into the emulator's
    // folder and run; the game's package went into the emulator and its file is gone.
    EXPECT_EQ(server.requestsTo("/content/101/1.0.0/nb.7z").size(), 1);
    EXPECT_EQ(log.count("zip nubo package, code is 0"), 1);
    EXPECT_EQ(log.count("run install nubo success"), 1);
    const QString emulator = repository()->installPath(101);
    EXPECT_EQ(emulator, QDir::home().filePath(QStringLiteral("Games/NuboZorva")));
    EXPECT_TRUE(QFileInfo::exists(emulator + QStringLiteral("/nx_main/")
                                  + platform::libraryFileName(QStringLiteral("ruvo-api.dll"))));
    EXPECT_TRUE(QFileInfo::exists(emulator + QStringLiteral("/uninstall")));
    EXPECT_TRUE(repository()->isNuboInstalled());
    EXPECT_TRUE(waitUntil([&] { return !QFileInfo::exists(emulator + QStringLiteral("/nb.7z")); }));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/harbor.apk")));
    EXPECT_EQ(visited.front(), fsm::kDownloadLoading) << testing::PrintToString(visited);
    EXPECT_EQ(visited.back(), fsm::kStart);

    // A click launches the game's package in the emulator; its launch brings Started, its close
    // Start again.
    visited.clear();
    click(*widget);
    ASSERT_TRUE(waitUntil([&] { return !stub->callsOf("launchApp").empty(); })) << log.text();
    EXPECT_EQ(stub->callsOf("launchApp")[0][1], "pkg.harbor");
    stub->script({{"events", {{{"kind", "app_launch"}, {"package", "pkg.harbor"}}}}});
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStarted); })) << log.text();
    stub->script({{"events", {{{"kind", "app_close"}, {"package", "pkg.harbor"}}}}});
    ASSERT_TRUE(waitUntil([&] { return isIn(machineOf(*widget), fsm::kStart); })) << log.text();
    EXPECT_EQ(visited, (std::vector<int>{fsm::kStarting, fsm::kStarted, fsm::kStart}));
}

} // namespace
