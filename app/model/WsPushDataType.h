// The push service's records carried by the websocket business signals. The push service's
// handling brings their fields.
#pragma once

#include <QMetaType>

namespace WsPushDataType {

struct WsUserLogin
{
};

struct WsUserLogout
{
};

struct WsImAddFriendReplyMsg
{
};

} // namespace WsPushDataType

Q_DECLARE_METATYPE(WsPushDataType::WsUserLogin)
Q_DECLARE_METATYPE(WsPushDataType::WsUserLogout)
Q_DECLARE_METATYPE(WsPushDataType::WsImAddFriendReplyMsg)
