// The T8 page as a new player meets it: edition 1 shows Download; a click runs the platform
// check, the graphics list (fetched from the server) and the folder question, and the real
// pipeline on a worker thread downloads and installs the local server's K204 content; the strip
// shows percent and speed; the button reaches Start, the pipeline asks for the start, the account
// SDK signs in, the title client (the stand-in as "tarnfell.exe") runs and the button shows
// Started; closing the client returns to Start. Later the server publishes a newer patch: a start
// runs the patch only, and the title client starts once the patch is done and the pipeline idle.
// The game manager's answers to the platform and other-device checks are the test's; the home
// lies on a solid-state disk, so no disk question comes.
#include "T8StateTest.h"

#include "T8GameStateButton.h"
#include "T8GameStateWidget.h"
#include "T8GameWidget.h"
#include "progress/T8Progress.h"
#include "progress/T8ProgressInfo.h"

#include "DevServer.h"
#include "InstallPathQuestion.h"
#include "Installed.h"
#include "K204Manager.h"
#include "K204Model.h"
#include "LauncherAppHost.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "LogCapture.h"
#include "ModalAnswers.h"
#include "ModelProvider.h"
#include "ModelSources.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "SaveShot.h"
#include "ServiceSettings.h"
#include "WindowBus.h"

#include <QDir>
#include <QJsonObject>
#include <QPushButton>
#include <QLabel>
#include <QSignalSpy>
#include <QThread>

#include <VarskBase/VarskStub.h>

#include <spdlog/details/os.h>

#include <algorithm>
#include <atomic>
#include <csignal>

namespace {

constexpr int kEdition = 1;
constexpr int kGame = 46;

// The client's worker thread and main window on the bus, as the application installs them.
class RoadAppHost : public LauncherAppHost
{
public:
    HWND mainWindow() override { return main; }
    QThread *workerThread() override { return &worker; }

    HWND main = 0;
    QThread worker;
};

class T8RoadTest : public T8StateTest
{
public:
    static void SetUpTestSuite() { setUpSuite({"webapi", "web", "k204"}); }

protected:
    void SetUp() override
    {
        T8StateTest::SetUp();
        ServiceSettings::setValue("service/k204/updateBaseUrl", server->httpsUrl("/k204"));
        ServiceSettings::setValue("service/k204/packageBaseUrl",
                                  server->httpsUrl("/k204/packages"));
        ServiceSettings::setValue("service/k204/reportEndpoint", server->httpsUrl("/k204/report"));
        const QJsonObject generated
            = server->command({{"cmd", "k204.generate"},
                               {"cache", QStringLiteral(ZG_K204_CACHE)},
                               {"program", QStringLiteral(ZG_POSTHOOK_PATH)}});
        ASSERT_TRUE(generated.value("ok").toBool());
        content = generated.value("folder").toString();
        platform::WindowSpec spec;
        spec.className = QStringLiteral("main");
        spec.title = QStringLiteral("main");
        host->main = platform::WindowBus::createWindow(spec);
        host->worker.start();
        Installed<LauncherAppHost>::set(host);
        // The folder question of a first download, as the application installs it.
        MyGamesModel::setInstallPathQuestion(&askInstallPath);
        // The edition's worker-thread object, which turns the page's start requests into
        // pipeline starts, as the worker thread's entry makes it.
        titleWorker = new K204PTRManager;
        titleWorker->moveToThread(&host->worker);
        QMetaObject::invokeMethod(
            titleWorker, [worker = titleWorker] { worker->connectSignals(); },
            Qt::BlockingQueuedConnection);
    }
    void TearDown() override
    {
        if (LauncherMgr *mgr = manager) {
            QThread *const gui = QThread::currentThread();
            QMetaObject::invokeMethod(
                mgr, [mgr, gui] {
                    mgr->enter(0);
                    mgr->moveToThread(gui);
                },
                Qt::BlockingQueuedConnection);
        }
        QMetaObject::invokeMethod(
            titleWorker, [worker = titleWorker] { delete worker; }, Qt::BlockingQueuedConnection);
        // A title client that a failed case left running ends with it.
        LauncherConfig *config = LauncherConfig::instanceOf(kEdition);
        config->stopGameProcess();
        if (!config->getGameExePath().isEmpty())
            Util::killProcessesOfExecutable(config->getGameExePath(), 1000, 0, true, true);
        page.reset();
        Installed<LauncherAppHost>::set(nullptr);
        MyGamesModel::setInstallPathQuestion({});
        host->worker.quit();
        host->worker.wait();
        platform::WindowBus::destroyWindow(host->main);
        T8StateTest::TearDown();
        varskStubReset();
    }

