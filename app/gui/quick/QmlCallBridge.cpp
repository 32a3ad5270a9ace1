/*
 * Passes calls and events between QML views and the models, keeping no data of its own. An
 * invokable that needs a model looks it up afresh, then emits one of its signals, queries it or
 * changes a setting; without the model it does nothing or returns a fallback. Replies to emitted
 * requests are not returned but arrive through model signals, which the constructor ties to the
 * bridge's own. Those ties are made once, so ModelProvider must already hand out the models when a
 * bridge is built. The main window's screen changes are hooked up later, from the event loop.
 */
#include "QmlCallBridge.h"

#include "BehaviorModel.h"
#include "FriendListModel.h"
#include "KivMainViewManager.h"
#include "LinkOpener.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace {

// The returned shared_ptr keeps the model alive while the caller uses it. It can be null, so
// callers test it first.
std::shared_ptr<FriendListModel> friendList()
{
    return ModelProvider::getModel<FriendListModel>();
}

// The pages the friends views open stay closed while the sub-channel hides its functions.
bool pagesOpen()
{
    // Without a repository the pages count as open. The setting is read on each call, so a change
    // takes effect at the next one.
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return !repository || !repository->subChannelHideFunction();
}

// Emits a request signal of the friend list model.
template <class Signal, class... Args>
void request(Signal signal, Args &&...args)
{
    // Signals are public member functions, so a pointer to one can be called on the model from
    // outside. Without a model the request is dropped and the view gets no reply. The signal's
    // type is deduced from the pointer, so an overloaded signal would have to be picked with
    // QOverload at the call.
    if (const auto model = friendList())
        emit(model.get()->*signal)(std::forward<Args>(args)...);
}

} // namespace

QmlCallBridge::QmlCallBridge(QObject *parent)
    : QObject(parent)
{
    // A model missing at this moment stays unconnected for this bridge's whole life, even if the
    // invokables find it later. Qt drops the connections when either end is destroyed, so no
    // pointer to the model has to be kept.
    if (const auto model = friendList()) {
        const FriendListModel *m = model.get();
        connect(m, &FriendListModel::sigFriendsAck, this, &QmlCallBridge::friendsAck);
        connect(m, &FriendListModel::sigAppendFriendsAck, this, &QmlCallBridge::appendFriendsAck);
        connect(m, &FriendListModel::sigStickersAck, this, &QmlCallBridge::stickersAck);
        connect(m, &FriendListModel::sigOnlinersAck, this, &QmlCallBridge::onlinersAck);
        connect(m, &FriendListModel::sigUpdateOnlinersAck, this, &QmlCallBridge::updateOnlinersAck);
        connect(m, &FriendListModel::sigDelFriendAck, this, &QmlCallBridge::delAck);
        connect(m, &FriendListModel::sigStickTopAck, this, &QmlCallBridge::stickerAck);
        connect(m, &FriendListModel::sigRemarkNameModifyAck, this,
                &QmlCallBridge::nickNameModifiedAck);
        connect(m, &FriendListModel::sigGameAccountsAck, this, &QmlCallBridge::gameAccountsAck);
        connect(m, &FriendListModel::sigUpdateFriendAck, this, &QmlCallBridge::updateFriendAck);
        // This signal brings a uid but no result, so it is passed on as a successful removal;
        // views handle it and the reply to their own request through the same delAck.
        connect(m, &FriendListModel::sigDelFriendNotify, this,
                [this](QString uid) { emit delAck(uid, true); });
        connect(m, &FriendListModel::sigUserSearchAck, this, &QmlCallBridge::userSearchAck);
        connect(m, &FriendListModel::sigAddFriendRequestAck, this,
                &QmlCallBridge::addFriendRequestAck);
        connect(m, &FriendListModel::sigFriendRequestListAck, this,
                &QmlCallBridge::friendRequestListAck);
        connect(m, &FriendListModel::sigApproveFriendRequestAck, this,
                &QmlCallBridge::approveFriendRequestAck);
        connect(m, &FriendListModel::sigRejectFriendRequestAck, this,
                &QmlCallBridge::rejectFriendRequestAck);
        connect(m, &FriendListModel::sigFriendRequestCountAck, this,
                &QmlCallBridge::friendRequestCountAck);
    }
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        // The signal is overloaded, so QOverload names the two-bool form; both values are dropped.
        // Only changes are relayed: a bridge built after sign-in emits nothing for it, and a view
        // gets its starting state from isTourist.
        connect(session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
                [this] { emit loginState(true); });
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                [this] { emit loginState(false); });
        connect(session.get(), &UserSessionModel::sigAvatarChange, this,
                &QmlCallBridge::avatarChange);
    }
    if (const auto model = friendList())
        connect(model.get(), &FriendListModel::sigNetworkStateChange, this,
                &QmlCallBridge::networkRestore);
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        connect(misc.get(), &MiscModel::sigServerToast, this, &QmlCallBridge::serverError);
    if (const auto model = friendList())
        connect(model.get(), &FriendListModel::sigGameState, this, &QmlCallBridge::gameState);
    // Zero delay puts the call off until control is back in the event loop, so the main window can
    // finish being set up first. With this as context, the call is cancelled if the bridge is
    // destroyed before then.
    QTimer::singleShot(0, this, &QmlCallBridge::connectScreenChanged);
}

