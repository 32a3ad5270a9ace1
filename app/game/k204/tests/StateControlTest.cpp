// The control states: the dots of the progress lines, the install judgement on the served title,
// the road from the title's button to the download, and the extended download's watch over the
// title process.
#include "ChildStarter.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "PipelineFixture.h"
#include "utils/HttpsFetch.h"
#include "state/StateBase.h"
#include "state/StateJudgeInstall.h"

#include <QFileInfo>
#include <QUrl>

#include <QTest>

#include <gtest/gtest.h>

TEST(StateBaseTest, TheDotsStepOncePerPeriodHoweverFastTheTick)
{
    StateBase state(LauncherMgr::instanceOf(0));
    const qint64 period = pipelinePeriodMs(PipelinePeriod::Dots);
    QStringList seen;
    qint64 now = 1000000;
    for (int step = 0; step < 5; ++step) {
        state.advanceDots(now);
        seen << state.dotsText();
        for (int tick = 0; tick < 7; ++tick) {
            now += period / 7;
            state.advanceDots(now); // within the period: no step
        }
        EXPECT_EQ(state.dotsText(), seen.last());
        now += period;
    }
    EXPECT_EQ(seen, (QStringList{".", "..", "...", "", "."}));
}

namespace {

class JudgeInstallTest : public PipelineFixture
{
protected:
    void install(bool installed, bool marker)
    {
        const QString folder = downloads.path() + QStringLiteral("/game");
        edition->setInstallPath(folder);
        edition->setInstalled(installed);
        const QString exe = folder + QStringLiteral("/Client/Binaries/Win64/tarnfell.exe");
        QDir().mkpath(QFileInfo(exe).path());
        QFile(exe).open(QIODevice::WriteOnly);
        const QString done = folder + QStringLiteral("/Client/Documents/Patch/Misc/extend_dl_done");
        QDir().mkpath(QFileInfo(done).path());
        if (marker)
            QFile(done).open(QIODevice::WriteOnly);
        else
            QFile::remove(done);
    }
};

} // namespace

TEST_F(JudgeInstallTest, TheJudgementOfEachInstallStage)
{
    const qint64 first = edition->getFirstPackageSize();
    ASSERT_GT(first, 0);
    const struct
    {
        const char *name;
        bool installed;
        bool marker;
        bool fullPack;
        qint64 received; // -1: no record
        int result;
        bool failFilesChecked;
    } cases[] = {
        {"installed, extend done", true, true, false, -1, 0, false},
        {"installed, full pack", true, false, true, -1, 0, false},
        {"installed, extend to do", true, false, false, -1, 4, false},
        {"fresh", false, false, false, -1, 1, false},
        {"first package received", false, false, false, first, 3, true},
        {"part received", false, false, false, first - 1, 2, true},
        {"full pack, nothing received", false, false, true, -1, 3, true},
    };
    StateJudgeInstall state(LauncherMgr::instanceOf(0));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        install(c.installed, c.marker);
        edition->settings().setValue(EditionSettings::Config, QStringLiteral("full_pack"),
                                     c.fullPack ? 1 : 0);
        if (c.received < 0)
            edition->settings().remove(EditionSettings::Download, QStringLiteral("main/receive_size"));
        else
            setRecord(QStringLiteral("main/receive_size"), c.received);
        LogCapture log;
        EXPECT_EQ(state.judge(), c.result);
        EXPECT_EQ(log.contains("[state_judgeInstall] check fail files"), c.failFilesChecked);
    }
}

namespace {

using ServedManagerTest = ManagerFixtureOn<PipelineFixture>;

} // namespace

TEST_F(ServedManagerTest, TheTitlesButtonLeadsToTheDownloadWhenAnInstallFolderIsChosen)
{
    fastPeriods.reset(); // the list's fetch has its designed time
    LauncherMgr *mgr = manager(0);
    const auto model = K204Model::modelForEdition(0);
    const QStringList road{"enter(1)", "enter(2)", "enter(3)"};
    const QStringList states{QStringLiteral("enter"), QStringLiteral("button"),
                             QStringLiteral("failCode")};

    // No install folder chosen: the button goes back to its first state.
    emit model->sigGameButtonAction();
    syncUntil(mgr, [&] { return only(states).size() >= 5; });
    EXPECT_EQ(only(states), road + QStringList({"button(0)", "enter(0)"}));
    EXPECT_EQ(mgr->currentStateId(), 0);

    events.clear();
    const QString folder = downloads.path() + QStringLiteral("/chosen");
    host->installPaths[28] = folder;
    emit model->sigGameButtonAction();
    syncUntil(mgr, [&] { return only(states).size() >= 5; });
    EXPECT_EQ(only(states), road + QStringList({"enter(4)", "button(3)"}));
    EXPECT_EQ(mgr->currentStateId(), 4);
    EXPECT_EQ(mgr->downloadAction, 3);
    EXPECT_EQ(edition->getInstallPath(), folder);
    EXPECT_EQ(edition->getDownloadPath(), folder);
    EXPECT_EQ(host->calls(), QStringList{"installGameStart(28)"});
}

