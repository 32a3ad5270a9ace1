// The player's friends. This holds the signals by which the friends list and the game runtime
// tell each other about running games; the friends subsystem brings the rest.
#pragma once

#include "Model.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <mutex>

class FriendListModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 23;

    void init() override {}
    void uninit() override {}

    // The number of pending friend requests, as the friends list last counted them; 0 before.
    int friendRequestCount() const { return m_friendRequestCount; }
    void setFriendRequestCount(int count) { m_friendRequestCount = count; }

    // Drops the signed-in user's data: the pending friend-request count.
    void clearUserData();
    // Asks the web API for the number of pending friend requests. The answer is stored and reaches
    // sigFriendRequestCountAck; a reply for another user than the one who asked is dropped.
    void requestFriendRequestCount();

    // Whether selecting the store tab brings the store page back to its start page; a person
    // page opened from the friends list clears it for that one switch. Any thread.
    bool resetOnStoreTab() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_resetOnStoreTab;
    }
    void setResetOnStoreTab(bool reset)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_resetOnStoreTab = reset;
    }

    // Asks the web API for the online status of `uids`. A reply that names the signed-in user
    // replaces the game library's own playing apps; without `update` every reply ends with
    // MyGamesModel::sigCheckCrossDeviceLoginAck(gameId), and a failed one with
    // GameStateModel::sigResetGameStatus(gameId) instead. A reply for another signed-in user than
    // the one who asked is dropped. Any thread; the completion runs on the GUI thread.
    void requestOnlineStatus(QStringList uids, bool update, int gameId);
    // True when the signed-in user's playing apps list the game only with other devices' ids
    // (a non-empty device list without this device's id). GUI thread.
    bool needCrossDeviceLoginCheck(int appId) const;

signals:
    // The online players' apps: a list whose first element is a map with "uid",
    // "new_startup_game_device_id" and "new_startup_game_app_id".
    void sigOnlinersAppAck(QVariant data);
    // 1 when a game starts running, 0 when none runs any more.
    void sigGameState(int state);
    // The friends list opens a player's main page, or a game's detail page.
    void sigOpenPlayerMainPage(QString userId, int gameId);
    void sigOpenGameDetailPage(int gameId);
    // The friends service's connection came up (true) or went down (false).
    void sigNetworkStateChange(bool isOnline);
    // The friends page asks to delete a friend; once the player confirmed, the delete request.
    void sigDelFriend(QString userId);
    void sigDelFriendReq(QString userId);
    // The friends list counted its pending friend requests.
    void sigFriendRequestCountAck(int count);
    // The friends sidebar asks to be folded away, or to be opened.
    void sigHiddenFriendsBar();
    void sigShowFriendList();
    // The friends list hit a network error.
    void sigToastNetworkError();

private:
    std::atomic<int> m_friendRequestCount{0};
    mutable std::mutex m_mutex;
    bool m_resetOnStoreTab = true;
};
