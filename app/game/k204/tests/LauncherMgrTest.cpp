// The edition manager: which processes count as the edition's title; the pipeline's transitions,
// pause, continue, cancel and failure answers driven through the edition's model.
#include "LauncherMgr.h"
#include "ChildStarter.h"
#include "LauncherConfig.h"
#include "LogCapture.h"
#include "ManagerFixture.h"
#include "PeerCopies.h"
#include "ProcessUtil.h"
#include "SandboxHome.h"
#include "state/StateBase.h"
#include "utils/PipelineTiming.h"
#include "VarskHelvo/VarskHelvoStub.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Gives a test real processes whose executable paths it chooses, so isTitleProcess() can be asked
// about live pids and not invented numbers.
class LauncherMgrTest : public SandboxHomeTest
{
protected:
    // Starts a copy of the bus peer at `relative` in the sandbox; its pid.
    quint32 startCopy(const QString &relative) { return m_copies.start(path(relative)); }

    // Kept in the fixture because startCopy() returns just the pid: the object that started the
    // process has to outlast that call and span the whole test body.
    PeerCopies m_copies;
};

} // namespace

// One pid is judged three ways: before its edition has an install folder, after the folder is set,
// and by another edition. The answer therefore depends on the edition's configuration as well as
// on the process.
TEST_F(LauncherMgrTest, OnlyTheEditionsTitleClientsAreItsTitle)
{
    LauncherMgr *manager = LauncherMgr::instanceOf(1);
    // Started before the install path is set. The same pid has to turn from false to true, which
    // shows that the folder makes the difference and not the moment of the start.
    const quint32 game = startCopy(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe"));
    EXPECT_FALSE(manager->isTitleProcess(game)) << "no install folder yet";

    LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("ptr")));
    // The false rows each miss a condition: the copy under main/ has the right file name in the
    // wrong folder, x.exe sits in the right folder under the wrong name, and the last two are the
    // test's own pid and pid 0.
    const struct
    {
        const char *name;
        quint32 pid;
        bool title;
    } cases[] = {
        {"game client", game, true},
        {"client", startCopy(QStringLiteral("ptr/Client/Binaries/Win64/Client.exe")), true},
        {"game client of another folder",
         startCopy(QStringLiteral("main/Client/Binaries/Win64/tarnfell.exe")), false},
        {"other program in the folder",
         startCopy(QStringLiteral("ptr/Client/Binaries/Win64/x.exe")), false},
        {"this process", quint32(QCoreApplication::applicationPid()), false},
        {"no process", 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(manager->isTitleProcess(c.pid), c.title);
    }
    EXPECT_FALSE(LauncherMgr::instanceOf(2)->isTitleProcess(game)) << "another edition's title";
}

// ---- the pipeline manager on its worker thread ------------------------------------------------

