// The click dispatch, the simulated clicks and the game start.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "StateButtonTimings.h"

#include "BrindlePartyModel.h"
#include "ControlStyle.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "KivGameStateButton.h"
#include "KivMainViewManager.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "ProcessLayer.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using namespace CGDownloadCode;

using StateDispatchTest = GameStateViewTest;

// Each capture begins after the widget has reached its state, so the lines logged on the way there
// do not count. The log must stay wholly empty: even the "start state=0" line that a clickable
// state writes for a mere hint would fail the test.
TEST_F(StateDispatchTest, StatesThatAreNotClickableIgnoreTheClick)
{
    for (const int index : {fsm::kDownloadLoading, fsm::kDownloadPausing, fsm::kDownloadResuming,
                            fsm::kUpdatePausing, fsm::kUpdateResuming, fsm::kStarting,
                            fsm::kRepairLoading, fsm::kRepairPausing, fsm::kRepairResuming}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index);
        LogCapture log;
        viewModelOf(*widget).start(0);
        EXPECT_TRUE(log.lines().empty()) << log.text();
        // The current state is compared with the machine's own state object for this index, so a
        // click that moved the machine without logging anything would still be caught.
        EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(index));
    }
}

TEST_F(StateDispatchTest, EachClickableStateTakesItsAction)
{
    const struct
    {
        int index;
        const char *action; // the action's log line; nullptr: the hint line only
    } rows[] = {
        {fsm::kDownloading, "game 7 will pause download"},
        {fsm::kUpdating, "game 7 will pause update"},
        {fsm::kRepairing, "game 7 will pause repair"},
        {fsm::kRepairPause, "game 7 will resume from repair pause"},
        {fsm::kRepair, nullptr},
        {fsm::kUninstalling, nullptr},
        {fsm::kRemoving, nullptr},
        {fsm::kVerifing, nullptr},
        {fsm::kValidating, nullptr},
        {fsm::kCrashVerify, nullptr},
        {fsm::kDownloadInstalling, nullptr},
        {fsm::kDownloadVerifying, nullptr},
        {fsm::kUpdateInstalling, nullptr},
        {fsm::kRepairVerifying, nullptr},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.index);
        auto widget = widgetIn(row.index);
        LogCapture log;
        viewModelOf(*widget).start(0);
        // This line is expected for the hint rows too. It proves that the click got through, so
        // the missing action line below means a choice was made rather than that the click was
        // dropped.
        EXPECT_EQ(log.count("KivGameStateWidgetViewModel::start state=0"), 1);
        // The four action lines share the beginning "game 7 will", so a count of 0 for it rules
        // out every pause and resume of the table at once.
        if (row.action)
            EXPECT_EQ(log.count(row.action), 1) << log.text();
        else
            EXPECT_EQ(log.count("game 7 will"), 0) << log.text();
    }
}

TEST_F(StateDispatchTest, AFailedRepairIsRequestedOnceByItsTransition)
{
    auto widget = widgetIn(fsm::kRepairError);
    // The id 25 belongs to the UI numbering, which is separate from the fsm:: index that
    // widgetIn() takes. Checking it first makes sure the click starts from the failed repair.
    ASSERT_EQ(machineOf(*widget).uiStateId(), 25);
    // A spy records emissions from its construction on, so both spies must exist before the click.
    QSignalSpy requests(ModelProvider::getModel<RepairModel>().get(),
                        &RepairModel::sigReuqestRepair);
    // A repair by the downloader program starts by asking for the messaging channel.
    QSignalSpy channelRequests(ModelProvider::getModel<MiscModel>().get(),
                               &MiscModel::sigInitZmqFromRepair);
    LogCapture log;
    viewModelOf(*widget).start(0);
    // This has to be an ASSERT, because the next line reads the first recorded emission and there
    // is none when the count is 0.
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 7);
    EXPECT_EQ(channelRequests.count(), 0) << "the click starts no repair of its own";
    EXPECT_FALSE(log.contains("[RepairModel][7]")) << log.text();
    EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kRepairing));
}

TEST_F(StateDispatchTest, TheOtherProvidersSignInIsOfferedInStartOnly)
{
    const QString offered
        = QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": true}");
    // Both games get the same entry, so the refusal for game 136 further down cannot come from
    // missing data.
    storeEntry(7, offered);
    storeEntry(136, offered);
    auto start = widgetIn(fsm::kStart, 7);
    EXPECT_TRUE(viewModelOf(*start).thirdPartyLoginAllowed());
    // Only the state changes here. The stored entry still makes the offer, so the answer must be
    // worked out from the current state and not from the entry alone.
    feed(machineOf(*start), {ui::Loading});
    EXPECT_FALSE(viewModelOf(*start).thirdPartyLoginAllowed());
    auto untracked = widgetIn(fsm::kStart, 136);
    EXPECT_FALSE(viewModelOf(*untracked).thirdPartyLoginAllowed());
}

