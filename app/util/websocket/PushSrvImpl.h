// The one push service of the process. Its signals carry the events to the business-push hub,
// whose signals mirror them (a receiver on another thread gets them queued; the argument records
// are registered meta-types). A payload that does not read as its record is logged
// ("push data err ...") and dropped.
#pragma once

#include "IPushSrv.h"

#include <QStringList>
#include <QVariant>

namespace ws {

class PushSrvImpl : public IPushSrv
{
    Q_OBJECT

public:
    // Created on first use, without a parent, and kept until the process ends.
    static PushSrvImpl *instance();

    void onPushMessage(const WsPushDataType::WsBasicMsg &basicMsg,
                       const nlohmann::json &data) override;

signals:
    void sigAvatarUpdated();
    void sigSelfLogin();
    void sigSelfLogout();
    void sigFriendLogin(WsPushDataType::WsUserLogin msg);
    void sigFriendLogout(WsPushDataType::WsUserLogout msg);
    void sigAddFriendDeniedReply(WsPushDataType::WsImAddFriendReplyMsg msg);
    void sigFriendStatus(QVariant status);
    void sigDelFriend(QString friendId);
    void sigAddFriend(QString friendId);
    void sigFriendRequest();
    void sigUpdatePassword();
    void sigAccountDelete();
    void sigUpdateOnlineStatus(QStringList userIds);

private:
    PushSrvImpl();
    // An event without a user id is the player's own.
    bool isSelf(const QString &userId) const;
    void dispatch(int eventType, const nlohmann::json &data);
    void dispatchFriendEvent(const nlohmann::json &data);
};

} // namespace ws
