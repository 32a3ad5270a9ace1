// The click dispatch, the simulated clicks and the game start.
#include "GameStateViewTest.h"

#include "FSM.h"
#include "KivGameStateWidget.h"
#include "KivGameStateWidgetViewModel.h"
#include "StateButtonTimings.h"

#include "BrindlePartyModel.h"
#include "ControlStyle.h"
#include "GameStateModel.h"
#include "KivMainViewManager.h"
#include "LogCapture.h"
#include "MainWindow.h"
#include "MyGamesModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using namespace CGDownloadCode;

using StateDispatchTest = GameStateViewTest;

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
        EXPECT_EQ(log.count("KivGameStateWidgetViewModel::start state=0"), 1);
        if (row.action)
            EXPECT_EQ(log.count(row.action), 1) << log.text();
        else
            EXPECT_EQ(log.count("game 7 will"), 0) << log.text();
    }
}

TEST_F(StateDispatchTest, AFailedRepairIsRequestedOnceByItsTransition)
{
    auto widget = widgetIn(fsm::kRepairError);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 25);
    QSignalSpy requests(ModelProvider::getModel<RepairModel>().get(),
                        &RepairModel::sigReuqestRepair);
    viewModelOf(*widget).start(0);
    ASSERT_EQ(requests.count(), 1);
    EXPECT_EQ(requests.at(0).at(0).toInt(), 7);
    EXPECT_EQ(machineOf(*widget).current(), machineOf(*widget).state(fsm::kRepairing));
}

TEST_F(StateDispatchTest, TheOtherProvidersSignInIsOfferedInStartOnly)
{
    const QString offered
        = QStringLiteral("\"extend_data\": {\"show_third_party_account_login_option\": true}");
    storeEntry(7, offered);
    storeEntry(136, offered);
    auto start = widgetIn(fsm::kStart, 7);
    EXPECT_TRUE(viewModelOf(*start).thirdPartyLoginAllowed());
    feed(machineOf(*start), {ui::Loading});
    EXPECT_FALSE(viewModelOf(*start).thirdPartyLoginAllowed());
    auto untracked = widgetIn(fsm::kStart, 136);
    EXPECT_FALSE(viewModelOf(*untracked).thirdPartyLoginAllowed());
}

TEST_F(StateDispatchTest, AnOfflineGameAsksASignedOutPlayerToSignIn)
{
    auto widget = widgetIn(fsm::kOffline);
    QSignalSpy signIn(ModelProvider::getModel<UserSessionModel>().get(),
                      &UserSessionModel::sigRequestUserLogin);
    viewModelOf(*widget).start(0);
    EXPECT_EQ(signIn.count(), 1);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 31);
}

TEST_F(StateDispatchTest, AStartWithoutVersionCodeForgetsTheInstallation)
{
    for (const int index : {fsm::kStart, fsm::kUpdate}) {
        SCOPED_TRACE(index);
        auto widget = widgetIn(index);
        repository()->removeGame(7);
        QSignalSpy resets(ModelProvider::getModel<GameStateModel>().get(),
                          &GameStateModel::sigResetGameState);
        LogCapture log;
        viewModelOf(*widget).start(0);
        settle();
        EXPECT_EQ(resets.count(), 1);
        EXPECT_EQ(machineOf(*widget).uiStateId(), 1) << "Download";
        EXPECT_FALSE(games()->hasGameLastBuild(7));
        EXPECT_FALSE(log.contains("KivGameStateWidgetViewModel::start state"));
    }
}

TEST_F(StateDispatchTest, ALimitedButtonOnlyLogs)
{
    storeEntry(7, QStringLiteral("\"main_button_limit\": {\"is_limited\": true}"));
    auto widget = widgetIn(fsm::kDownloading);
    LogCapture log;
    viewModelOf(*widget).start(0);
    EXPECT_EQ(log.count("game 7 is limited"), 1);
    EXPECT_EQ(log.count("start end"), 1);
    EXPECT_FALSE(log.contains("will pause download"));
}

