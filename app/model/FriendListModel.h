// The player's friends: what the client knows of the signed-in user's friends (their records,
// online state, pins and game accounts), every web exchange of the friends feature, and the
// signal hub between the friends views and the IM manager on the worker thread.
//
// The request operations may run on any thread; their completions run on the GUI thread. Every
// member below is read and written under `m_mutex`, and no signal is emitted and no web call made
// while it is held. Every completion drops its reply when the signed-in user changed since the
// request, so one player's replies never reach the next player's data.
#pragma once

#include "Model.h"
#include "SocialData.h"

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <map>
#include <string>

struct ModelResult;

namespace FriendList::Friend {
// The user record of a single-user fetch, handed to the fetch's callback. The flags and the
// pin text are not filled by the reply.
using Res = FriendData;
using Callback = std::function<void(ModelResult, Res)>;
} // namespace FriendList::Friend

class FriendListModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 23;
    // The page size of the received friend requests and of the user search.
    static constexpr int kRequestPageSize = 30;
    static constexpr int kSearchPageSize = 10;

    void init() override {}
    // Disconnects every connection of this model's signals.
    void uninit() override;

    // ---- friend pages, pins and online status ----

    // The next page of `pageSize` friends (sigFriendsAck); the cursor advances with each reply.
    void requestFriendList(int pageSize);
    // The pinned friends, asked with the number of cached records as page size (sigStickersAck).
    void requestPinTopList();
    // Online status of `uids` (sigOnlinersAck then MyGamesModel::sigCheckCrossDeviceLoginAck
    // without `update`, sigUpdateOnlinersAck with it). A reply that names the signed-in user
    // replaces the game library's own playing apps; a failure without `update` emits
    // GameStateModel::sigResetGameStatus(gameId).
    void requestOnlineStatus(QStringList uids, bool update, int gameId);
    void requestUserOnlineStatus(std::string uid, bool update);
    // Every cached user's status, in ascending id order; asked also when nobody is cached.
    void requestAllOnlineStatus();
    // One user's record (sigAppendFriendsAck); `callback` (may be empty) runs after every reply.
    void requestFriend(std::string uid, FriendList::Friend::Callback callback);
    // Refreshes one friend's record (sigUpdateFriendAck) and status (sigUpdateOnlinersAck);
    // `callback` is never called.
    void requestUpdateFriend(std::string uid, FriendList::Friend::Callback callback);
    // A friend-status push: the first element updates the cache; both acknowledgements carry
    // `list` as received. GUI thread.
    void onOnlineStatusPushed(QVariant list);
    // True when the signed-in user's playing apps list the game only with other devices' ids
    // (a non-empty device list without this device's id). GUI thread.
    bool needCrossDeviceLoginCheck(int appId);

    // ---- requests, search, remark names, pins, removal, game accounts ----

    void requestAddFriend(QString uid);
    void requestDelFriend(QString uid);
    void requestStickTop(QString uid, bool pin);
    void requestModifyRemarkName(QString uid, QString name);
    // Ten users per page; without `loadMore` the search starts from the first page.
    void requestUserSearch(QString text, bool loadMore);
    // Asks the web API for the number of pending friend requests (sigFriendRequestCountAck).
    void requestFriendRequestCount();
    // Thirty received requests per page; `resetCursor` asks for the first page again.
    void requestFriendRequestList(bool resetCursor);
    // Each lowers the pending count by one on success (never below 0).
    void requestApproveFriendRequest(int requestId);
    void requestRejectFriendRequest(int requestId);
    // One user's game accounts; sigGameAccountsAck only when `gameId` is -1.
    void getGameAccount(QString uid, int gameId);
    // The game accounts of `uids` into the caches; no acknowledgement.
    void getGameAccountPage(QStringList uids);
    // The game accounts of every cached user and of the signed-in user.
    void requestGameProfiles();
    // The cached game accounts of `uid`: game_count, gaming, game_accounts, has_local. GUI thread.
    QVariant findGameAccount(QString uid) const;

    // The number of pending friend requests as last counted and adjusted; 0 before.
    int friendRequestCount() const { return m_friendRequestCount; }
    // Sets the count as a reply would; for the count's tests.
    void setFriendRequestCount(int count) { m_friendRequestCount = count; }
    // A copy of the cached record of `uid`, or an empty map.
    QVariantMap friendInfo(QString uid) const;
    // Whether the whole friend list and the whole pinned list were received.
    bool friendListComplete() const;
    bool pinTopListComplete() const;

    // Drops the signed-in user's data at sign-out: every cursor, both caches, both flags and the
    // pending count.
    void clearUserData();

    // The central window's mark that the store tab's next visit resets the store page; true at
    // construction, kept through sign-outs. Any thread.
    bool resetOnStoreTab() const;
    void setResetOnStoreTab(bool reset);

