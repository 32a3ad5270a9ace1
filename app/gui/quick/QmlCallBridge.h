// The object the client's QML views call as "callBridge": their one way to native code. Its
// invokables turn a view's wish into a model signal, a model query or a settings access; its
// signals hand the friend list model's replies and a few session and window events to the views.
// Each QML host makes its own instance; every instance relays the same model signals. GUI thread.
#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>

class QmlCallBridge : public QObject
{
    Q_OBJECT

public:
    explicit QmlCallBridge(QObject *parent = nullptr);

    Q_INVOKABLE QVariant getUserInfo();
    Q_INVOKABLE QVariant usrBaseInfo(QString uid);
    Q_INVOKABLE int getFriendRequestCount();
    Q_INVOKABLE QRect getMainWindowRect();
    Q_INVOKABLE QVariant findGameAccount(QString uid);
    Q_INVOKABLE void openPlayerMainPage(QString user_id, int game_id);
    Q_INVOKABLE void openGameDetailPage(int game_id);
    // 0: the add-friend button was clicked, 1: a friend's avatar; other values report nothing.
    Q_INVOKABLE void behaviorAction(int type);
    Q_INVOKABLE void networkOfflineToast();
    // 0 closes the game library's pop-ups; other values do nothing.
    Q_INVOKABLE void batchUninstall(int type);
    Q_INVOKABLE void processAccountAction(bool block);
    Q_INVOKABLE void hiddenFriendsBar();
    Q_INVOKABLE void updateStage(int stage);
    Q_INVOKABLE void topStatus(QString uid, bool status = true);
    Q_INVOKABLE void agreeFriendRequest(QString uid);
    Q_INVOKABLE void requestFriendList(int pagesize);
    Q_INVOKABLE void requestFriend(QString uid);
    Q_INVOKABLE void requestUpdateFriend(QString uid);
    Q_INVOKABLE void requestFriendsStatus(QStringList uids);
    // Asks the sidebar host to confirm the removal.
    Q_INVOKABLE void requestDelFriend(QString uid);
    Q_INVOKABLE void requestStickFriend(QString uid, bool pin);
    Q_INVOKABLE void requestUserSearch(QString text, bool isLoadMore);
    Q_INVOKABLE void requestAddFriendRequest(QString uid);
    Q_INVOKABLE void requestFriendRequestList(bool resetCursor);
    Q_INVOKABLE void requestApproveFriendRequest(int requestId);
    Q_INVOKABLE void requestRejectFriendRequest(int requestId);
    Q_INVOKABLE void requestFriendRequestCount();
    Q_INVOKABLE void requestGameAccount(QString user_id);
    Q_INVOKABLE void requestModifyNickName(QString user_id, QString new_nick_name);
    Q_INVOKABLE void requestGameProfiles();
    Q_INVOKABLE bool isSupportQrCode(int gameId);
    Q_INVOKABLE bool isLoginUseOtherAccount(int gameId);
    Q_INVOKABLE void setLoginUseOtherAccount(int gameId, bool checked);
    Q_INVOKABLE void setQrCodeTipsVisible(int gameId, bool visible);
    Q_INVOKABLE void addQrCodeTipsRepository(int gameId);
    // Shows the switch-account tips again when the player closed them before and the game still
    // offers them.
    Q_INVOKABLE void setQrcodeTipsState(int gameId);
    Q_INVOKABLE void handleQrCodeQustionWindow(int gameId);
    // True while nobody is signed in: the only guest state the session knows.
    Q_INVOKABLE bool isTourist();
    // A server-given address of a view (a slide's link): opens web links only, through
    // Util::openExternalLink; anything else is logged and dropped.
    Q_INVOKABLE void openExternalLink(QString url);

signals:
    void appendFriendsAck(QVariant friends);
    void friendsAck(QVariant friends);
    void stickersAck(QVariant uids);
    void onlinersAck(QVariant statuses);
    void updateOnlinersAck(QVariant statuses);
    void delAck(QString uid, bool result);
    void stickerAck(QString uid, bool result);
    void nickNameModifiedAck(QVariant result);
    void gameAccountsAck(QVariant accounts, QVariant basic);
    void userSearchAck(QVariant users);
    void addFriendRequestAck(QVariant result);
    void friendRequestListAck(QVariant requests);
    void approveFriendRequestAck(QVariant result);
    void rejectFriendRequestAck(QVariant result);
    void friendRequestCountAck(int count);
    void updateFriendAck(QVariant friendRecord);
    void loginState(bool signedIn);
    void avatarChange(QString avatar);
    void networkRestore(bool online);
    void serverError(QString message);
    void gameState(bool running);
    void screenChanged();

private:
    void connectScreenChanged();
};