TEST_F(StateDispatchTest, TheRunningGameStopsOnlyFromTheStopLookAfterConfirmation)
{
    showMainWindow();
    auto widget = widgetIn(fsm::kStarted);
    LogCapture log;
    viewModelOf(*widget).start(0);
    EXPECT_TRUE(log.contains("not AllowStopGame:7"));
    EXPECT_EQ(openDialogButton("force_stop"), nullptr);

    viewModelOf(*widget).setHoverState(true);
    viewModelOf(*widget).start(0);
    EXPECT_TRUE(log.contains("AllowStopGame kill game:7"));
    ASSERT_TRUE(pressDialogButton("exit-confirm-reject"));
    EXPECT_EQ(openDialogButton("force_stop"), nullptr);
    EXPECT_EQ(machineOf(*widget).uiStateId(), 15) << "the game goes on";
    EXPECT_FALSE(log.contains("killRunningProcess"));

    // The same dialog opens again; its confirmation ends the game's process.
    viewModelOf(*widget).start(0);
    ASSERT_TRUE(pressDialogButton("force_stop"));
    EXPECT_EQ(log.count("killRunningProcess gameId=7"), 1);
    EXPECT_EQ(getMainWindow()->findChildren<QDialog *>().size(), 1);
}

// Places a copy of the stand-in game as the game's program, which ends at once, and marks the
// game installed.
void placeStandIn(int gameId)
{
    const QString folder = QDir::home().filePath(QStringLiteral("standin/%1").arg(gameId));
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZG_POSTHOOK), folder + QStringLiteral("/game")));
    QFile script(folder + QStringLiteral("/game.script"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("exit 0\n");
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->setInstallPath(gameId, folder);
    repository->setStartupPath(gameId, QStringLiteral("game"));
    repository->setVersionCode(gameId, QStringLiteral("1.0.0"));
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
            EXPECT_TRUE(log.contains("will start to monitor game state with game id: "
                                     + std::to_string(row.startId) + " "));
        }
    }
}

TEST_F(StateDispatchTest, TheK204EditionsAreMonitoredWithTheirVariant)
{
    for (const int edition : {46, 62, 64}) {
        SCOPED_TRACE(edition);
        placeStandIn(edition);
        auto widget = makeWidget(edition);
        LogCapture log;
        viewModelOf(*widget).startGame(edition);
        EXPECT_TRUE(log.contains("will start to monitor game state with game id: "
                                 + std::to_string(edition) + " , jfGame id: k204"))
            << log.text();
    }
}

TEST_F(StateDispatchTest, AnUntrackedStartLeavesStartingOnItsOwn)
{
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
    viewModelOf(*widget).startGame(7);
    // The button may already follow the start's process report.
    EXPECT_EQ(log.count("StateChange from StartState to StartingState"), 1) << log.text();
}

TEST_F(StateDispatchTest, AnEmulatorGameWithoutTheEmulatorStartsAfresh)
{
    storeEntry(7, QStringLiteral("\"app_type\": 3"));
    install(7);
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
    EXPECT_EQ(log.count("KivGameStateButton::clicked"), 1);
}

TEST_F(StateDispatchTest, ARetriedUpdateTakesTheClickRoadWithHintSix)
{
    auto widget = widgetIn(fsm::kUpdateError);
    ASSERT_EQ(machineOf(*widget).uiStateId(), 10);
    LogCapture log;
    emit ModelProvider::getModel<GameStateModel>()->sigRetryUpdate(8);
    EXPECT_FALSE(log.contains("start state"));
    emit ModelProvider::getModel<GameStateModel>()->sigRetryUpdate(7);
    EXPECT_EQ(log.count("KivGameStateWidgetViewModel::start state=6"), 1);
}

} // namespace
