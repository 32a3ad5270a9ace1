// The push gateway's records: the envelope of every pushed message and the payloads of the
// account and friend events. Readers (WsPushDataReaders.h) copy a key only when it is present
// with a non-null value.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

namespace WsPushDataType {

// The envelope: the server's result code, the event (0: no acknowledgement wanted), a text and
// the message id that de-duplicates and is echoed in the acknowledgement.
struct WsBasicMsg
{
    int code = 0;
    int event_type = 0;
    QString msg;
    QString message_id;
};

struct WsDataKind
{
    int type = 0;
};

struct WsUserLogin
{
    int type = 0;
    QString user_id;
};

struct WsUserLogout
{
    int type = 0;
    QString user_id;
};

struct WsImAddFriendReplyMsg
{
    int type = 0;
    QString user_id;
    QString reply_text; // carried, never filled by a reader
};

struct WsFriendRequestMsg
{
    int type = 0;
    int total_friend_request_count = 0;
    QString user_id;
    QString reason;
};

struct WsFriendCancelMsg
{
    int type = 0;
    QString canceled_friend_id;
};

struct WsStartupApp
{
    int app_id = 0;
    QString device_id;
};

struct WsFriendStatusMsg
{
    int type = 0;
    QString user_id;
    bool is_online = false;
    QList<int> playing_apps; // the app ids of "playing_apps"
    WsStartupApp new_startup_app;
    int client_device_count = 0;
};

} // namespace WsPushDataType

Q_DECLARE_METATYPE(WsPushDataType::WsBasicMsg)
Q_DECLARE_METATYPE(WsPushDataType::WsUserLogin)
Q_DECLARE_METATYPE(WsPushDataType::WsUserLogout)
Q_DECLARE_METATYPE(WsPushDataType::WsImAddFriendReplyMsg)