void QmlCallBridge::connectScreenChanged()
{
    MainWindow *window = getMainWindow();
    if (!window)
        return;
    // A widget has no window handle until its native window is created. This runs once per bridge,
    // so the handle must exist by now for screenChanged to be relayed. The QScreen argument is
    // dropped.
    if (QWindow *native = window->windowHandle())
        connect(native, &QWindow::screenChanged, this, &QmlCallBridge::screenChanged);
}

QVariant QmlCallBridge::getUserInfo()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // The fallback is an empty map, so QML still gets an object and reading a field gives
    // undefined instead of a type error.
    return session ? session->getUserInfoMap() : QVariantMap();
}

QVariant QmlCallBridge::usrBaseInfo(QString uid)
{
    const auto model = friendList();
    return model ? model->friendInfo(uid) : QVariantMap();
}

int QmlCallBridge::getFriendRequestCount()
{
    const auto model = friendList();
    return model ? model->friendRequestCount() : 0;
}

QRect QmlCallBridge::getMainWindowRect()
{
    const MainWindow *window = getMainWindow();
    return window ? window->contentGeometry() : QRect();
}

QVariant QmlCallBridge::findGameAccount(QString uid)
{
    const auto model = friendList();
    // Unlike the map fallback of usrBaseInfo, an invalid QVariant reaches QML as undefined.
    return model ? model->findGameAccount(uid) : QVariant();
}

void QmlCallBridge::openPlayerMainPage(QString user_id, int game_id)
{
    if (pagesOpen())
        request(&FriendListModel::sigOpenPlayerMainPage, user_id, game_id);
}

void QmlCallBridge::openGameDetailPage(int game_id)
{
    if (pagesOpen())
        request(&FriendListModel::sigOpenGameDetailPage, game_id);
}

void QmlCallBridge::behaviorAction(int type)
{
    // The range check below guards this array's two entries: type 1 reports
    // "friend_avatar_button_click", while 2 returns early. A new event needs both changed
    // together.
    static const char *const events[] = {"add_friend_button_click", "friend_avatar_button_click"};
    if (type < 0 || type > 1)
        return;
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->OnBehavior(events[type]);
}

void QmlCallBridge::networkOfflineToast()
{
    request(&FriendListModel::sigToastNetworkError);
}

void QmlCallBridge::batchUninstall(int type)
{
    if (type != 0)
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigClearPopper();
}

void QmlCallBridge::processAccountAction(bool)
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        emit session->sigRequestUserOpenAccountInformation();
}

void QmlCallBridge::hiddenFriendsBar()
{
    request(&FriendListModel::sigHiddenFriendsBar);
}

void QmlCallBridge::updateStage(int stage)
{
    request(&FriendListModel::sigStage, stage);
}

void QmlCallBridge::topStatus(QString uid, bool status)
{
    request(&FriendListModel::sigTopStatus, uid, status);
}

void QmlCallBridge::agreeFriendRequest(QString uid)
{
    request(&FriendListModel::sigGetFriend, uid);
}

void QmlCallBridge::requestFriendList(int pagesize)
{
    request(&FriendListModel::sigGetFriends, pagesize);
}