namespace {

// Tests here act from the test's thread while the manager lives on a worker thread. Direct calls
// therefore go through onWorker(), and expectations are read after sync() or syncUntil().
class PipelineManagerTest : public ManagerFixture
{
protected:
    // The entered states start their workers, but no tick hands the workers' outcomes to the
    // pipeline while a test runs: what it shows is the manager's own answer.
    LauncherMgr *manager(int edition)
    {
        LauncherMgr *mgr = ManagerFixture::manager(edition);
        bool slow = false;
        // A tick timer with the stretched interval must exist before a test goes on, otherwise a
        // tick at normal speed could pass a worker's outcome to the pipeline. The timers are
        // looked up on the manager's own thread, and the local flag can be captured by reference
        // because it is read just after onWorker() returns.
        EXPECT_TRUE(syncUntil(mgr, [&] {
            onWorker(mgr, [&] {
                const QList<QTimer *> timers = mgr->findChildren<QTimer *>();
                slow = std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) {
                    return timer->interval() == pipelinePeriodMs(PipelinePeriod::Tick);
                });
            });
            return slow;
        }));
        // Recorded even when the expectation above failed, so TearDown() still idles this manager.
        used.push_back(mgr);
        return mgr;
    }

    // The states' workers stop, and the acceleration library lets go of the download worker,
    // before the process ends.
    void TearDown() override
    {
        // Idling comes first, while the fixture and the stub are still in place. Resetting the
        // stub before it would pull the library away from a download state that may still be
        // current.
        for (LauncherMgr *mgr : used)
            onWorker(mgr, [mgr] { mgr->enter(StateId::Idle); });
        VarskHelvo::stubReset();
        ManagerFixture::TearDown();
    }

    // As a member it takes effect before the test body asks for a manager, and it lasts past
    // TearDown(), since the fixture is destroyed after that. manager() compares timer intervals
    // with the scaled period, so the scale must be in force whenever it is called.
    const ScopedPipelinePeriodScale slowTicks{1000};
    std::vector<LauncherMgr *> used;

    // Enters `id` on the manager's thread and forgets what that said.
    void startIn(LauncherMgr *mgr, int id)
    {
        // The order matters: sync() lets the events of this enter arrive before they are cleared.
        // Cleared earlier, a late "enter(8)" could turn up among the events that the test itself
        // expects.
        onWorker(mgr, [mgr, id] { mgr->enter(id); });
        sync(mgr);
        events.clear();
    }

    // A title process recorded for the edition: the extend download then starts none.
    std::shared_ptr<platform::StartedChild> recordTitleProcess(int edition)
    {
        platform::StartRequest request;
        request.program = BusPeer::program();
        request.arguments = QStringList{QStringLiteral("--serve")};
        int error = 0;
        std::shared_ptr<platform::StartedChild> child
            = platform::ChildStarter::instance()->start(request, &error);
        // An EXPECT and not an ASSERT, because googletest's fatal assertions can't be used in a
        // function that returns a value. After a failed start the null child is still recorded and
        // returned.
        EXPECT_TRUE(child) << error;
        // From here on the edition has a title process until stopGameProcess() is called, so a
        // test that calls this helper ends with that call or makes it after the row concerned.
        LauncherConfig::instanceOf(edition)->setGameProcess(child);
        return child;
    }

    // Names are given without arguments, while recorded events carry them, as in "enter(8)". An
    // event kind that is missing here, such as "leave" or "arrowHide", drops out of
    // only(kStateEvents), so tests that need one compare another list.
    const QStringList kStateEvents{QStringLiteral("enter"), QStringLiteral("failCode"),
                                   QStringLiteral("failMsg"), QStringLiteral("cancelAck"),
                                   QStringLiteral("repairFromCrash"), QStringLiteral("button")};
};

} // namespace