TEST_F(StateDispatchTest, AStartWhileAnotherGameOfTheCodeRunsOnlyNamesThatGame)
{
    showMainWindow();
    storeEntry(8, QStringLiteral("\"app_name\": \"Harbour Lights\""));
    auto widget = widgetIn(fsm::kStart);
    auto *button = widget->findChild<KivGameStateButton *>();
    {
        // This first click is the control case: the same button in the same state reaches the view
        // model. That ties the silence of the second click to game 8 running. The block has its
        // own capture, so its lines stay out of the later checks.
        LogCapture log;
        button->click();
        EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1) << "no other game runs yet";
        EXPECT_EQ(log.count("KivGameStateWidgetViewModel::start state=0"), 1);
    }

    // Games outside the installed list share the empty project code.
    ModelProvider::getModel<IpcModel>()->allocateClientIndex("", 8);
    LogCapture log;
    button->click();
    QPushButton *confirm = openDialogButton("confirm");
    ASSERT_NE(confirm, nullptr);
    // The expected text is built from the same translation key and the name stored for game 8, so
    // the label has to name the running game and not game 7, whose button was clicked.
    const QString tip = kivTr("game-is-running-tip").arg(QStringLiteral("Harbour Lights"));
    const QList<QLabel *> labels = confirm->window()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                            [&tip](const QLabel *label) { return label->text() == tip; }));
    EXPECT_FALSE(log.contains("KivGameStateButton::clicked"));
    EXPECT_FALSE(log.contains("KivGameStateWidgetViewModel::start"));
    // Confirming merely acknowledges the message: the machine must still be in Start afterwards,
    // so the click is not carried out late.
    ASSERT_TRUE(pressDialogButton("confirm"));
    EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kStart));
}

TEST_F(StateDispatchTest, AnOfflineGameAsksASignedOutPlayerToSignIn)
{
    auto widget = widgetIn(fsm::kOffline);
    // The test never calls the signIn() helper, so the player is signed out. The spy's name hides
    // that helper inside this test.
    QSignalSpy signIn(ModelProvider::getModel<UserSessionModel>().get(),
                      &UserSessionModel::sigRequestUserLogin);
    viewModelOf(*widget).start(0);
    EXPECT_EQ(signIn.count(), 1);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 31);
}

// Removal takes one of two roads. With an install path the uninstall begins and nothing is asked
// of the server; without one the uninstall is skipped and the game is removed from the account.
// Both roads first shut the game down and end in Removing.
TEST_F(StateDispatchTest, AnOfflineGameOfASignedInPlayerIsRemoved)
{
    signIn();
    const struct
    {
        const char *name;
        int gameId;
        bool installFolder; // false: the game is only in the player's account
    } rows[] = {{"installed", 7, true}, {"account-only", 8, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto widget = widgetIn(fsm::kOffline, row.gameId);
        // The empty path is what makes game 8 an account-only game. It is set after the widget has
        // been brought to its state and before the click that reads it.
        if (!row.installFolder)
            repository()->setInstallPath(row.gameId, QString());
        QSignalSpy shutdowns(games().get(), &MyGamesModel::sigGameShutdown);
        QSignalSpy uninstalls(games().get(), &MyGamesModel::sigFetchGameResource);
        QSignalSpy removals(games().get(), &MyGamesModel::sigRemoveGameFromServer);
        // This is a real mouse click on the button, not a direct start(0), so the outcome is
        // awaited in the event loop. The 30 seconds are an upper limit; the wait ends as soon as
        // Removing is reached.
        QTest::mouseClick(widget->findChild<KivGameStateButton *>(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return machineOf(*widget).current() == machineOf(*widget).state(fsm::kRemoving); },
            30000));
        ASSERT_EQ(shutdowns.count(), 1);
        // The whole argument list is compared, so for the first row the signal must carry exactly
        // 7, false, true.
        EXPECT_EQ(shutdowns.at(0), (QList<QVariant>{row.gameId, false, true}));
        if (row.installFolder) {
            ASSERT_EQ(uninstalls.count(), 1) << "the uninstall began";
            EXPECT_EQ(uninstalls.at(0).at(0).toInt(), row.gameId);
            EXPECT_EQ(removals.count(), 0);
        } else {
            EXPECT_EQ(uninstalls.count(), 0);
            // The server request may follow the change to Removing, so it gets a wait of its own
            // before its argument is read.
            ASSERT_TRUE(QTest::qWaitFor([&] { return removals.count() == 1; }, 30000));
            EXPECT_EQ(removals.at(0).at(0).toInt(), row.gameId);
        }
    }
}