TEST_F(ServedManagerTest, CancelInIdleWithNothingInstalledDeletesTheDownloadAtOnce)
{
    LauncherMgr *mgr = manager(0);
    const auto model = K204Model::modelForEdition(0);
    const QString package = packagePath(0, false);
    QFile(package).open(QIODevice::WriteOnly);
    setRecord(QStringLiteral("main/receive_size"), 1);

    onWorker(mgr, [mgr] { mgr->enter(StateId::Idle); }); // idle before, as before any enter
    sync(mgr);
    events.clear();
    emit model->sigCancelDownload(false);
    sync(mgr);
    EXPECT_EQ(only({QStringLiteral("enter"), QStringLiteral("cancelAck")}),
              QStringList{"cancelAck"});
    EXPECT_EQ(mgr->currentStateId(), StateId::Idle);
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(record(QStringLiteral("main/receive_size")).isValid());
    EXPECT_EQ(host->calls(), QStringList{"clearInstallPath(28)"});
    EXPECT_EQ(mgr->downloadAction, 10);
}

// The list's fetch held by the server: a request that arrives meanwhile moves the pipeline at
// once, and the list that comes after it moves nothing (no self-update, no failure 2).
TEST_F(ServedManagerTest, ARequestDuringTheListFetchWinsAndTheLateListMovesNothing)
{
    fastPeriods.reset(); // the fetch has its designed time: the hold ends before it
    LauncherMgr *mgr = manager(0);
    const auto model = K204Model::modelForEdition(0);
    const QByteArray listPath = QUrl(edition->launcherListUrl()).path().toUtf8();
    DevServer::Reply list;
    list.body = HttpsFetch::get(edition->launcherListUrl()).body;
    ASSERT_FALSE(list.body.isEmpty());
    const struct
    {
        const char *name;
        std::function<void()> request;
        int state; // the state the request leads to
    } cases[] = {
        {"cancel", [&] { emit model->sigCancelDownload(false); }, StateId::Idle},
        {"sign-out", [&] { emit model->sigLogoutCancelDownload(); }, StateId::Idle},
        {"pause", [&] { emit model->sigPauseOrContinueDownload(true); }, StateId::DLPrepare},
        {"idle request of the page", [&] { model->initPureData(); }, StateId::Idle},
    };
    int round = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        list.hold = QStringLiteral("list-%1").arg(++round);
        server.script("GET", listPath, list);
        events.clear();
        emit model->sigGameButtonAction();
        ASSERT_TRUE(server.waitHeld(list.hold));
        sync(mgr);
        EXPECT_EQ(mgr->currentStateId(), StateId::Init);

        c.request();
        sync(mgr);
        EXPECT_EQ(mgr->currentStateId(), c.state);
        if (c.state != StateId::Idle) {
            emit model->sigCancelDownload(false); // no preparation runs on
            sync(mgr);
        }
        server.release(list.hold);
        ASSERT_TRUE(syncUntil(mgr, [&] {
            const QList<DevServer::Request> asked = server.requestsTo(listPath);
            return !asked.isEmpty() && asked.last().replyStatus == 200;
        }));
        sync(mgr);
        const QStringList moves = only({QStringLiteral("enter"), QStringLiteral("failCode")});
        EXPECT_FALSE(moves.contains("enter(2)")) << moves.join(' ').toStdString();
        EXPECT_FALSE(moves.contains("failCode(2)")) << moves.join(' ').toStdString();
        EXPECT_EQ(mgr->currentStateId(), StateId::Idle);
    }
}

namespace {

class ExtendDownloadTest : public ManagerFixture
{
protected:
    std::shared_ptr<platform::StartedChild> startTitle(const QStringList &arguments)
    {
        platform::StartRequest request;
        request.program = BusPeer::program();
        request.arguments = arguments;
        int error = 0;
        std::shared_ptr<platform::StartedChild> child
            = platform::ChildStarter::instance()->start(request, &error);
        EXPECT_TRUE(child) << error;
        return child;
    }
};

} // namespace