// Each row enters a state, raises the failure signal with a code and the cancel flag, and compares
// the first state events. The same code can end differently by flag and state: code 0 goes to 0 on
// cancel, from 8 to 11 on retry, and from 11 to 8 when the extension marker exists.
TEST_F(PipelineManagerTest, TheErrorHandlerAnswersEachFailureCode)
{
    // A real window stands in for the title's, so that a command sent by the manager can be read
    // back with nextText().
    TitleWindow title;
    ASSERT_NE(title.handle, HWND(0));
    const struct
    {
        int code;
        bool cancel;
        int from;
        // A non-empty list is compared as a prefix, so later events are allowed. An empty list
        // means that no state event may occur at all.
        QStringList expected; // the first state events
        const char *command;  // the game command sent, if any
        bool extendDone = false; // the title's marker of a finished extended download is there
    } cases[] = {
        {0, true, 8, {"enter(0)"}, nullptr},
        {0, false, 8, {"enter(11)"}, nullptr},
        {0, false, 11, {"enter(8)"}, nullptr, true},
        {1, true, 8, {"enter(1)", "failCode(2)", "enter(0)"}, nullptr},
        {2, false, 8, {"enter(1)", "failCode(2)", "enter(0)"}, nullptr},
        {3, true, 5, {"enter(0)", "cancelAck"}, nullptr},
        {3, false, 5, {"enter(4)"}, nullptr},
        {4, true, 8, {"repairFromCrash"}, nullptr},
        {4, false, 8, {"repairFromCrash"}, nullptr},
        {6, false, 5, {"enter(0)"}, nullptr},
        {9, true, 11, {"enter(1)", "failCode(2)", "enter(0)"}, nullptr},
        {8, true, 8, {"enter(0)"}, nullptr},
        {8, false, 8, {}, "send_message_to_game;4"},
        {11, true, 8, {"enter(0)"}, nullptr},
        {11, false, 8, {}, "send_message_to_game;4"},
        {10, true, 8, {"enter(1)", "failCode(2)", "enter(0)"}, nullptr},
        {10, false, 8, {}, nullptr},
        {12, true, 5, {}, nullptr},
        {12, false, 5, {"enter(10)"}, nullptr},
        {13, false, 5, {"enter(4)"}, nullptr},
        {14, false, 5, {}, nullptr}, // the download state is current: nothing new to enter
        {14, false, 0, {"enter(4)"}, nullptr},
        {5, false, 5, {}, nullptr},
        {99, true, 5, {}, nullptr},
    };
    LauncherMgr *mgr = manager(1);
    const auto model = K204Model::modelForEdition(1);
    LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("ptr")));
    // Relative to the sandbox: writeFile() gets it as it is, while QFile::remove() needs the full
    // name from path().
    const QString marker = QStringLiteral("ptr/Client/Documents/Patch/Misc/extend_dl_done");
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << (c.cancel ? " cancel" : " retry")
                                        << " in " << c.from
                                        << (c.extendDone ? " with the extension done" : ""));
        // The marker is put in place or removed before the state is entered, in every row. Without
        // the removal, the file written for the third row would still be there for all the rows
        // after it.
        if (c.extendDone)
            writeFile(marker, "done");
        else
            QFile::remove(path(marker));
        // The extend download's title is already running.
        const auto running = c.from == 11 ? recordTitleProcess(1) : nullptr;
        startIn(mgr, c.from);
        // Assigned again in each row, so that no row depends on the window handle the previous one
        // left behind.
        mgr->gameWindow = title.handle;
        emit model->sigFailureHandle(c.cancel, c.code);
        // An answer can take several steps. For "enter(1)", "failCode(2)", "enter(0)" the wait
        // lasts until three state events are there, where a single look could come after the
        // first.
        syncUntil(mgr, [&] { return only(kStateEvents).size() >= c.expected.size(); });
        QStringList got = only(kStateEvents);
        // Cuts the events to the expected length. With {"enter(11)"} expected, whatever state 11
        // reports afterwards is ignored. With nothing expected, the cut leaves an empty list that
        // would match anything, hence the separate check below on the uncut events.
        got = got.mid(0, c.expected.size());
        EXPECT_EQ(got, c.expected) << events.join(QLatin1Char(' ')).toStdString();
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(only(kStateEvents).isEmpty()) << events.join(' ').toStdString();
        }
        if (c.command) {
            EXPECT_EQ(title.nextText(), QString::fromLatin1(c.command));
        }
        // Ends the process recorded for this row, so that the next row in state 11 records its own
        // and the other rows run without one.
        if (running)
            LauncherConfig::instanceOf(1)->stopGameProcess();
    }
    EXPECT_FALSE(LauncherConfig::instanceOf(1)->isAllFinish()) << "the retry of 14 starts over";
}

// Pause and continue depend on the current state: in 11 the title is sent a command, in 5 the
// state stays and the action changes, and from 0 or 3 the pipeline moves on to 4.
TEST_F(PipelineManagerTest, PauseContinueAndCancelActOnTheCurrentState)
{
    TitleWindow title;
    LauncherMgr *mgr = manager(2);
    const auto model = K204Model::modelForEdition(2);
    mgr->gameWindow = title.handle;

    // Before the first enter there is nothing to pause or continue.
    emit model->sigPauseOrContinueDownload(true);
    emit model->sigPauseOrContinueDownload(false);
    sync(mgr);
    EXPECT_EQ(mgr->currentStateId(), 0);
    // The action is still 2 after both signals. Once a state has been entered, the table below
    // sees 6 after a pause and 3 after a continue, so this value shows that both signals were
    // ignored.
    EXPECT_EQ(mgr->downloadAction, 2);
    EXPECT_TRUE(events.isEmpty()) << events.join(' ').toStdString();

    // Recorded once for the whole table, since the two rows in state 11 need it and the other rows
    // are not disturbed by it.
    const auto running = recordTitleProcess(2);
    const struct
    {
        int from;
        bool pause;
        int state;      // the current state afterwards
        int action;     // downloadAction afterwards
        const char *command;
    } cases[] = {
        {11, true, 11, 6, "send_message_to_game;10"},
        {11, false, 11, 3, "send_message_to_game;11"},
        {5, false, 5, 3, nullptr},
        {5, true, 5, 6, nullptr},
        {0, false, 4, 3, nullptr},
        {3, true, 4, 6, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.pause ? "pause" : "continue") << " in " << c.from);
        startIn(mgr, c.from);
        emit model->sigPauseOrContinueDownload(c.pause);
        // The signal is raised on the test's thread and answered on the manager's, so the state
        // and the action are read after the two have been brought together.
        sync(mgr);
        EXPECT_EQ(mgr->currentStateId(), c.state);
        EXPECT_EQ(mgr->downloadAction, c.action);
        if (c.command) {
            EXPECT_EQ(title.nextText(), QString::fromLatin1(c.command));
        }
    }
    LauncherConfig::instanceOf(2)->stopGameProcess();
}