TEST_F(StateDispatchTest, AStartWithoutVersionCodeForgetsTheInstallation)
{
    for (const int index : {fsm::kStart, fsm::kUpdate}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index);
        // The game is removed after the widget has reached its state. The button therefore still
        // shows Start or Update while the repository no longer knows the game, which is the
        // mismatch the click has to resolve.
        repository()->removeGame(7);
        QSignalSpy resets(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigResetGameState);
        LogCapture log;
        viewModelOf(*widget).start(0);
        settle();
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "Download";
        EXPECT_FALSE(games()->hasGameLastBuild(7));
        // The reset takes the place of the normal click handling, so the usual start line must not
        // appear at all.
        EXPECT_FALSE(log.contains("KivGameStateWidgetViewModel::start state"));
    }
}

TEST_F(StateDispatchTest, ALimitedButtonOnlyLogs)
{
    // Downloading is chosen because a click there would otherwise pause the download, as the table
    // of clickable states shows. The missing pause line is thus the effect of the limit.
    storeEntry(7, QStringLiteral("\"main_button_limit\": {\"is_limited\": true}"));
    auto widget = widgetIn(fsm::kDownloading);
    LogCapture log;
    viewModelOf(*widget).start(0);
    EXPECT_EQ(log.count("game 7 is limited"), 1);
    EXPECT_EQ(log.count("start end"), 1);
    EXPECT_FALSE(log.contains("will pause download"));
}

// The process id that the stand-in's "record" step wrote beside its copy.
int recordedPid(int gameId)
{
    QFile record(QDir::home().filePath(QStringLiteral("standin/%1/game.record").arg(gameId)));
    int pid = 0;
    // The file may not exist yet or may hold an incomplete line. Text that does not parse gives an
    // empty object and so pid 0, which keeps the polling going. Closing the file each round lets
    // the next one read from the start.
    const bool written = QTest::qWaitFor(
        [&] {
            if (!record.open(QIODevice::ReadOnly))
                return false;
            pid = QJsonDocument::fromJson(record.readLine()).object().value("pid").toInt();
            record.close();
            return pid > 0;
        },
        10000);
    // A timeout does not stop the caller: it is marked as a failure and 0 is returned, so callers
    // need to check the pid before relying on it.
    EXPECT_TRUE(written);
    return pid;
}

bool isRunning(int pid)
{
    return platform::ProcessLayer::instance()->process(quint32(pid)).has_value();
}

TEST_F(StateDispatchTest, TheRunningGameStopsOnlyFromTheStopLookAfterConfirmation)
{
    showMainWindow();
    placeStandIn(7, "record\nwait-usr1\n");
    auto widget = makeWidget(7);
    viewModelOf(*widget).startGame(7);
    const int pid = recordedPid(7);
    ASSERT_TRUE(isRunning(pid));
    // What the process scan records for a running game.
    repository()->setRunningPids(7, QString::number(pid));
    feed(machineOf(*widget), {ui::Started});
    ASSERT_EQ(machineOf(*widget).uiStateId(), 15);

    LogCapture log;
    // Without the hover state the click is refused with a log line and no dialog opens.
    viewModelOf(*widget).start(0);
    EXPECT_TRUE(log.contains("not AllowStopGame:7"));
    EXPECT_EQ(openDialogButton("force_stop"), nullptr);

    viewModelOf(*widget).setHoverState(true);
    viewModelOf(*widget).start(0);
    // Despite its wording, this line is logged when the dialog opens. Nothing has been killed yet:
    // the rejection that follows leaves the process running.
    EXPECT_TRUE(log.contains("AllowStopGame kill game:7"));
    ASSERT_TRUE(pressDialogButton("exit-confirm-reject"));
    EXPECT_EQ(openDialogButton("force_stop"), nullptr);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 15) << "the game goes on";
    EXPECT_FALSE(log.contains("killRunningProcess"));
    EXPECT_TRUE(isRunning(pid));

    // The same dialog opens again; its confirmation ends the game's process.
    viewModelOf(*widget).start(0);
    ASSERT_TRUE(pressDialogButton("force_stop"));
    EXPECT_EQ(log.count("killRunningProcess gameId=7"), 1);
    // The process ends some time after the request, so its disappearance is polled for up to 10
    // seconds.
    EXPECT_TRUE(QTest::qWaitFor([pid] { return !isRunning(pid); }, 10000));
    // One dialog after two openings shows that it is reused instead of being created anew each
    // time.
    EXPECT_EQ(getMainWindow()->findChildren<QDialog *>().size(), 1);
}

