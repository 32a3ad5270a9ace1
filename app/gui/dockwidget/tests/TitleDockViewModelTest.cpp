// The title dock's view model: its timers and refresh throttles, the tab switch's re-selection
// of the last game, the model signals it forwards, and the commands that open a game.
#include "TitleDockTest.h"

#include "DevServer.h"
#include "FriendListModel.h"
#include "K204Model.h"
#include "KivDownloadMenu.h"
#include "KivNotificationsMenu.h"
#include "MainWindow.h"
#include "LogCapture.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SqlModel.h"
#include "UserSessionModel.h"
#include "gamerun/IpcModel.h"
#include "install/AppRegularModel.h"
#include "svgbutton/KivLottieButton.h"
#include "svgbutton/KivButtons.h"
#include "svgbutton/TitleDockButtons.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

constexpr int kServerWaitMs = 30000;

class FixedOnlineState : public OnlineState
{
public:
    explicit FixedOnlineState(bool online) : m_online(online) {}
    bool isOnline() const override { return m_online; }

private:
    bool m_online;
};

} // namespace

TEST_F(TitleDockTest, TheRefreshTimersRunAndThePushRulesAreFetchedOnceAfterStart)
{
    KivTitleDockWidgetViewModel::delays().firstPushRulesMs = 20;
    makeDock();
    EXPECT_EQ(viewModel().notificationTimer()->interval(), 300000);
    EXPECT_EQ(viewModel().userInfoTimer()->interval(), 60000);
    EXPECT_EQ(viewModel().pushRulesTimer()->interval(), 300000);
    for (QTimer *timer : {viewModel().notificationTimer(), viewModel().userInfoTimer(),
                          viewModel().pushRulesTimer()}) {
        EXPECT_TRUE(timer->isActive());
        EXPECT_FALSE(timer->isSingleShot());
        EXPECT_EQ(timer->parent(), nullptr) << "the view model deletes them";
    }
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return server->requestsTo("/app/v1/client_push/rules").size() == 1; },
        kServerWaitMs))
        << "signed out as well";
    QMetaObject::invokeMethod(viewModel().pushRulesTimer(), "timeout");
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return server->requestsTo("/app/v1/client_push/rules").size() == 2; },
        kServerWaitMs));
}

TEST_F(TitleDockTest, TheUnreadTimerAsksOnlyWhileSignedInAndLightsTheDotOnAnOkReply)
{
    makeDock();
    LogCapture log;
    QMetaObject::invokeMethod(viewModel().notificationTimer(), "timeout");
    QMetaObject::invokeMethod(viewModel().userInfoTimer(), "timeout");
    QCoreApplication::processEvents();
    EXPECT_TRUE(server->requestsTo("/app/v1/message_box/unread").isEmpty());

    // Offline, the sign-in asks nothing; the timer asks once.
    viewModel().setOnlineSource([] { return std::make_unique<FixedOnlineState>(false); });
    signIn();
    QMetaObject::invokeMethod(viewModel().notificationTimer(), "timeout");
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return server->requestsTo("/app/v1/message_box/unread").size() == 1; },
        kServerWaitMs));
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    const bool unread = notifications->getUnreadCount(1) > 0 || notifications->getUnreadCount(2) > 0
                        || notifications->getUnreadCount(3) > 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return viewModel().messageDotVisible() == unread; }, 5000));
    EXPECT_EQ(dock->menuButton()->dot()->isVisibleTo(dock), unread);

    // The session knows the avatar after the first user-info request: the timer stops for good.
    QMetaObject::invokeMethod(viewModel().userInfoTimer(), "timeout");
    if (!session()->getAvatar().empty()) {
        EXPECT_FALSE(viewModel().userInfoTimer()->isActive());
    }
}

TEST_F(TitleDockTest, NetworkComingBackRefreshesAtMostOnceInFiveSeconds)
{
    makeDock();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    LogCapture log;
    emit friends->sigNetworkStateChange(false);
    EXPECT_EQ(log.count("NetworkStatus Change, getPushRules"), 0);
    emit friends->sigNetworkStateChange(true);
    EXPECT_EQ(log.count("NetworkStatus Change, getPushRules"), 1) << "the first always passes";
    advance(5000);
    emit friends->sigNetworkStateChange(true);
    EXPECT_EQ(log.count("NetworkStatus Change, getPushRules"), 1);
    advance(1000);
    emit friends->sigNetworkStateChange(true);
    EXPECT_EQ(log.count("NetworkStatus Change, getPushRules"), 2);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return server->requestsTo("/app/v1/client_push/rules").size() >= 2; },
        kServerWaitMs));
}

