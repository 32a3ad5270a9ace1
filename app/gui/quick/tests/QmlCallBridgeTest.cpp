// The QML views' bridge: each invokable reaches its model signal, query or setting, and the
// models' signals reach the views as the bridge's own.
#include "QmlCallBridge.h"

#include "DialogTest.h"
#include "FriendListModel.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "SandboxHome.h"
#include "UserSessionModel.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <functional>

// The cases call the bridge and watch the models, or the other way round. Both sides get their
// models from ModelProvider, so a signal the bridge emits on a model reaches a spy set on the
// pointer held here.
class QmlCallBridgeTest : public DialogTest
{
protected:
    // The settings the cases write stay in the case's own home.
    void TearDown() override { closeClient(); }

    // Declaration order matters: the folder must exist before the home that takes its path, and
    // the models are fetched after both. Destruction runs backwards, so the folder is removed
    // last.
    QTemporaryDir homeFolder;
    SandboxHome home{homeFolder.path()};
    std::shared_ptr<FriendListModel> friends = ModelProvider::getModel<FriendListModel>();
    std::shared_ptr<MyGamesModel> games = ModelProvider::getModel<MyGamesModel>();
    std::shared_ptr<RepositoryModel> repository = ModelProvider::getModel<RepositoryModel>();
};

