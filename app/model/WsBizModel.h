// The hub of the push websocket's business events: the push service's events are relayed here
// (queued onto the model's thread, the GUI thread), and the title bar, the main window and the
// worker thread's managers receive them.
#pragma once

#include "Model.h"
#include "WsPushDataType.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class WsBizModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 22;

    WsBizModel();
    ~WsBizModel() override;

    void init() override {}
    // Removes every connection of the model's signals.
    void uninit() override;

signals:
    void sigAvatarUpdated();
    void sigSelfLogin();
    void sigSelfLogout();
    void sigFriendLogin(WsPushDataType::WsUserLogin msg);
    void sigFriendLogout(WsPushDataType::WsUserLogout msg);
    void sigAddFriendAcceptedReply(WsPushDataType::WsImAddFriendReplyMsg msg);
    void sigAddFriendDeniedReply(WsPushDataType::WsImAddFriendReplyMsg msg);
    void sigFriendStatus(QVariant status);
    void sigDelFriend(QString friendId);
    void sigAddFriend(QString friendId);
    void sigFriendRequest();
    void sigUpdatePassword();
    void sigAccountDelete();
    void sigUpdateOnlineStatus(QStringList userIds);
};
