#include "WsBizModel.h"

WsBizModel::WsBizModel()
{
    qRegisterMetaType<WsPushDataType::WsUserLogin>("WsPushDataType::WsUserLogin");
    qRegisterMetaType<WsPushDataType::WsUserLogout>("WsPushDataType::WsUserLogout");
    qRegisterMetaType<WsPushDataType::WsImAddFriendReplyMsg>(
        "WsPushDataType::WsImAddFriendReplyMsg");
}

WsBizModel::~WsBizModel()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

void WsBizModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
}
