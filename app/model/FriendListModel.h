// The player's friends. This holds the signals by which the friends list and the game runtime
// tell each other about running games; the friends subsystem brings the rest.
#pragma once

#include "Model.h"

#include <QObject>
#include <QVariant>

#include <atomic>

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

private:
    std::atomic<int> m_friendRequestCount{0};
};