TEST_F(ExtendDownloadTest, AnyEndOfTheRecordedTitleIsAnAbnormalExitToldOnce)
{
    const ScopedPipelinePeriodScale fast(0.001);
    LauncherMgr *mgr = manager(3);
    LauncherConfig *config = LauncherConfig::instanceOf(3);
    // The title is already running: the state starts no second one and watches it.
    const auto title = startTitle({QStringLiteral("--no-serve")}); // ends at once, with 0
    config->setGameProcess(title);
    LogCapture log;
    onWorker(mgr, [mgr] { mgr->enter(11); });
    sync(mgr);
    EXPECT_EQ(config->getGameProcess(), title);
    EXPECT_FALSE(log.contains("run extendDownload game"));

    ASSERT_TRUE(syncUntil(mgr, [&] { return events.contains("failCode(4)"); }));
    EXPECT_EQ(only({QStringLiteral("enter"), QStringLiteral("failCode")}),
              (QStringList{"enter(11)", "enter(0)", "failCode(4)"}));
    EXPECT_EQ(host->calls(), QStringList{"exitExceptionOnDownload"});
    EXPECT_EQ(mgr->currentStateId(), 0);
}

TEST_F(ExtendDownloadTest, ASignOutAfterAPauseEndsTheDownloadAction)
{
    LauncherMgr *mgr = manager(3);
    LauncherConfig *config = LauncherConfig::instanceOf(3);
    config->setGameProcess(startTitle({QStringLiteral("--serve")})); // runs until ended
    onWorker(mgr, [mgr] {
        mgr->enter(StateId::ExtendDownload);
        mgr->onPauseOrContinueDownload(true);
    });
    EXPECT_TRUE(mgr->isDownloadingOrVerifying()) << "paused";
    emit K204Model::modelForEdition(3)->sigLogoutCancelDownload();
    sync(mgr);
    EXPECT_EQ(mgr->currentStateId(), StateId::Idle);
    EXPECT_FALSE(config->getGameProcess());
    EXPECT_EQ(mgr->downloadAction, 10);
    EXPECT_FALSE(mgr->isDownloadingOrVerifying());
}

TEST_F(ExtendDownloadTest, ATitleThatCannotStartEndsTheStateInsteadOfWaitingForever)
{
    LauncherMgr *mgr = manager(3);
    LauncherConfig::instanceOf(3)->stopGameProcess(); // none recorded: the state starts one
    LauncherConfig::instanceOf(3)->setInstallPath(path(QStringLiteral("two")));
    LogCapture log;
    onWorker(mgr, [mgr] { mgr->enter(11); });
    ASSERT_TRUE(syncUntil(mgr, [&] { return events.contains("failCode(4)"); }));
    EXPECT_TRUE(log.contains("[ExtendDownload] run extendDownload game:\"" + path("two").toStdString()
                             + "/Client/Binaries/Win64/tarnfell.exe\" -NOSPLASH -UNATTENDED "
                               "-LauncherRenderOffScreen -PatchMode=1 -launcherWinId="))
        << log.text();
    EXPECT_EQ(mgr->currentStateId(), 0);
}

namespace {

class StartGameTest : public ManagerFixture
{};

} // namespace

TEST_F(StartGameTest, TheGameStartsOnlyWhenAGameProgramIsThere)
{
    LauncherMgr *mgr = manager(2);
    LauncherConfig::instanceOf(2)->setInstallPath(path(QStringLiteral("oct")));
    onWorker(mgr, [mgr] { mgr->enter(9); });
    sync(mgr);
    EXPECT_EQ(only({QStringLiteral("enter"), QStringLiteral("failMsg")}),
              (QStringList{"enter(9)", "enter(0)",
                           QStringLiteral("failMsg(19,patch程序不存在\n请重新安装游戏！)")}));
    EXPECT_TRUE(host->calls().isEmpty()) << "no worker started";

    writeFile(QStringLiteral("oct/Client/Binaries/Win64/Client.exe"), "x");
    host->startedPid = 4242;
    onWorker(mgr, [mgr] { mgr->enter(9); });
    ASSERT_TRUE(syncUntil(mgr, [&] { return host->calls().size() == 2; }));
    EXPECT_EQ(host->calls(), (QStringList{"startGame(62)", "monitor(62,2)"}));
}
