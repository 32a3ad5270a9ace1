#include "WebsocketManager.h"

#include "GatewayWsModel.h"
#include "ModelProvider.h"
#include "PushSrvImpl.h"
#include "UserSessionModel.h"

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
    requestWsToken();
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