TEST_F(QmlCallBridgeTest, InvokablesEmitTheirModelRequests)
{
    QmlCallBridge bridge;
    // One row of the table: the object and signal to watch, the call that should cause it, and the
    // exact arguments expected. The name only labels failures.
    struct Case
    {
        const char *name;
        QObject *sender;
        QMetaMethod signal;
        std::function<void()> call;
        QVariantList arguments;
    };
    // Turns signals of different types into one QMetaMethod type, so they can all share a single
    // field of the table.
    const auto of = [](auto signal) { return QMetaMethod::fromSignal(signal); };
    // Some calls send more than they were given. topStatus with "7" emits "7" and true, and
    // requestGameAccount with "4" emits "4" and -1, where QOverload picks the two-argument form of
    // the signal. topStatus is invoked by name through the meta-object. The lambdas hold the
    // bridge by reference, so it must outlive the table.
    const Case cases[] = {
        {"updateStage", friends.get(), of(&FriendListModel::sigStage), [&] { bridge.updateStage(2); }, {2}},
        {"topStatus", friends.get(), of(&FriendListModel::sigTopStatus),
         [&] { QMetaObject::invokeMethod(&bridge, "topStatus", Q_ARG(QString, "7")); }, {"7", true}},
        {"agreeFriendRequest", friends.get(), of(&FriendListModel::sigGetFriend),
         [&] { bridge.agreeFriendRequest("8"); }, {"8"}},
        {"requestFriendList", friends.get(), of(&FriendListModel::sigGetFriends),
         [&] { bridge.requestFriendList(10); }, {10}},
        {"requestUpdateFriend", friends.get(), of(&FriendListModel::sigUpdateFriend),
         [&] { bridge.requestUpdateFriend("8"); }, {"8"}},
        {"requestFriendsStatus", friends.get(), of(&FriendListModel::sigSomeOnlineReq),
         [&] { bridge.requestFriendsStatus({"1", "2"}); }, {QStringList{"1", "2"}}},
        {"requestDelFriend", friends.get(), of(&FriendListModel::sigDelFriend),
         [&] { bridge.requestDelFriend("9"); }, {"9"}},
        {"requestStickFriend", friends.get(), of(&FriendListModel::sigStickTopReq),
         [&] { bridge.requestStickFriend("9", false); }, {"9", false}},
        {"requestUserSearch", friends.get(), of(&FriendListModel::sigUserSearchReq),
         [&] { bridge.requestUserSearch("abc", true); }, {"abc", true}},
        {"requestAddFriendRequest", friends.get(), of(&FriendListModel::sigAddFriendRequestReq),
         [&] { bridge.requestAddFriendRequest("5"); }, {"5"}},
        {"requestFriendRequestList", friends.get(), of(&FriendListModel::sigFriendRequestListReq),
         [&] { bridge.requestFriendRequestList(true); }, {true}},
        {"requestApproveFriendRequest", friends.get(),
         of(&FriendListModel::sigApproveFriendRequestReq),
         [&] { bridge.requestApproveFriendRequest(31); }, {31}},
        {"requestRejectFriendRequest", friends.get(), of(&FriendListModel::sigRejectFriendRequestReq),
         [&] { bridge.requestRejectFriendRequest(32); }, {32}},
        {"requestFriendRequestCount", friends.get(), of(&FriendListModel::sigFriendRequestCountReq),
         [&] { bridge.requestFriendRequestCount(); }, {}},
        {"requestGameAccount", friends.get(),
         of(QOverload<QString, int>::of(&FriendListModel::sigGameAccountReq)),
         [&] { bridge.requestGameAccount("4"); }, {"4", -1}},
        {"requestModifyNickName", friends.get(), of(&FriendListModel::sigRemarkNameModifyReq),
         [&] { bridge.requestModifyNickName("4", "Pal"); }, {"4", "Pal"}},
        {"requestGameProfiles", friends.get(), of(&FriendListModel::sigGameProfilesReq),
         [&] { bridge.requestGameProfiles(); }, {}},
        {"networkOfflineToast", friends.get(), of(&FriendListModel::sigToastNetworkError),
         [&] { bridge.networkOfflineToast(); }, {}},
        {"hiddenFriendsBar", friends.get(), of(&FriendListModel::sigHiddenFriendsBar),
         [&] { bridge.hiddenFriendsBar(); }, {}},
        {"batchUninstall 0", games.get(), of(&MyGamesModel::sigClearPopper),
         [&] { bridge.batchUninstall(0); }, {}},
        {"setQrCodeTipsVisible", games.get(), of(&MyGamesModel::sigSetQrCodeTipsVisible),
         [&] { bridge.setQrCodeTipsVisible(12, false); }, {12, false}},
        {"openGameDetailPage", friends.get(), of(&FriendListModel::sigOpenGameDetailPage),
         [&] { bridge.openGameDetailPage(12); }, {12}},
        {"openPlayerMainPage", friends.get(), of(&FriendListModel::sigOpenPlayerMainPage),
         [&] { bridge.openPlayerMainPage("3", 12); }, {"3", 12}},
    };
    for (const Case &c : cases) {
        // A new spy for each row, made just before the call, so emissions from earlier rows are
        // not counted.
        QSignalSpy spy(c.sender, c.signal);
        c.call();
        // Stops the case on a wrong count, because first() on an empty spy would be invalid.
        ASSERT_EQ(spy.count(), 1) << c.name;
        EXPECT_EQ(spy.first(), c.arguments) << c.name;
    }

    // The table covers 0, which clears the popper; this covers the other branch, where 1 must not
    // emit that signal.
    QSignalSpy popper(games.get(), &MyGamesModel::sigClearPopper);
    bridge.batchUninstall(1);
    EXPECT_EQ(popper.count(), 0);
}

TEST_F(QmlCallBridgeTest, PageOpenersFollowTheSubChannelSetting)
{
    QmlCallBridge bridge;
    QSignalSpy pages(friends.get(), &FriendListModel::sigOpenGameDetailPage);
    // Only the value 1 suppresses the page; 0 and 2 both let the request through. The setting is
    // changed after the bridge was built, so the bridge has to consult it at each call.
    for (const int value : {0, 1, 2}) {
        repository->setSubChannelHideFunction(value);
        // Without this the count would add up over the three values and the expected 0 or 1 would
        // not hold.
        pages.clear();
        bridge.openGameDetailPage(5);
        EXPECT_EQ(pages.count(), value == 1 ? 0 : 1) << value;
    }
}