TEST_F(StateDispatchTest, AStartedProcessIsMonitoredUnderItsStartId)
{
    const struct
    {
        const char *name;
        int gameId;
        int startId;  // the game whose program starts
        bool program; // false: the start finds no program (process id 0)
        bool multi;
        bool monitored;
    } rows[] = {
        {"plain", 7, 7, true, false, true},
        {"131-resolves-its-edition", 131, 137, true, false, true},
        {"multi-start", 8, 8, true, true, false},
        {"no-process", 9, 9, false, false, false},
        {"58-is-never-monitored", 58, 58, true, false, false},
    };
    // This choice is what makes game 131 start as 137. It must be made before the loop reaches
    // that row.
    ModelProvider::getModel<BrindlePartyModel>()->switchGameId(137);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.program)
            placeStandIn(row.startId);
        else
            install(row.startId);
        if (row.gameId != row.startId)
            install(row.gameId);
        auto widget = makeWidget(row.gameId);
        LogCapture log;
        viewModelOf(*widget).startGame(row.gameId, row.multi);
        // The button may already follow the stand-in's own reports.
        EXPECT_EQ(log.count("StateChange from StartState to StartingState"), 1) << log.text();
        EXPECT_EQ(log.count("will start to monitor game state"), row.monitored ? 1 : 0)
            << log.text();
        if (row.monitored) {
            // The space after the id closes the number, so 137 cannot match a longer id that
            // begins with the same digits.
            EXPECT_TRUE(log.contains("will start to monitor game state with game id: "
                                     + std::to_string(row.startId) + " "));
        }
    }
}

TEST_F(StateDispatchTest, TheK204EditionsAreMonitoredWithTheirVariant)
{
    // Variant 0 (edition 28) asks for the game's own project code; 1 to 3 for the title's.
    const struct
    {
        int edition;
        const char *code;
    } rows[] = {{28, ""}, {46, "k204"}, {62, "k204"}, {64, "k204"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.edition);
        placeStandIn(row.edition);
        auto widget = makeWidget(row.edition);
        LogCapture log;
        viewModelOf(*widget).startGame(row.edition);
        EXPECT_EQ(log.count("will start to monitor game state with game id: "
                            + std::to_string(row.edition) + " , jfGame id: " + row.code),
                  1)
            << log.text();
        // The model is shared by all rows, so each start must replace the edition left by the row
        // before.
        EXPECT_EQ(ModelProvider::getModel<IpcModel>()->runningK204GameId(), row.edition);
    }
}

TEST_F(StateDispatchTest, AnUntrackedStartLeavesStartingOnItsOwn)
{
    // With a delay of 0 the automatic return from Starting is due as soon as events are processed,
    // so settle() is enough to see it.
    fsm::StateButtonTimings::current().untrackedStartMs = 0;
    install(136);
    {
        auto widget = makeWidget(136);
        viewModelOf(*widget).startGame(136);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 16) << "Starting";
        settle();
        EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kStart));
    }
    {
        // The game reported its start first: the button stays where the report took it.
        auto widget = makeWidget(136);
        viewModelOf(*widget).startGame(136);
        machineOf(*widget).Advance(ui::Started);
        settle();
        EXPECT_EQ(machineOf(*widget).uiStateId(), 15);
    }
    {
        auto widget = makeWidget(136);
        viewModelOf(*widget).startGame(136);
        LogCapture log;
        // The widget goes away while its delayed return is still pending. Nothing may act on the
        // destroyed machine, so the Closed event must not show up in the log.
        widget.reset();
        settle();
        EXPECT_FALSE(log.contains("ui::GameState::Closed"));
    }
}

TEST_F(StateDispatchTest, AnotherGamesStartIsIgnored)
{
    install(7);
    auto widget = makeWidget(7);
    LogCapture log;
    viewModelOf(*widget).startGame(8);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 13) << "another game's start";
    // The same view model accepts its own id, so the refusal above depends on the id and not on
    // the widget's state.
    viewModelOf(*widget).startGame(7);
    // The button may already follow the start's process report.
    EXPECT_EQ(log.count("StateChange from StartState to StartingState"), 1) << log.text();
}