TEST_F(PipelineManagerTest, EnteringTheCurrentStateAgainKeepsIt)
{
    LauncherMgr *mgr = manager(1);
    const auto model = K204Model::modelForEdition(1);
    // Created before the signals, because the line about entering again is logged while the second
    // one is handled.
    LogCapture log;
    emit model->sigStartPatch();
    emit model->sigStartPatch();
    sync(mgr);
    EXPECT_EQ(only(kStateEvents), QStringList{"enter(8)"});
    EXPECT_TRUE(log.contains("[State] state enter again, state:state_patch")) << log.text();

    // Raised while state 8 is still current, with the events kept. The expected list below
    // therefore starts with the "enter(8)" of the first part, and the update adds the button and
    // the arrow but no second enter.
    emit model->sigGameUpdate();
    sync(mgr);
    EXPECT_EQ(only({QStringLiteral("button"), QStringLiteral("arrowHide"), QStringLiteral("enter")}),
              (QStringList{"enter(8)", "button(4)", "arrowHide(46)"}));
    EXPECT_TRUE(LauncherConfig::instanceOf(1)->isForcePatch());
}

// The GUI thread's blocking forms: the state is entered, and the title's clients are gone, on
// the manager's thread by the time they return.
TEST_F(PipelineManagerTest, TheBlockingFormsHaveActedWhenTheyReturn)
{
    LauncherMgr *mgr = manager(1);
    startIn(mgr, StateId::Patch);
    ASSERT_EQ(mgr->currentStateId(), StateId::Patch);
    // No sync() follows on purpose: the next line must already see the new state, which is what
    // distinguishes this form from a posted request.
    mgr->enterOnOwnThreadAndWait(StateId::Idle);
    EXPECT_EQ(mgr->currentStateId(), StateId::Idle);

    LauncherConfig::instanceOf(1)->setInstallPath(path(QStringLiteral("ptr")));
    PeerCopies copies;
    const quint32 client
        = copies.start(path(QStringLiteral("ptr/Client/Binaries/Win64/tarnfell.exe")));
    // Same file name, other folder: it must survive the kill, which shows that clients are chosen
    // by the edition's install folder and not by name alone.
    const quint32 elsewhere
        = copies.start(path(QStringLiteral("main/Client/Binaries/Win64/tarnfell.exe")));
    // Without this check the later expectation that the client is gone would also pass for a copy
    // that never ran.
    ASSERT_TRUE(Util::isProcessRunning(client));
    mgr->killGameAndWait();
    EXPECT_FALSE(Util::isProcessRunning(client));
    EXPECT_TRUE(Util::isProcessRunning(elsewhere));
}

