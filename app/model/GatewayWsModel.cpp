#include "GatewayWsModel.h"

#include "AppEnvironment.h"
#include "ModelProvider.h"
#include "PushSrvImpl.h"
#include "UserSessionModel.h"
#include "WsPushDataReaders.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

using json = nlohmann::json;

ws::PushWebSocketClient::DelayDraw &reconnectDraw()
{
    static ws::PushWebSocketClient::DelayDraw draw;
    return draw;
}

GatewayWsModel::Delay &tokenRetryDelay()
{
    static GatewayWsModel::Delay delay;
    return delay;
}

#define GATEWAY_LOG(level, function, ...)                                                       \
    spdlog::default_logger_raw()->log(                                                          \
        spdlog::source_loc{__FILE__, __LINE__, "GatewayWsModel::" function}, level, __VA_ARGS__)

} // namespace

GatewayWsModel::GatewayWsModel()
{
    connect(this, &GatewayWsModel::sigWsTokenUpdated, this, &GatewayWsModel::onWsTokenUpdated);
}

GatewayWsModel::~GatewayWsModel()
{
    // The client belongs to the model's thread; it goes when that thread next runs its events.
    if (m_client)
        m_client->deleteLater();
}

void GatewayWsModel::setReconnectDraw(ws::PushWebSocketClient::DelayDraw draw)
{
    reconnectDraw() = std::move(draw);
}

void GatewayWsModel::setTokenRetryDelay(Delay delay)
{
    tokenRetryDelay() = std::move(delay);
}

void GatewayWsModel::requireNewTokenLater()
{
    if (m_tokenRetryPending)
        return;
    m_tokenRetryPending = true;
    const int delay = m_tokenRetryMs;
    m_tokenRetryMs = std::min(m_tokenRetryMs * 2, kLastTokenRetryMs);
    auto require = [weak = QPointer<GatewayWsModel>(this)] {
        if (!weak)
            return;
        weak->m_tokenRetryPending = false;
        emit weak->sigRequireNewWsToken();
    };
    if (tokenRetryDelay())
        tokenRetryDelay()(delay, std::move(require));
    else
        QTimer::singleShot(delay, this, std::move(require));
}

void GatewayWsModel::uninit()
{
    disconnect(this, nullptr, nullptr, nullptr);
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
}

QString GatewayWsModel::gatewayUrl(const std::string &token)
{
    return QString::fromStdString(AppEnvironment::instance().websocketUrl()) + "/ws?token="
           + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(token)));
}

void GatewayWsModel::onWsTokenUpdated()
{
    if (!m_client) {
        m_client = new ws::PushWebSocketClient(nullptr, reconnectDraw());
        connect(m_client, &ws::PushWebSocketClient::sigWsReceived, this,
                &GatewayWsModel::onWsMsgReceived);
        connect(m_client, &ws::PushWebSocketClient::sigConnected, this,
                &GatewayWsModel::onWsConnected);
    }
    m_client->close();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const std::string token = session ? session->getWsToken().ws_token : std::string();
    m_client->connectTo(gatewayUrl(token));
}

void GatewayWsModel::onWsConnected()
{
    GATEWAY_LOG(spdlog::level::info, "onWsConnected", "LogicWsModel::onWsConnected");
}

void GatewayWsModel::onWsMsgReceived(const WsPushDataType::WsBasicMsg &basicMsg,
                                     const json &data)
{
    if (ws::isEmptyJson(data))
        return;
    const std::string text = data.dump();
    switch (basicMsg.code) {
    case 200:
        m_tokenRetryMs = kFirstTokenRetryMs;
        GATEWAY_LOG(spdlog::level::info, "onWsMsgReceived",
                    "GatewayWsModel::onWsMsgReceived succeed, code=ok. msg={}", text);
        parseWsMsgDataReceived(basicMsg, data);
        break;
    case 500:
    case 1000:
        GATEWAY_LOG(spdlog::level::err, "onWsMsgReceived",
                    "GatewayWsModel::onWsMsgReceived logic error, code={}. msg={}", basicMsg.code,
                    text);
        break;
    case 1001:
    case 1002:
        GATEWAY_LOG(spdlog::level::err, "onWsMsgReceived",
                    "GatewayWsModel::onWsMsgReceived token error, code={}. msg={}", basicMsg.code,
                    text);
        requireNewTokenLater();
        break;
    default:
        GATEWAY_LOG(spdlog::level::err, "onWsMsgReceived",
                    "GatewayWsModel::onWsMsgReceived, code={}. msg={}", basicMsg.code, text);
        break;
    }
}

void GatewayWsModel::parseWsMsgDataReceived(const WsPushDataType::WsBasicMsg &basicMsg,
                                            const json &data)
{
    try {
        ws::PushSrvImpl::instance()->onPushMessage(basicMsg, data);
    } catch (const std::exception &e) {
        GATEWAY_LOG(spdlog::level::err, "parseWsMsgDataReceived", "push data err {}", e.what());
    }
}
