#include "WsBizModel.h"

#include "PushSrvImpl.h"

WsBizModel::WsBizModel()
{
    qRegisterMetaType<WsPushDataType::WsUserLogin>("WsPushDataType::WsUserLogin");
    qRegisterMetaType<WsPushDataType::WsUserLogout>("WsPushDataType::WsUserLogout");
    qRegisterMetaType<WsPushDataType::WsImAddFriendReplyMsg>(
        "WsPushDataType::WsImAddFriendReplyMsg");

    using ws::PushSrvImpl;
    const PushSrvImpl *push = PushSrvImpl::instance();
    connect(push, &PushSrvImpl::sigAvatarUpdated, this, &WsBizModel::sigAvatarUpdated);
    connect(push, &PushSrvImpl::sigSelfLogin, this, &WsBizModel::sigSelfLogin);
    connect(push, &PushSrvImpl::sigSelfLogout, this, &WsBizModel::sigSelfLogout);
    connect(push, &PushSrvImpl::sigFriendLogin, this, &WsBizModel::sigFriendLogin);
    connect(push, &PushSrvImpl::sigFriendLogout, this, &WsBizModel::sigFriendLogout);
    connect(push, &PushSrvImpl::sigAddFriendDeniedReply, this,
            &WsBizModel::sigAddFriendDeniedReply);
    connect(push, &PushSrvImpl::sigFriendStatus, this, &WsBizModel::sigFriendStatus);
    connect(push, &PushSrvImpl::sigDelFriend, this, &WsBizModel::sigDelFriend);
    connect(push, &PushSrvImpl::sigAddFriend, this, &WsBizModel::sigAddFriend);
    connect(push, &PushSrvImpl::sigFriendRequest, this, &WsBizModel::sigFriendRequest);
    connect(push, &PushSrvImpl::sigUpdatePassword, this, &WsBizModel::sigUpdatePassword);
    connect(push, &PushSrvImpl::sigAccountDelete, this, &WsBizModel::sigAccountDelete);
    connect(push, &PushSrvImpl::sigUpdateOnlineStatus, this, &WsBizModel::sigUpdateOnlineStatus);
}

WsBizModel::~WsBizModel()
{
    disconnect(this, nullptr, nullptr, nullptr);
}

void WsBizModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
}
