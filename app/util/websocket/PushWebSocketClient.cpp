#include "PushWebSocketClient.h"

#include "MessageIdCache.h"
#include "ReplyParsing.h"
#include "WsPushDataReaders.h"

#include "TrustedTls.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QWebSocket>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace ws {
namespace {

using json = nlohmann::json;

constexpr quint32 kShortDelayModulus = 9001;
constexpr int kLongDelayMs = 300000;
constexpr int kHourDelayMs = 3600000;

#define WS_LOG(level, function, ...)                                                            \
    spdlog::default_logger_raw()->log(                                                          \
        spdlog::source_loc{__FILE__, __LINE__, "ws::PushWebSocketClient::" function}, level,    \
        __VA_ARGS__)

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

QByteArray compact(const json &value)
{
    return QByteArray::fromStdString(value.dump()); // object keys come out in ascending order
}

} // namespace

PushWebSocketClient::PushWebSocketClient(QObject *parent, DelayDraw draw)
    : QObject(parent)
    , m_socket(new QWebSocket(QString(), QWebSocketProtocol::Version13, this))
    , m_draw(std::move(draw))
{
    m_reconnectDelay = drawDelay();
    m_pingTimer.setInterval(kPingIntervalMs);
    m_socket->setSslConfiguration(Util::Net::trustedSslConfiguration());

    connect(m_socket, &QWebSocket::connected, this, &PushWebSocketClient::onConnected);
    connect(m_socket, &QWebSocket::disconnected, this,
            [this] { QTimer::singleShot(m_reconnectDelay, this, &PushWebSocketClient::onDisconnected); });
    connect(m_socket, &QWebSocket::textMessageReceived, this,
            &PushWebSocketClient::onTextMessageReceived);
    connect(m_socket, &QWebSocket::pong, this, &PushWebSocketClient::onWsPong);
    connect(m_socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError error) {
                QTimer::singleShot(m_reconnectDelay, this, [this, error] { onWsError(error); });
            });
    connect(&m_pingTimer, &QTimer::timeout, this, &PushWebSocketClient::onWsPing,
            Qt::UniqueConnection);
}

PushWebSocketClient::~PushWebSocketClient()
{
    m_pingTimer.stop();
    m_pingTimer.disconnect();
    m_socket->disconnect();
    m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

quint32 PushWebSocketClient::drawDelay() const
{
    const quint32 value = m_draw ? m_draw() : QRandomGenerator::global()->generate();
    return value % kShortDelayModulus;
}

void PushWebSocketClient::connectTo(const QString &url)
{
    if (url.isEmpty()) {
        WS_LOG(spdlog::level::err, "connectTo", "url empty");
        return;
    }
    if (m_socket->isValid()) {
        WS_LOG(spdlog::level::warn, "connectTo", "websocket is valid already.");
        return;
    }
    m_url = url;
    m_state = Connecting;
    m_socket->open(QUrl(url, QUrl::TolerantMode));
}

void PushWebSocketClient::close()
{
    m_state = Idle;
    // The drop of this connection may be reported after the owner has connected anew.
    m_ownCloseUnreported = m_socket->state() != QAbstractSocket::UnconnectedState;
    m_socket->close(QWebSocketProtocol::CloseCodeNormal, QString());
}

void PushWebSocketClient::onConnected()
{
    WS_LOG(spdlog::level::info, "onConnected", "ws conntected");
    m_state = Connected;
    m_retryCount = 0;
    m_ownCloseUnreported = false;
    emit sigConnected();
    m_pingTimer.stop();
    m_pingTimer.start(kPingIntervalMs);
}

void PushWebSocketClient::onDisconnected()
{
    if (m_socket->isValid()) {
        WS_LOG(spdlog::level::warn, "onDisconnected",
               "ws disconnected signal received, but websocket is still valid, ignore signal!");
        return;
    }
    WS_LOG(spdlog::level::info, "onDisconnected", "ws disconnected");
    emit sigDisconnected();
    if (m_ownCloseUnreported) {
        m_ownCloseUnreported = false;
        return;
    }
    // Idle: the owner closed this connection on purpose and connects anew itself.
    if (m_state != Error && m_state != Idle) {
        m_state = Disconnected;
        tryReconnect();
    }
}

void PushWebSocketClient::onWsError(QAbstractSocket::SocketError error)
{
    WS_LOG(spdlog::level::err, "onWsError", "ws error={}", static_cast<int>(error));
    if (m_state != Disconnected) {
        m_state = Error;
        tryReconnect();
    }
}

void PushWebSocketClient::tryReconnect()
{
    if (m_state == Idle)
        return;
    const int attempt = m_retryCount++;
    int delay = kHourDelayMs;
    if (attempt <= 10) {
        m_reconnectDelay = drawDelay();
        delay = static_cast<int>(m_reconnectDelay);
    } else if (attempt <= 20) {
        delay = kLongDelayMs;
    }
    WS_LOG(spdlog::level::info, "tryReconnect", "tryReconnect after {} ms.", delay);
    QTimer::singleShot(delay, this, [this] {
        if (m_state == Idle)
            return;
        WS_LOG(spdlog::level::info, "tryReconnect", "reconnecting, retry times {}", m_retryCount);
        connectTo(m_url);
    });
}

void PushWebSocketClient::sendPing(const QByteArray &payload)
{
    m_socket->ping(payload);
}

void PushWebSocketClient::onWsPing()
{
    m_lastPingTime = nowMs();
    m_timedPingPayload = compact({{"x_request_time", m_lastPingTime}});
    sendPing(m_timedPingPayload);
}

void PushWebSocketClient::onWsPong(qulonglong, const QByteArray &payload)
{
    m_state = Connected;
    // Servers answer every ping: answering every pong would ping-pong without end.
    if (m_timedPingPayload.isEmpty() || payload != m_timedPingPayload)
        return;
    m_timedPingPayload.clear();
    const qint64 now = nowMs();
    sendPing(compact({{"last_time", m_lastPingTime ? m_lastPingTime : now}, {"x_request_time", now}}));
}

void PushWebSocketClient::onTextMessageReceived(const QString &message)
{
    json root;
    try {
        root = replyparsing::parse(message.toStdString());
    } catch (const json::exception &) {
        WS_LOG(spdlog::level::err, "onTextMessageReceived", "ws message is not JSON, dropped");
        return;
    }
    if (isEmptyJson(root))
        return;
    WsPushDataType::WsBasicMsg basicMsg;
    try {
        root.get_to(basicMsg);
    } catch (const json::exception &e) {
        WS_LOG(spdlog::level::err, "onTextMessageReceived", "ws message dropped: {}", e.what());
        return;
    }
    if (!basicMsg.message_id.isEmpty()) {
        MessageIdCache &cache = MessageIdCache::instance();
        if (cache.contains(basicMsg.message_id)) {
            WS_LOG(spdlog::level::warn, "onTextMessageReceived", "repeat message with msgid={}, msg={}",
                   basicMsg.message_id.toStdString(), message.toStdString());
            return;
        }
        cache.put(basicMsg.message_id);
    }
    json data;
    if (root.is_object()) {
        auto it = root.find("data");
        if (it != root.end())
            data = std::move(*it);
    }
    emit sigWsReceived(basicMsg, data);
    if (basicMsg.event_type == 0 || m_state == Idle)
        return;
    const json ack = {{"data", {{"message_id", basicMsg.message_id.toStdString()}}}, {"msg_type", 1}};
    m_socket->sendTextMessage(QString::fromStdString(ack.dump()));
}

} // namespace ws