TEST_F(PipelineManagerTest, FailuresGoIdleWithTheCodesText)
{
    LauncherMgr *mgr = manager(0);
    // The detail reaches the text just where the code's message has a place for it: code 10 with
    // "a.7z" names the file, while code 1 with "x" gives an empty text and so "failMsg(1,)".
    const struct
    {
        int code;
        QString detail;
        QString text;
    } cases[] = {
        {10, QStringLiteral("a.7z"), QStringLiteral("文件a.7z\n打开失败")},
        {19, QString(), QStringLiteral("patch程序不存在\n请重新安装游戏！")},
        {1, QStringLiteral("x"), QString()},
        {20, QString(), QString()},
        {24, QString(), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Every row ends in state 0, so 7 is entered afresh each time. That gives fail() a current
        // state to leave and makes "enter(0)" appear.
        startIn(mgr, 7);
        // The current state is fetched and failed in one go on the manager's thread, so it can't
        // change in between. The message "m" must not show up in the expected event.
        onWorker(mgr, [&] { mgr->fail(mgr->currentState(), c.code, QStringLiteral("m"), c.detail); });
        sync(mgr);
        EXPECT_EQ(only(kStateEvents),
                  (QStringList{"enter(0)", QStringLiteral("failMsg(%1,%2)").arg(c.code).arg(c.text)}));
        EXPECT_EQ(mgr->currentStateId(), 0);
    }
}

// Results are accepted by the identity of the state that delivers them. The object here was never
// entered while 8 is current, so its failures and its finish must leave the pipeline alone and end
// up as reports.
TEST_F(PipelineManagerTest, ALeftStatesResultsNeverFinishOrFailThePipeline)
{
    LauncherMgr *mgr = manager(0);
    startIn(mgr, 8);
    // A state that was left while its worker still ran.
    StateBase left(mgr, 7, QStringLiteral("state_install"), true);
    LogCapture log;
    // All five ways of delivering a result are tried in one call. The state object lives on the
    // test's stack and is passed by address, so the call has to be over before the test ends.
    onWorker(mgr, [&] {
        mgr->fail(&left, 16, QStringLiteral("aborted"), QStringLiteral("a.7z"));
        mgr->onInstallSizeFail(&left, 16, QStringLiteral("aborted"), QStringLiteral("a.7z"));
        mgr->onDlVerifyFail(&left, 13, QStringLiteral("bad"), QStringLiteral("a.7z"));
        mgr->onInstallSyncFilesFail(&left, {QStringLiteral("a.7z")});
        mgr->finish(&left, 8);
    });
    sync(mgr);
    EXPECT_TRUE(only(kStateEvents).isEmpty()) << events.join(' ').toStdString();
    EXPECT_EQ(mgr->currentStateId(), 8);
    EXPECT_TRUE(log.contains("state_install fail ignored: the state was left")) << log.text();
    // Each result is reported, and none of them finishes, fails or asks the player anything.
    for (const char *reported :
         {"message=state_install fail after leave, errorCode:16, msg:aborted",
          "message=state_install install size fail after leave, errorCode:16, msg:aborted, "
          "file:a.7z",
          "message=state_install dlVerify fail after leave, errorCode:13, msg:bad, files:a.7z",
          "message=state_install install files fail after leave, files:a.7z",
          "message=state_install finish after leave, next:8"}) {
        SCOPED_TRACE(reported);
        EXPECT_TRUE(log.contains(std::string("[k204] report edition=0 type=LAUNCHER_ERROR ")
                                 + reported))
            << log.text();
    }
    EXPECT_FALSE(LauncherConfig::instanceOf(0)->isInstalled()) << "no install finish";
}

// The install sync runs beside the current state: its start shows as "enter(10)" although the
// current state stays 5. Its failure must therefore not be treated as a failure of the download.
TEST_F(PipelineManagerTest, AFailingInstallSyncBesideTheDownloadStopsOnlyItself)
{
    LauncherMgr *mgr = manager(0);
    LauncherConfig::instanceOf(0)->settings().setValue(EditionSettings::Config,
                                                       QStringLiteral("is_sync_install"), 1);
    startIn(mgr, 5);
    onWorker(mgr, [mgr] { mgr->startInstallSync(); });
    sync(mgr);
    EXPECT_EQ(only(kStateEvents), QStringList{"enter(10)"});
    events.clear();
    // Fails the state from installSyncState(), not the current one. Passing currentState() here
    // would idle the pipeline, as the last part of the test does.
    onWorker(mgr, [mgr] { mgr->fail(mgr->installSyncState(), 16, QStringLiteral("m"), {}); });
    sync(mgr);
    EXPECT_EQ(mgr->currentStateId(), 5);
    // Compares the unfiltered events, because "leave" is not in kStateEvents. It also shows that
    // the failure brought no message for the player.
    EXPECT_EQ(events, QStringList{"leave(10)"});

    // Once it has quit, the next failure of the download itself idles the pipeline.
    onWorker(mgr, [mgr] { mgr->onInstallSyncQuitFinish(); });
    onWorker(mgr, [mgr] { mgr->fail(mgr->currentState(), 2, QStringLiteral("m"), {}); });
    sync(mgr);
    EXPECT_EQ(only(kStateEvents),
              (QStringList{"enter(0)", QStringLiteral("failMsg(2,网络异常，请检查网络后重试)")}));
}

// Calls the slots directly on the manager's thread. The rows share one manager and run in order,
// so those with -1 build on the state and the patcher record of the row before; moving them
// changes what they test.
TEST_F(PipelineManagerTest, SlotsThatNothingRaisesActAsTheirCallersExpect)
{
    TitleWindow title;
    ASSERT_NE(title.handle, HWND(0));
    LauncherMgr *mgr = manager(3);
    const auto running = recordTitleProcess(3);
    LauncherConfig::instanceOf(3)->settings().setValue(EditionSettings::Config,
                                                       QStringLiteral("is_sync_install"), 1);
    const struct
    {
        const char *name;
        int from; // -1: the state the previous row left
        std::function<void(LauncherMgr *)> call;
        QStringList expected; // the events that name states, failures and the patcher
        const char *report;   // a report the call files, if any
        const char *command;  // the game command sent, if any
    } rows[] = {
        {"repair succeeded", -1, [](LauncherMgr *m) { m->onRepairFinishSlot(0); },
         {"failCode(0)"}, "type=Repair message=repair succeed", nullptr},
        {"repair failed", -1, [](LauncherMgr *m) { m->onRepairFinishSlot(3); },
         {"failCode(1)"}, "type=LAUNCHER_ERROR message=repair fail, code:3", nullptr},
        {"repair ended by a signal", -1, [](LauncherMgr *m) { m->onRepairFinishSlot(-9); },
         {"failCode(1)"}, "type=LAUNCHER_ERROR message=repair fail, code:-9", nullptr},
        {"patch failure", -1, [](LauncherMgr *m) { m->onPatchFailSlot(QStringLiteral("d")); },
         {"failMsg(9,d)"}, nullptr, nullptr},
        {"patch retry", -1, [](LauncherMgr *m) { m->onPatchRetrySlot(QStringLiteral("d")); },
         {"failMsg(8,d)"}, nullptr, nullptr},
        {"patcher silent since the start", 0, [](LauncherMgr *m) { m->onCheckTimeOutSlot(); },
         {"patchTimeout"}, nullptr, nullptr},
        {"patcher heard since the last check", 0,
         [](LauncherMgr *m) {
             // A message from the patcher satisfies the next timeout check and no more: the check
             // in this row stays silent, and the one in the following row, with no message in
             // between, reports "patchTimeout" again.
             m->onPatchSlot(QStringLiteral("12"));
             m->onCheckTimeOutSlot();
         },
         {}, nullptr, nullptr},
        {"patcher silent since the last check", -1, [](LauncherMgr *m) { m->onCheckTimeOutSlot(); },
         {"patchTimeout"}, nullptr, nullptr},
        // Nothing installed and no install folder: the judgement idles the pipeline.
        {"main panel shown", 0, [](LauncherMgr *m) { m->onMainPanelShowSlot(); },
         {"enter(2)", "enter(3)", "button(0)", "enter(0)"}, nullptr, nullptr},
        {"skip the self-update after an unknown judgement", 0,
         [](LauncherMgr *m) {
             // A judgement of 5 leaves nothing to carry out, so skipping afterwards enters no
             // state, unlike judgements 0 and 4 in the next rows.
             m->onJudgeInstallFinish(m->currentState(), 5);
             m->onSkipSelfUpdateSlot();
         },
         {}, nullptr, nullptr},
        // A fresh configuration asks for the forced patch: the button shows it.
        {"skip the self-update after judgement 0", 0,
         [](LauncherMgr *m) {
             m->onJudgeInstallFinish(m->currentState(), 0);
             // Idle in between makes the skip visible. Judgement 0 has already entered 8, and
             // entering the current state again would raise no event; this way the list reads
             // "enter(8)", "enter(0)", "enter(8)".
             m->enter(StateId::Idle);
             m->onSkipSelfUpdateSlot();
         },
         {"button(3)", "enter(8)", "enter(0)", "enter(8)"}, nullptr, nullptr},
        {"skip the self-update after judgement 4", 0,
         [](LauncherMgr *m) {
             // Same pattern as judgement 0, but the state that is remembered and entered again is
             // 11.
             m->onJudgeInstallFinish(m->currentState(), 4);
             m->enter(StateId::Idle);
             m->onSkipSelfUpdateSlot();
         },
         {"enter(11)", "enter(0)", "enter(11)"}, nullptr, nullptr},
        {"verification with install-sync", 0, [](LauncherMgr *m) { m->onStartDlVerifySlot(); },
         {"enter(10)"}, nullptr, nullptr},
        {"pause in the extended download", 11, [](LauncherMgr *m) { m->onPauseDownloadSlot(); },
         {}, nullptr, "send_message_to_game;10"},
        {"pause elsewhere prepares the download", 3,
         [](LauncherMgr *m) { m->onPauseDownloadSlot(); }, {"enter(4)"}, nullptr, nullptr},
        {"search for a patch while patching", 8,
         [](LauncherMgr *m) { m->onSearchGamePatchSlot(); }, {"enter(0)", "enter(8)"}, nullptr,
         nullptr},
        {"search for a patch in idle", 0, [](LauncherMgr *m) { m->onSearchGamePatchSlot(); },
         {"enter(8)"}, nullptr, nullptr},
    };
    // Differs from kStateEvents: the patcher's timeout is included, while the cancel
    // acknowledgement and the crash repair are left out.
    const QStringList kinds{QStringLiteral("enter"),    QStringLiteral("failCode"),
                            QStringLiteral("failMsg"),  QStringLiteral("patchTimeout"),
                            QStringLiteral("button")};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.from >= 0)
            startIn(mgr, row.from);
        // Needed for the rows with -1, which skip startIn() and would otherwise still hold the
        // events of the row before.
        events.clear();
        mgr->gameWindow = title.handle;
        const int action = mgr->downloadAction;
        // Created for each row after its start state is entered, so a report is looked for in what
        // the call itself logged.
        LogCapture log;
        onWorker(mgr, [&] { row.call(mgr); });
        sync(mgr);
        EXPECT_EQ(only(kinds), row.expected) << events.join(' ').toStdString();
        if (row.report) {
            EXPECT_TRUE(log.contains(std::string("[k204] report edition=3 ") + row.report))
                << log.text();
        }
        if (row.command) {
            EXPECT_EQ(title.nextText(), QString::fromLatin1(row.command));
        }
        EXPECT_EQ(mgr->downloadAction, action) << "no slot here changes the download action";
    }
    // Without install-sync the verification is the plain one.
    LauncherConfig::instanceOf(3)->settings().setValue(EditionSettings::Config,
                                                       QStringLiteral("is_sync_install"), 0);
    // Starts from 0 again now that the setting is off: the same slot that entered 10 in the table
    // has to enter 6.
    startIn(mgr, 0);
    onWorker(mgr, [mgr] { mgr->onStartDlVerifySlot(); });
    sync(mgr);
    EXPECT_EQ(only(kinds), QStringList{"enter(6)"});
    LauncherConfig::instanceOf(3)->stopGameProcess();
}

