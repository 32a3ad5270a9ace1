#include "PushSrvImpl.h"

#include "WsPushDataReaders.h"

#include <QVariantMap>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace ws {
namespace {

using json = nlohmann::json;

enum EventType { kUserLogin = 1, kUserLogout = 2, kFriendEvent = 3 };
enum FriendEvent {
    kAvatarUpdated = 10001,
    kFriendRequest = 10002,
    kFriendAdded = 10003,
    kFriendDenied = 10004,
    kFriendStatus = 10006,
    kFriendCanceled = 10007,
    kPasswordUpdated = 10009,
    kAccountDeleted = 10010,
};

} // namespace

QString IPushSrv::selfUserId() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selfUserId;
}

void IPushSrv::setSelfUserId(const QString &userId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_selfUserId = userId;
}

PushSrvImpl::PushSrvImpl()
{
    qRegisterMetaType<WsPushDataType::WsUserLogin>("WsPushDataType::WsUserLogin");
    qRegisterMetaType<WsPushDataType::WsUserLogout>("WsPushDataType::WsUserLogout");
    qRegisterMetaType<WsPushDataType::WsImAddFriendReplyMsg>("WsPushDataType::WsImAddFriendReplyMsg");
}

PushSrvImpl *PushSrvImpl::instance()
{
    static PushSrvImpl *service = new PushSrvImpl; // lives until the process ends
    return service;
}

void PushSrvImpl::onPushMessage(const WsPushDataType::WsBasicMsg &basicMsg, const json &data)
{
    try {
        dispatch(basicMsg.event_type, data);
    } catch (const std::exception &e) {
        spdlog::default_logger_raw()->log(
            spdlog::source_loc{__FILE__, __LINE__, "ws::PushSrvImpl::onPushMessage"},
            spdlog::level::err, "push data err {}", e.what());
    }
}

bool PushSrvImpl::isSelf(const QString &userId) const
{
    return userId.isEmpty() || userId == selfUserId();
}

void PushSrvImpl::dispatch(int eventType, const json &data)
{
    switch (eventType) {
    case kUserLogin: {
        const auto login = data.get<WsPushDataType::WsUserLogin>();
        if (isSelf(login.user_id))
            emit sigSelfLogin();
        else
            emit sigFriendLogin(login);
        break;
    }
    case kUserLogout: {
        const auto logout = data.get<WsPushDataType::WsUserLogout>();
        if (isSelf(logout.user_id))
            emit sigSelfLogout();
        else
            emit sigFriendLogout(logout);
        break;
    }
    case kFriendEvent:
        if (!isEmptyJson(data))
            dispatchFriendEvent(data);
        break;
    default:
        break;
    }
}

void PushSrvImpl::dispatchFriendEvent(const json &data)
{
    switch (data.get<WsPushDataType::WsDataKind>().type) {
    case kAvatarUpdated:
        emit sigAvatarUpdated();
        break;
    case kFriendRequest:
        data.get<WsPushDataType::WsFriendRequestMsg>(); // read so that a malformed one is caught
        emit sigFriendRequest();
        break;
    case kFriendAdded:
        emit sigAddFriend(data.get<WsPushDataType::WsImAddFriendReplyMsg>().user_id);
        break;
    case kFriendDenied:
        emit sigAddFriendDeniedReply(data.get<WsPushDataType::WsImAddFriendReplyMsg>());
        break;
    case kFriendStatus: {
        const auto status = data.get<WsPushDataType::WsFriendStatusMsg>();
        const QVariantMap entry{
            {QStringLiteral("uid"), status.user_id},
            {QStringLiteral("online"), status.is_online},
            {QStringLiteral("gaming"), !status.playing_apps.isEmpty()},
            {QStringLiteral("client_device_count"), status.client_device_count},
            {QStringLiteral("new_startup_game_app_id"), status.new_startup_app.app_id},
            {QStringLiteral("new_startup_game_device_id"), status.new_startup_app.device_id}};
        emit sigFriendStatus(QVariant(QVariantList{entry}));
        emit sigUpdateOnlineStatus(QStringList{status.user_id});
        break;
    }
    case kFriendCanceled:
        emit sigDelFriend(data.get<WsPushDataType::WsFriendCancelMsg>().canceled_friend_id);
        break;
    case kPasswordUpdated:
        emit sigUpdatePassword();
        break;
    case kAccountDeleted:
        emit sigAccountDelete();
        break;
    default: // 10005, 10008 and unknown types are not for this client
        break;
    }
}

} // namespace ws
