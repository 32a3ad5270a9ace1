// The client's one long-lived websocket to the push gateway. It connects to the address its owner
// gives, keeps the connection alive with pings, reconnects after drops and errors on a schedule
// that never gives up (0-9 s for ten tries, then 5 min up to the twentieth, then hourly),
// drops messages whose id it has seen, acknowledges those that ask for it, and hands every
// accepted message to its owner through `sigWsReceived`. Lives on, and is called from, the thread
// that creates it.
//
// TLS trusts the system roots plus the CA file of the setting "service/caFile"; a certificate
// problem fails the handshake and takes the error path (reconnect), never ignored. The address,
// which carries the websocket token, is never logged.
#pragma once

#include "WsPushDataType.h"

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>

#include <nlohmann/json_fwd.hpp>

#include <functional>

class QWebSocket;

namespace ws {

class PushWebSocketClient : public QObject
{
    Q_OBJECT

public:
    enum State { Idle = 0, Connecting = 1, Connected = 2, Disconnected = 3, Error = 4 };
    // The random draw behind the short reconnect delays (taken modulo 9001); tests replace it.
    using DelayDraw = std::function<quint32()>;

    static constexpr int kPingIntervalMs = 29000;

    // `draw` empty: the global random generator.
    explicit PushWebSocketClient(QObject *parent = nullptr, DelayDraw draw = {});
    ~PushWebSocketClient() override;

    // Opens the socket on `url`; refused (with a log line) for an empty address or while the
    // socket is open.
    void connectTo(const QString &url);
    // Idle first, so that the drop of this connection starts no reconnect; then a normal close.
    void close();
    void tryReconnect();

    int state() const { return m_state; }
    int retryCount() const { return m_retryCount; }

signals:
    // Runs the owner's slot directly; the acknowledgement follows it.
    void sigWsReceived(const WsPushDataType::WsBasicMsg &basicMsg, const nlohmann::json &data);
    void sigConnected();
    void sigDisconnected();

public slots:
    void onConnected();
    void onDisconnected();
    void onTextMessageReceived(const QString &message);
    // The timed ping (every 29 s).
    void onWsPing();
    // The pong of the timed ping is followed by one more ping; other pongs by nothing.
    void onWsPong(qulonglong elapsedTime, const QByteArray &payload);

private:
    void onWsError(QAbstractSocket::SocketError error);
    quint32 drawDelay() const;
    void sendPing(const QByteArray &payload);

    QWebSocket *m_socket;
    QString m_url;
    int m_state = Idle;
    int m_retryCount = 0;
    QTimer m_pingTimer;
    qint64 m_lastPingTime = 0;
    quint32 m_reconnectDelay = 0;
    DelayDraw m_draw;
    QByteArray m_timedPingPayload; // until its pong arrives
    // close() ended a connection whose drop has not been reported yet: that drop starts no
    // reconnect, even when the owner connected anew in the meantime.
    bool m_ownCloseUnreported = false;
};

} // namespace ws