TEST_F(TitleDockTest, TheGameTabReselectsTheLastGameAtMostOnceAMinuteWhileSignedIn)
{
    repository()->setLastGameId(42);
    makeDock();
    QSignalSpy switches(games().get(), &MyGamesModel::sigSwitchGame);
    QSignalSpy scenes(games().get(), &MyGamesModel::sigSwitchSceneFromAction);
    viewModel().switchTab(1);
    EXPECT_EQ(switches.count(), 0) << "signed out";
    EXPECT_EQ(scenes.count(), 1);
    EXPECT_TRUE(dock->myGamesTab()->isChecked());

    signInLocally();
    viewModel().switchTab(1);
    ASSERT_EQ(switches.count(), 1);
    EXPECT_EQ(switches.at(0).at(0).toInt(), 42);
    advance(59000);
    viewModel().switchTab(1);
    EXPECT_EQ(switches.count(), 1);
    EXPECT_EQ(scenes.count(), 3) << "the scene still switches";
    advance(1000);
    viewModel().switchTab(1);
    EXPECT_EQ(switches.count(), 2);
    viewModel().switchTab(0);
    EXPECT_EQ(switches.count(), 2);
    EXPECT_EQ(scenes.last().at(0).value<ui::SceneType>(), ui::SceneTypeStore);
    EXPECT_TRUE(dock->storeTab()->isChecked());
}

TEST_F(TitleDockTest, ModelSignalsReachTheDock)
{
    KivTitleDockWidget &dock = makeDock();
    emit games()->sigSwitchSceneFromElsewhere(ui::SceneTypeGame, 42);
    EXPECT_TRUE(dock.myGamesTab()->isChecked());
    emit games()->sigGotoStartGameFromElsewhere(ui::SceneTypeStore, 42);
    EXPECT_TRUE(dock.storeTab()->isChecked());
    emit games()->sigSwitchGameFromPush(42);
    EXPECT_TRUE(dock.myGamesTab()->isChecked());

    emit games()->sigSwitchTitleDockStatus(true);
    EXPECT_TRUE(dock.tabArea()->isHidden());
    emit games()->sigSwitchTitleDockStatus(false);
    EXPECT_FALSE(dock.tabArea()->isHidden());

    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    dock.updateMessageDot({0, 1});
    emit notifications->sigNotificationDlgVisibleChanged(false);
    EXPECT_TRUE(viewModel().messageDotVisible());
    emit notifications->sigNotificationDlgVisibleChanged(true);
    EXPECT_FALSE(viewModel().messageDotVisible());

    // The friends list's count refreshes the entry's dot.
    const auto friends = ModelProvider::getModel<FriendListModel>();
    dock.friendEntry()->show();
    friends->setFriendRequestCount(2);
    emit friends->sigFriendRequestCountAck(2);
    ASSERT_NE(dock.friendEntry()->findChild<QLabel *>(), nullptr);
    EXPECT_TRUE(dock.friendEntry()->findChild<QLabel *>()->isVisibleTo(dock.friendEntry()));

    // The launcher's commands arrive from the IPC model.
    LogCapture log;
    const auto ipc = ModelProvider::getModel<IpcModel>();
    emit ipc->sigT8Downgrade(27);
    emit ipc->sigT8Init(27);
    emit ipc->sigSimulateUIFromCommand(0, false, 0);
    EXPECT_EQ(log.count("processT8Downgrade gameId=27"), 1);
    EXPECT_EQ(log.count("processT8Init gameId=27"), 1);
    EXPECT_EQ(log.count("processSimUIFromCommand gameId=0, isStartGame"), 1);
}

TEST_F(TitleDockTest, TheLaunchersCommandsActOnlyOnTheT8TitleAndStopWhileSignedOut)
{
    makeDock();
    QSignalSpy tourist(games().get(), &MyGamesModel::sigClearTouristGame);
    QSignalSpy switches(games().get(), &MyGamesModel::sigSwitchGame);
    QSignalSpy inits(ModelProvider::getModel<K204Model>().get(), &K204Model::sigInit);
    LogCapture log;

    viewModel().processT8Downgrade(27);
    viewModel().processT8Init(63);
    EXPECT_EQ(tourist.count(), 0);
    EXPECT_EQ(requests->requested, 0);

    viewModel().processT8Downgrade(28);
    EXPECT_EQ(tourist.count(), 1);
    EXPECT_TRUE(log.contains("not login, goto login page"));
    EXPECT_EQ(requests->requested, 28);
    EXPECT_EQ(repository()->lastGameId(), 28);
    EXPECT_TRUE(games()->getHideMoreGames());
    EXPECT_TRUE(dock->myGamesTab()->isChecked());
    EXPECT_EQ(switches.count(), 0);
    EXPECT_EQ(inits.count(), 0);

    signInLocally();
    QSignalSpy buys(games().get(), &MyGamesModel::sigAutoBuyGame);
    QSignalSpy briefs(games().get(), &MyGamesModel::sigFetchGamesBrief);
    viewModel().processT8Init(46);
    EXPECT_EQ(briefs.count(), 1);
    ASSERT_EQ(buys.count(), 1) << "46 is not in the library";
    EXPECT_EQ(buys.at(0).at(0).toInt(), 46);
    EXPECT_TRUE(log.contains("sigAutoBuyGame gameId=46"));
    EXPECT_EQ(inits.count(), 1);
}