// The steps form one sequence, each starting where the last one ended, so they can't be reordered.
// A paused download still counts as downloading when another state is current: after the pause,
// entering 8 keeps the answer true, and continuing into 4 turns it false.
TEST_F(PipelineManagerTest, DownloadingOrVerifyingWhileTheDownloadRunsOrIsPaused)
{
    LauncherMgr *mgr = manager(2);
    const auto model = K204Model::modelForEdition(2);
    const struct
    {
        const char *name;
        // Run through onWorker(), so the signals in this table are raised on the manager's thread,
        // unlike in the tests above that emit them from their own.
        std::function<void()> step;
        int state;
        bool downloading;
    } steps[] = {
        {"idle", [] {}, 0, false},
        {"download running", [mgr] { mgr->enter(StateId::Download); }, 5, true},
        // The download's workers stop; the state stays until they have quit.
        {"paused", [model] { emit model->sigPauseOrContinueDownload(true); }, 5, true},
        {"patching while paused", [mgr] { mgr->enter(StateId::Patch); }, 8, true},
        {"continued into the preparation",
         [model] { emit model->sigPauseOrContinueDownload(false); }, 4, false},
        {"download running again", [mgr] { mgr->enter(StateId::Download); }, 5, true},
        {"signed out", [model] { emit model->sigLogoutCancelDownload(); }, 0, false},
        {"download running once more", [mgr] { mgr->enter(StateId::Download); }, 5, true},
        {"cancelled", [model] { emit model->sigCancelDownload(false); }, 0, false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        onWorker(mgr, step.step);
        sync(mgr);
        EXPECT_EQ(mgr->currentStateId(), step.state);
        EXPECT_EQ(mgr->isDownloadingOrVerifying(), step.downloading);
    }
}