TEST_F(QmlCallBridgeTest, QrCodeTipsAndQuestionWindow)
{
    QmlCallBridge bridge;
    QSignalSpy question(games.get(), &MyGamesModel::sigShowQrCodeQuestionWindow);
    // Asking does not mark the question as displayed, so two calls give two signals. Once the
    // repository has game 12 marked, the third call adds nothing and the count stays at 2.
    bridge.handleQrCodeQustionWindow(12);
    bridge.handleQrCodeQustionWindow(12);
    EXPECT_EQ(question.count(), 2);
    repository->setQrCodeQuestionWindowDisplayed(12);
    bridge.handleQrCodeQustionWindow(12);
    EXPECT_EQ(question.count(), 2);

    EXPECT_TRUE(repository->needSwitchAccountTips(12));
    // Adding the same game twice must leave the same answer as adding it once: no more tips needed
    // for 12.
    bridge.addQrCodeTipsRepository(12);
    bridge.addQrCodeTipsRepository(12);
    EXPECT_FALSE(repository->needSwitchAccountTips(12));

    bridge.setLoginUseOtherAccount(12, true);
    EXPECT_TRUE(bridge.isLoginUseOtherAccount(12));
    // The choice is kept per game, so setting it for 12 leaves 13 at its default.
    EXPECT_FALSE(bridge.isLoginUseOtherAccount(13));
}

TEST_F(QmlCallBridgeTest, QueriesAndRelayedSignals)
{
    QmlCallBridge bridge;
    // Nobody has signed in yet in this case, which is why the bridge reports a tourist; an unknown
    // user id gives an empty map.
    EXPECT_TRUE(bridge.isTourist());
    EXPECT_TRUE(bridge.usrBaseInfo("nobody").toMap().isEmpty());
    EXPECT_EQ(bridge.getFriendRequestCount(), 0);
    // The bridge already exists when the count changes, so the second answer shows that it follows
    // the model and does not keep the number it first saw.
    friends->setFriendRequestCount(4);
    EXPECT_EQ(bridge.getFriendRequestCount(), 4);
    EXPECT_FALSE(bridge.findGameAccount("x").toMap().value("has_local").toBool());

    QSignalSpy deletes(&bridge, &QmlCallBridge::delAck);
    emit friends->sigDelFriendNotify("7");
    // The model's signal carries only the id, and the bridge adds the true.
    EXPECT_EQ(deletes.last(), (QVariantList{"7", true}));
    QSignalSpy errors(&bridge, &QmlCallBridge::serverError);
    emit ModelProvider::getModel<MiscModel>()->sigServerToast("boom");
    EXPECT_EQ(errors.last(), (QVariantList{"boom"}));
    QSignalSpy signedIn(&bridge, &QmlCallBridge::loginState);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Two session signals end in one bridge signal: login arrives as true and logout as false.
    // Both arguments of the login signal are false here, so the true does not come from them.
    emit session->sigUserDidLogin(false, false);
    emit session->sigUserDidLogout();
    ASSERT_EQ(signedIn.count(), 2);
    EXPECT_TRUE(signedIn.at(0).at(0).toBool());
    EXPECT_FALSE(signedIn.at(1).at(0).toBool());
    QSignalSpy running(&bridge, &QmlCallBridge::gameState);
    emit friends->sigGameState(true);
    EXPECT_EQ(running.last(), (QVariantList{true}));

    // No main window: the rectangle is empty and nothing connects.
    EXPECT_EQ(bridge.getMainWindowRect(), QRect());
    // Runs whatever the bridge left for the event loop while there is still no main window to
    // connect to.
    QCoreApplication::processEvents();

    // With the main window, its native window's screen change arrives once the loop ran.
    MainWindow *window = showMainWindow();
    // A second bridge, built after the window is shown, so that its delayed connection finds one.
    QmlCallBridge hosted;
    QSignalSpy screens(&hosted, &QmlCallBridge::screenChanged);
    ASSERT_NE(window->windowHandle(), nullptr);
    // Emitted by hand with the current screen, so no second monitor is needed. The loop has not
    // run since the bridge was built, so this first emission must not arrive; the one after
    // processEvents() must arrive exactly once.
    emit window->windowHandle()->screenChanged(window->windowHandle()->screen());
    EXPECT_EQ(screens.count(), 0);
    QCoreApplication::processEvents();
    emit window->windowHandle()->screenChanged(window->windowHandle()->screen());
    EXPECT_EQ(screens.count(), 1);
    // The rectangle is the window's content geometry, in contrast to the empty one given without a
    // window.
    EXPECT_EQ(hosted.getMainWindowRect(), window->contentGeometry());
}