void QmlCallBridge::requestFriend(QString uid)
{
    request(&FriendListModel::sigGetFriend, uid);
}

void QmlCallBridge::requestUpdateFriend(QString uid)
{
    request(&FriendListModel::sigUpdateFriend, uid);
}

void QmlCallBridge::requestFriendsStatus(QStringList uids)
{
    request(&FriendListModel::sigSomeOnlineReq, uids);
}

void QmlCallBridge::requestDelFriend(QString uid)
{
    request(&FriendListModel::sigDelFriend, uid);
}

void QmlCallBridge::requestStickFriend(QString uid, bool pin)
{
    request(&FriendListModel::sigStickTopReq, uid, pin);
}

void QmlCallBridge::requestUserSearch(QString text, bool isLoadMore)
{
    request(&FriendListModel::sigUserSearchReq, text, isLoadMore);
}

void QmlCallBridge::requestAddFriendRequest(QString uid)
{
    request(&FriendListModel::sigAddFriendRequestReq, uid);
}

void QmlCallBridge::requestFriendRequestList(bool resetCursor)
{
    request(&FriendListModel::sigFriendRequestListReq, resetCursor);
}

void QmlCallBridge::requestApproveFriendRequest(int requestId)
{
    // The click is reported before the request goes out and whatever becomes of it, so the event
    // counts clicks, not accepted friends.
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->OnBehavior("accept_friend_button_click");
    request(&FriendListModel::sigApproveFriendRequestReq, requestId);
}

void QmlCallBridge::requestRejectFriendRequest(int requestId)
{
    request(&FriendListModel::sigRejectFriendRequestReq, requestId);
}

void QmlCallBridge::requestFriendRequestCount()
{
    request(&FriendListModel::sigFriendRequestCountReq);
}

void QmlCallBridge::requestGameAccount(QString user_id)
{
    request(&FriendListModel::sigGameAccountReq, user_id, -1);
}

void QmlCallBridge::requestModifyNickName(QString user_id, QString new_nick_name)
{
    request(&FriendListModel::sigRemarkNameModifyReq, user_id, new_nick_name);
}

void QmlCallBridge::requestGameProfiles()
{
    request(&FriendListModel::sigGameProfilesReq);
}

bool QmlCallBridge::isSupportQrCode(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games && games->getShowThirdPartyAccountLoginOption(gameId);
}

bool QmlCallBridge::isLoginUseOtherAccount(int gameId)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    return repository && repository->loginUseOtherAccount(gameId);
}

void QmlCallBridge::setLoginUseOtherAccount(int gameId, bool checked)
{
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->setLoginUseOtherAccount(gameId, checked);
}

void QmlCallBridge::setQrCodeTipsVisible(int gameId, bool visible)
{
    // Emits for either value without checking the game; setQrcodeTipsState applies conditions and
    // can only show the tips.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigSetQrCodeTipsVisible(gameId, visible);
}

void QmlCallBridge::addQrCodeTipsRepository(int gameId)
{
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->setSwitchAccountTipsClosed(gameId);
}

void QmlCallBridge::setQrcodeTipsState(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // Both models are needed for the test below; these two game ids never get the tips from here.
    if (!games || !repository || gameId == 42 || gameId == 36)
        return;
    // All four conditions must hold. A game that offers the option, with the other three answers
    // false, gets the signal; if loginUseOtherAccount is true, nothing is emitted, and tips
    // already visible are not hidden.
    if (games->getShowThirdPartyAccountLoginOption(gameId)
        && !games->getCloseThirdPartyAccountLoginTips(gameId)
        && !repository->needSwitchAccountTips(gameId) && !repository->loginUseOtherAccount(gameId))
        emit games->sigSetQrCodeTipsVisible(gameId, true);
}

void QmlCallBridge::handleQrCodeQustionWindow(int gameId)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // A missing repository counts as not displayed yet, so the window is still asked for. The mark
    // is only read here, not set.
    if (repository && repository->isQrCodeQuestionWindowDisplayed(gameId))
        return;
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigShowQrCodeQuestionWindow(gameId);
}

bool QmlCallBridge::isTourist()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // A missing session counts as signed out, so views fall back to their guest state.
    return !session || !session->isLogin();
}

void QmlCallBridge::openExternalLink(QString url)
{
    Util::openExternalLink(QUrl(url));
}