    QString content; // the generated title's packages
    std::shared_ptr<RoadAppHost> host = std::make_shared<RoadAppHost>();
    std::unique_ptr<T8GameWidget> page;
    LauncherMgr *manager = nullptr;
    K204Manager *titleWorker = nullptr;
};

} // namespace

TEST_F(T8RoadTest, ANewPlayerDownloadsThePtrEditionAndStartsIt)
{
    ModelSources sources;
    signIn();
    ASSERT_TRUE(fetchGame(kGame));
    repository()->setGameNoCPUWarning(kGame);
    // The account SDK signs the player in for the game's start.
    ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org",
        "password": "player-pass-1", "rememberAccount": true, "rememberPassword": true}})"),
              0);
    const auto title = K204Model::modelForEdition(kEdition);
    // The game manager's answers.
    QObject context;
    QObject::connect(games().get(), &MyGamesModel::sigCheckPlatformUpdate, &context,
                     [](int gameId) {
                         QMetaObject::invokeMethod(games().get(), [gameId] {
                             emit games()->sigRemindUpdatePlatform(gameId, false);
                         }, Qt::QueuedConnection);
                     });
    QObject::connect(title.get(), &K204Model::sigGPUConfig, &context,
                     [title](int) { title->requestGpuConfig(); });
    QObject::connect(games().get(), &MyGamesModel::sigCheckCrossDeviceLogin, &context,
                     [](int gameId) {
                         QMetaObject::invokeMethod(games().get(), [gameId] {
                             emit games()->sigCheckCrossDeviceLoginAck(gameId);
                         }, Qt::QueuedConnection);
                     });
    QSignalSpy buttons(title.get(), &K204Model::sigButtonState);

    page = std::make_unique<T8GameWidget>(kEdition, kGame, main);
    page->setGeometry(0, 0, DialogTest::kWidth, DialogTest::kHeight - 80);
    page->show();
    manager = LauncherMgr::instanceOf(kEdition);
    ASSERT_TRUE(until([&] { return manager->thread() == &host->worker; }));
    T8GameStateWidget *state = page->stateWidget();
    page->whenShow();
    ASSERT_TRUE(until([&] { return !buttons.isEmpty(); })) << "the pipeline's first answer";
    EXPECT_EQ(buttons.first().first().toInt(), 0);
    EXPECT_EQ(state->state(), T8GameStateWidgetViewModel::GameStateDownload);

    // The first package set's large archive (of either version) waits at the CDN, so that the
    // strip can be read and the download paused and continued on the way.
    for (const QString &name : QDir(content).entryList({"vorm_*_1.7z"}, QDir::Files))
        server->command({{"cmd", "cdn.fault"},
                         {"object", "k204/" + name},
                         {"hold", "package"},
                         {"times", -1}});
    {
        ModalAnswers answers({ModalAnswers::press("install")});
        state->button()->click();
        ASSERT_TRUE(until([&] { return answers.left() == 0; })) << "the folder question";
    }
    EXPECT_FALSE(repository()->installPath(kGame).isEmpty());
    ASSERT_TRUE(server->waitHeld("package")) << "the download reached the held package";
    T8ProgressInfo *strip = page->progress()->info();
    ASSERT_TRUE(until([&] {
        return strip->percentLabel()->text().endsWith(QLatin1Char('%'))
               && !strip->speedLabel()->text().isEmpty() && strip->pauseButton()->isVisible();
    })) << "the strip shows percent, speed and time left";
    // The strip's texts are checked against what lies under them in the window.
    const QImage downloading
        = main->grab(QRect(page->mapTo(main, QPoint()), page->size())).toImage();
    EXPECT_TRUE(saveShot(page.get(), downloading, QStringLiteral("road-downloading")));
    // Pause, and once the pipeline has stopped, continue.
    QSignalSpy toggles(title.get(), &K204Model::sigPauseOrContinueDownload);
    QSignalSpy entered(title.get(), &K204Model::sigStateEnter);
    strip->pauseButton()->click();
    ASSERT_EQ(toggles.count(), 1);
    EXPECT_EQ(toggles.at(0).first().toBool(), true) << "paused";
    const auto enteredState = [&](int id) {
        for (const QList<QVariant> &entry : entered)
            if (entry.first().toInt() == id)
                return true;
        return false;
    };
    ASSERT_TRUE(until([&] { return enteredState(0); })) << "the download stops";
    entered.clear();
    advanceSeconds(3);
    strip->pauseButton()->click();
    ASSERT_EQ(toggles.count(), 2);
    EXPECT_EQ(toggles.at(1).first().toBool(), false) << "continued";
    ASSERT_TRUE(server->waitHeld("package", 2)) << "the download goes on";
    server->release("package");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state->state() == T8GameStateWidgetViewModel::GameStateStart; }, 180000))
        << "downloaded and installed";
    EXPECT_TRUE(LauncherConfig::instanceOf(kEdition)->isInstalled());

    // Installed and signed in, the pipeline asks for the start itself.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state->state() == T8GameStateWidgetViewModel::GameStateStarted; }, 30000))
        << "the title client runs";
    EXPECT_TRUE(shot(page.get(), QStringLiteral("road-started")));

    // The player closes the title client: the button offers the start again.
    const QString client = LauncherConfig::instanceOf(kEdition)->getGameExePath();
    const QList<quint32> pids = Util::getPidsOfExecutable(client, true);
    ASSERT_EQ(pids.size(), 1) << client.toStdString();
    ::kill(pid_t(pids.first()), SIGTERM);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state->state() == T8GameStateWidgetViewModel::GameStateStart; }, 30000))
        << "the start is offered again";

    // Later the server publishes a newer patch. A start runs the patch only and shows the
    // checking text; once the patch is done the pipeline is made idle on the manager's thread
    // before the title client starts.
    ASSERT_TRUE(until([&] { return manager->isIdle(); }));
    server->command({{"cmd", "k204.set"}, {"version", 1}});
    ASSERT_EQ(varskStubScript(R"({"credentials": {"account": "player@example.org",
        "password": "player-pass-1", "rememberAccount": true, "rememberPassword": true}})"),
              0);
    LogCapture log;
    QSignalSpy texts(title.get(), &K204Model::sigProgressDescUpdate);
    QSignalSpy patchInits(title.get(), &K204Model::sigPatchInit);
    std::atomic<int> patchOnlyAsked{0};
    std::atomic<bool> patchOnlyWhenAsked{false};
    QObject patchWatch; // goes before what it writes to
    QObject::connect(
        title.get(), &K204Model::sigGamePatchOnly, &patchWatch,
        [&, t = title.get()] {
            patchOnlyWhenAsked = t->patchOnly.load();
            ++patchOnlyAsked;
        },
        Qt::DirectConnection);
    state->button()->click();
    ASSERT_TRUE(until([&] { return patchOnlyAsked.load() > 0; })) << log.text();
    EXPECT_EQ(patchOnlyAsked.load(), 1);
    EXPECT_TRUE(patchOnlyWhenAsked) << "the edition is in patch-only mode before the request";
    const QString checking = QStringLiteral("正在检测更新，请稍等...");
    const auto checkingTexts = [&] {
        return int(std::count_if(texts.begin(), texts.end(), [&](const QList<QVariant> &text) {
            return text.first().toString() == checking;
        }));
    };
    // The pipeline's patch start shows the same text: the page's own comes on top of it.
    ASSERT_TRUE(until([&] { return checkingTexts() > patchInits.count(); })) << "the checking text";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return state->state() == T8GameStateWidgetViewModel::GameStateStarted; }, 60000))
        << "the title client runs after the patch\n"
        << log.text();
    EXPECT_FALSE(title->patchOnly.load());

    // The order of the start after the patch: the page's start, the manager idle on its own
    // thread (entered now, or already idle), then the title client.
    std::size_t managerThread = 0;
    QMetaObject::invokeMethod(
        manager, [&] { managerThread = spdlog::details::os::thread_id(); },
        Qt::BlockingQueuedConnection);
    const std::vector<LogCapture::Line> lines = log.lines();
    const auto at = [&](const std::string &text, std::size_t from) {
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].text == text)
                return i;
        return lines.size();
    };
    const std::size_t willStart = at("[t8] will start game 46", 0);
    ASSERT_LT(willStart, lines.size()) << log.text();
    std::size_t idle = lines.size();
    for (std::size_t i = willStart; i < lines.size() && idle == lines.size(); ++i)
        if ((lines[i].text == "[State] enter state idle"
             || lines[i].text == "[State] state enter again, state:state idle")
            && lines[i].thread == managerThread)
            idle = i;
    const std::size_t started = at("[t8] startGame 46", willStart);
    EXPECT_LT(idle, started) << log.text();
    EXPECT_LT(started, lines.size()) << log.text();
    EXPECT_EQ(log.count("[t8] will start game"), 1);

    // A second patch end with no start waiting only leaves patch-only mode.
    const int finished = log.count("[t8] finish patch 46");
    const QList<quint32> running = Util::getPidsOfExecutable(client, true);
    title->patchOnly = true;
    emit title->sigGamePatchOnlyFinish();
    EXPECT_FALSE(title->patchOnly.load());
    EXPECT_EQ(log.count("[t8] finish patch 46"), finished + 1);
    EXPECT_EQ(log.count("[t8] will start game"), 1) << "no second start";
    EXPECT_EQ(log.count("[t8] startGame 46"), 1);
    EXPECT_EQ(Util::getPidsOfExecutable(client, true), running);
    EXPECT_EQ(state->state(), T8GameStateWidgetViewModel::GameStateStarted);
}
