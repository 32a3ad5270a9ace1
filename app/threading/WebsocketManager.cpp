#include "WebsocketManager.h"

#include "FriendListModel.h"
#include "GatewayWsModel.h"
#include "ModelProvider.h"
#include "PushSrvImpl.h"
#include "UserSessionModel.h"
#include "WsBizModel.h"

#include <spdlog/spdlog.h>

WebsocketManager::WebsocketManager() = default;

WebsocketManager::~WebsocketManager()
{
    for (const auto &connection : m_connections)
        disconnect(connection);
    if (m_gateway)
        m_gateway->uninit();
}

void WebsocketManager::connectSignals()
{
    m_gateway = ModelProvider::getModel<GatewayWsModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!m_gateway || !session)
        return;
    const auto queued = Qt::QueuedConnection;
    m_connections << connect(m_gateway.get(), &GatewayWsModel::sigRequireNewWsToken, this,
                             &WebsocketManager::requestWsToken, queued);
    m_connections << connect(session.get(), &UserSessionModel::sigWsTokenUpdated, this,
                             &WebsocketManager::onWsTokenUpdated, queued);
    m_connections << connect(
        session.get(), QOverload<bool, bool>::of(&UserSessionModel::sigUserDidLogin), this,
        [this] {
            if (const auto s = ModelProvider::getModel<UserSessionModel>())
                ws::PushSrvImpl::instance()->setSelfUserId(QString::fromStdString(s->getUserId()));
            requestWsToken();
        },
        queued);
    m_connections << connect(
        session.get(), &UserSessionModel::sigUserDidLogout, this,
        [this] {
            ws::PushSrvImpl::instance()->setSelfUserId(QString());
            requestWsToken();
        },
        queued);
    connectFriendPushes();
    requestWsToken();
}

void WebsocketManager::connectFriendPushes()
{
    const auto push = ModelProvider::getModel<WsBizModel>();
    const auto friends = ModelProvider::getModel<FriendListModel>();
    if (!push || !friends)
        return;
    FriendListModel *model = friends.get();
    m_connections << connect(push.get(), &WsBizModel::sigFriendStatus, model,
                             &FriendListModel::onOnlineStatusPushed);
    m_connections << connect(push.get(), &WsBizModel::sigDelFriend, model,
                             &FriendListModel::sigDelFriendNotify);
    m_connections << connect(push.get(), &WsBizModel::sigFriendRequest, model,
                             &FriendListModel::requestFriendRequestCount);
    m_connections << connect(push.get(), &WsBizModel::sigAddFriend, this,
                             &WebsocketManager::onAddFriend, Qt::QueuedConnection);
}

void WebsocketManager::onAddFriend(QString uid)
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    if (!friends)
        return;
    emit friends->sigGetFriend(uid);
    friends->requestFriendRequestCount();
}

void WebsocketManager::onWsTokenUpdated()
{
    if (m_gateway)
        emit m_gateway->sigWsTokenUpdated();
}

void WebsocketManager::requestWsToken()
{
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        session->requestWsToken([](ModelResult result, auto) {
            SPDLOG_INFO("[ws] token request answered: ok {}, code {}", result.ok, result.code);
        });
}