signals:
    // Requests of the views, carried to the IM manager on the worker thread.
    void sigStage(int stage);
    void sigTopStatus(QString uid, bool top);
    void sigGetFriend(QString uid);
    void sigUpdateFriend(QString uid);
    void sigGetFriends(int pageSize);
    // Asks the player to confirm removing this friend (the sidebar host).
    void sigDelFriend(QString userId);
    void sigSomeOnlineReq(QStringList uids);
    // The confirmed removal.
    void sigDelFriendReq(QString userId);
    void sigStickTopReq(QString uid, bool pin);
    void sigRemarkNameModifyReq(QString userID, QString new_remark_name);
    void sigGameAccountReq(QString userID, int gameId = -1);
    void sigUserSearchReq(QString text, bool loadMore);
    void sigAddFriendRequestReq(QString uid);
    void sigFriendRequestListReq(bool resetCursor);
    void sigApproveFriendRequestReq(int requestId);
    void sigRejectFriendRequestReq(int requestId);
    void sigFriendRequestCountReq();
    void sigGameProfilesReq();
    // The title bar shows the friends sidebar.
    void sigShowFriendList();

    // Acknowledgements, emitted on the GUI thread.
    void sigFriendsAck(QVariant friends);
    void sigStickersAck(QVariant uids);
    void sigOnlinersAck(QVariant statuses);
    // A friend-status push as received; its elements are maps with "uid" and, for a game started
    // elsewhere, "new_startup_game_device_id" and "new_startup_game_app_id".
    void sigOnlinersAppAck(QVariant data);
    void sigUpdateOnlinersAck(QVariant statuses);
    void sigDelFriendAck(QString uid, bool result);
    void sigStickTopAck(QString uid, bool result);
    void sigRemarkNameModifyAck(QVariant result);
    void sigGameAccountsAck(QVariant accounts, QVariant summary);
    void sigAppendFriendsAck(QVariant friends);
    void sigUpdateFriendAck(QVariant friendRecord);
    void sigUserSearchAck(QVariant users);
    void sigAddFriendRequestAck(QVariant result);
    void sigFriendRequestListAck(QVariant requests);
    void sigApproveFriendRequestAck(QVariant result);
    void sigRejectFriendRequestAck(QVariant result);
    void sigFriendRequestCountAck(int count);
    // A friend-removed push; the cache keeps the record until sign-out.
    void sigDelFriendNotify(QString uid);
    // The friends views open a player's main page, or a game's detail page.
    void sigOpenPlayerMainPage(QString user_id, int game_id);
    void sigOpenGameDetailPage(int game_id);
    void sigToastNetworkError();
    // A game is running (true) or none runs any more (false).
    void sigGameState(bool running);
    // The network came up (true) or went down (false).
    void sigNetworkStateChange(bool isOnline);
    // Folds the friends sidebar.
    void sigHiddenFriendsBar();

private:
    // Stores one user's accounts in the game-account cache and sets the record's `gaming`.
    void cacheGameAccounts(const QString &uid, const UserGameAccountData &data);
    // Emits MiscModel::sigServerToast for a failed search, friend request, approval or rejection;
    // nothing for the codes that end the sign-in.
    static void toastFailure(const ResponseBase &response);
    // Approve and reject share their completion.
    void answerFriendRequest(int requestId, bool approve);

    PageInfo m_searchPage;
    PageInfo m_requestPage;
    PageInfo m_pinTopPage;
    PageInfo m_friendPage;
    bool m_friendListComplete = false;
    bool m_pinTopListComplete = false;
    std::map<std::string, QVariantMap> m_friendCache;
    std::map<QString, UserGameAccountData> m_gameAccountCache;
    // Read without the lock by the friends entry button.
    std::atomic<int> m_friendRequestCount{0};
    mutable QMutex m_mutex;
    bool m_resetOnStoreTab = true;
};