TEST_F(TitleDockTest, TheSchemeCommandOpensTheStoreOrTheGameAndRefusesNegativeIds)
{
    makeDock();
    signInLocally();
    fetchBriefList(QStringLiteral("many"));
    const auto sql = ModelProvider::getModel<SqlModel>();
    QSignalSpy scenes(games().get(), &MyGamesModel::sigSwitchSceneFromAction);
    QSignalSpy titleDock(games().get(), &MyGamesModel::sigSimTitleDockAction);
    QSignalSpy home(games().get(), &MyGamesModel::sigJumpToHomePage);
    QSignalSpy v63(games().get(), &MyGamesModel::sigSwitchV63GameToStart);
    QSignalSpy branches(games().get(), &MyGamesModel::sigGameBranchSwitched);
    QSignalSpy presses(games().get(), &MyGamesModel::simClickGameStartBtn);
    QSignalSpy buys(games().get(), &MyGamesModel::sigAutoBuyGame);
    QSignalSpy banners(games().get(), &MyGamesModel::sigRollUpGamesBanner);
    QSignalSpy switches(games().get(), &MyGamesModel::sigSwitchGame);

    viewModel().processSimUIFromCommand(0, true, 81);
    // Once by the command, once by the store tab that the dock clicks on sigSimTitleDockAction.
    ASSERT_EQ(scenes.count(), 2);
    for (const QList<QVariant> &scene : scenes)
        EXPECT_EQ(scene.at(0).value<ui::SceneType>(), ui::SceneTypeStore);
    EXPECT_EQ(titleDock.count(), 1);
    EXPECT_EQ(home.count(), 1);
    EXPECT_TRUE(dock->storeTab()->isChecked());
    EXPECT_EQ(requests->requested, 0) << "the store opens no game";

    // An unknown record: the start waits for the game's page.
    viewModel().processSimUIFromCommand(5000, true, 0);
    EXPECT_EQ(requests->requested, 5000);
    EXPECT_EQ(requests->startup, 5000);
    EXPECT_EQ(presses.count(), 0);
    EXPECT_EQ(banners.count(), 0) << "a start rolls no banner";

    // The two volumes of the V63 title start through their own signal.
    viewModel().processSimUIFromCommand(81, false, 1);
    ASSERT_EQ(v63.count(), 1);
    EXPECT_EQ(v63.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(v63.at(0).at(1).toBool());
    EXPECT_EQ(switches.last().at(0).toInt(), 81) << "81 is in the library";
    EXPECT_EQ(banners.count(), 1);

    // A branch target switches the branch; without one nothing more happens.
    viewModel().processSimUIFromCommand(42, false, 207);
    ASSERT_EQ(branches.count(), 1);
    EXPECT_EQ(branches.at(0).at(0).toInt(), 42);
    EXPECT_EQ(branches.at(0).at(1).toInt(), 207);
    viewModel().processSimUIFromCommand(42, false, 0);
    EXPECT_EQ(branches.count(), 1);

    // A hidden game comes back.
    sql->appendHiddenGame(QStringLiteral("42"));
    viewModel().processSimUIFromCommand(42, false, 0);
    EXPECT_FALSE(sql->isHiddenGame(QStringLiteral("42")));

    // A negative id changes nothing.
    const int requested = requests->requested;
    const int lastGame = repository()->lastGameId();
    const int scenesBefore = scenes.count();
    const int buysBefore = buys.count();
    LogCapture log;
    for (const bool start : {true, false})
        viewModel().processSimUIFromCommand(-3, start, 0);
    EXPECT_EQ(log.count("processSimUIFromCommand ignores the negative game id -3"), 2);
    EXPECT_EQ(log.count("processSimUIFromCommand gameId=-3"), 0) << "one line each";
    EXPECT_EQ(requests->requested, requested);
    EXPECT_EQ(repository()->lastGameId(), lastGame);
    EXPECT_EQ(scenes.count(), scenesBefore);
    EXPECT_EQ(buys.count(), buysBefore);
    EXPECT_EQ(requests->startup, 5000);
}

TEST_F(TitleDockTest, TheDownloadMenuDrivesTheDownloadButtonAndOpensForAToolApp)
{
    setReleased(true);
    makeDock();
    ASSERT_TRUE(QTest::qWaitFor([this] { return viewModel().downloadMenu() != nullptr; }, 5000));
    KivDownloadMenu *menu = viewModel().downloadMenu();
    EXPECT_EQ(menu->parent(), getMainWindow());
    ASSERT_NE(viewModel().notificationsMenu(), nullptr);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(viewModel().notificationsMenu()->isVisible());

    emit menu->sigMenuStatus(false);
    EXPECT_FALSE(dock->downloadButton()->isHidden());

    // Only a tool app's start (status 1) opens the menu, on the next turn.
    const auto apps = ModelProvider::getModel<AppRegularModel>();
    emit apps->sigUpdateStatus(5, 2);
    emit apps->sigUpdateStatus(5, 1);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));

    // While it shows, a change of its entries leaves the button alone; hiding empty hides it.
    emit menu->sigMenuStatus(true);
    EXPECT_FALSE(dock->downloadButton()->isHidden());
    menu->hide();
    emit menu->sigHide();
    EXPECT_EQ(dock->downloadButton()->isHidden(), menu->isEmpty());
}