TEST_F(StateDispatchTest, AnEmulatorGameWithoutTheEmulatorStartsAfresh)
{
    storeEntry(7, QStringLiteral("\"app_type\": 3"));
    install(7);
    // A version is stored for 101 beforehand, so finding it empty at the end proves that the reset
    // cleared it along with that of game 7.
    repository()->setVersionCode(101, QStringLiteral("9.0"));
    auto widget = makeWidget(7);
    QSignalSpy resets(ModelProvider::getModel<GameStateModel>().get(),
                      &GameStateModel::sigResetGameState);
    QSignalSpy hides(games().get(), &MyGamesModel::sigNuboSupportHide);
    LogCapture log;
    viewModelOf(*widget).startGame(7);
    settle();
    EXPECT_TRUE(log.contains("Nubo is not install, reset state"));
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(hides.count(), 1);
    EXPECT_TRUE(repository()->versionCode(7).isEmpty());
    EXPECT_TRUE(repository()->versionCode(101).isEmpty());
    EXPECT_EQ(machineOf(*widget).uiStateId(), 1);
}

TEST_F(StateDispatchTest, SimulatedClicks)
{
    fsm::StateButtonTimings::current().clickDelayMs = 0;
    showMainWindow();
    auto widget = makeWidget(52); // Download
    getMainWindow()->showMinimized();
    LogCapture log;
    emit games()->simClickGameStartBtn(52);
    // This is checked before settle(), so the window has to come forward during the signal itself.
    EXPECT_FALSE(getMainWindow()->windowState() & Qt::WindowMinimized)
        << "outside Start the window only comes forward";
    settle();
    EXPECT_FALSE(log.contains("KivGameStateButton::clicked"));

    auto other = makeWidget(7);
    getMainWindow()->showMinimized();
    emit games()->simClickGameStartBtn(7);
    EXPECT_TRUE(getMainWindow()->windowState() & Qt::WindowMinimized) << "not a U26 title";

    emit games()->sigStartTouristGame(7);
    EXPECT_FALSE(log.contains("KivGameStateButton::clicked")) << "the click comes later";
    settle();
    // The capture spans the whole test, so the count of 1 also confirms that neither
    // simClickGameStartBtn signal led to a click.
    EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1);
}

TEST_F(StateDispatchTest, OnlyTheU26TitlesBringTheMainWindowForward)
{
    showMainWindow();
    const struct
    {
        int gameId;
        bool forward;
    } rows[] = {{52, true}, {79, true}, {82, true}, {7, false}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.gameId);
        auto widget = makeWidget(row.gameId); // Download: the window only comes forward
        for (const bool minimised : {true, false}) {
            SCOPED_TRACE(minimised);
            MainWindow *main = getMainWindow();
            if (minimised)
                main->showMinimized();
            viewModelOf(*widget).bringMainWindowForward();
            // A window that was not minimised stays visible whatever the game. For game 7 the
            // expected value is false when minimised and true otherwise; for 52 it is true both
            // times.
            EXPECT_EQ(!(main->windowState() & Qt::WindowMinimized), row.forward || !minimised);
            // Raised above the other windows for a moment.
            EXPECT_EQ(bool(main->windowFlags() & Qt::WindowStaysOnTopHint), row.forward);
            // The flag is temporary, so it is read once before and once after settle().
            settle();
            EXPECT_FALSE(bool(main->windowFlags() & Qt::WindowStaysOnTopHint));
            // The main window is shared by all rounds, so it is restored before the next one.
            main->showNormal();
        }
    }
}

TEST_F(StateDispatchTest, ARetriedUpdateTakesTheClickRoadWithHintSix)
{
    auto widget = widgetIn(fsm::kUpdateError);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 10);
    LogCapture log;
    // Game 8 comes first to show that a retry meant for another game leaves this widget of game 7
    // alone. The next signal carries its own id and arrives as start(6), where a click on the
    // button gives start(0).
    emit ModelProvider::getModel<GameStateModel>()->sigRetryUpdate(8);
    EXPECT_FALSE(log.contains("start state"));
    emit ModelProvider::getModel<GameStateModel>()->sigRetryUpdate(7);
    EXPECT_EQ(log.count("KivGameStateWidgetViewModel::start state=6"), 1);
}

} // namespace
