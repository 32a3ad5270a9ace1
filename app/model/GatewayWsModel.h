// The push gateway's model: it owns the push websocket client, reconnects it with the newest
// websocket token of the session, reads the server's result code of every pushed message, asks
// for a new token when the server rejects the token, and hands successful messages to the push
// service. Created by the registry on the thread that first asks for it (the worker thread,
// through the websocket manager); its slots and the client run there.
#pragma once

#include "Model.h"
#include "PushWebSocketClient.h"
#include "WsPushDataType.h"

#include <QObject>

#include <functional>

#include <nlohmann/json_fwd.hpp>

class GatewayWsModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 15;

    GatewayWsModel();
    ~GatewayWsModel() override;

    // The reconnect draw of the clients created from now on (empty: the random generator).
    static void setReconnectDraw(ws::PushWebSocketClient::DelayDraw draw);
    // Runs `call` once `ms` milliseconds have passed, on the model's thread; tests replace it
    // (empty: a single-shot timer).
    using Delay = std::function<void(int ms, std::function<void()> call)>;
    static void setTokenRetryDelay(Delay delay);

    // A rejected token is asked for again after 1 s, doubling with each rejection in a row up to
    // 60 s; a message the server accepts starts again at 1 s.
    static constexpr int kFirstTokenRetryMs = 1000;
    static constexpr int kLastTokenRetryMs = 60000;

    void init() override {}
    // Disconnects every signal connection of the model; the client stays open.
    void uninit() override;

    // The gateway address for `token`: the websocket host, "/ws", and the token as an encoded
    // query value.
    static QString gatewayUrl(const std::string &token);

    // Passes a message to the push service; a payload that does not read is logged and dropped.
    void parseWsMsgDataReceived(const WsPushDataType::WsBasicMsg &basicMsg,
                                const nlohmann::json &data);

    ws::PushWebSocketClient *client() const { return m_client; }

signals:
    // The server rejected the token (after the back-off), or the main window asks for one.
    void sigRequireNewWsToken();
    // The session holds a new token.
    void sigWsTokenUpdated();

public slots:
    void onWsMsgReceived(const WsPushDataType::WsBasicMsg &basicMsg, const nlohmann::json &data);
    void onWsConnected();
    // Closes the current connection (no reconnect to the old token) and connects with the new.
    void onWsTokenUpdated();

private:
    // Asks for a new token once the back-off has passed; rejections meanwhile ask nothing more.
    void requireNewTokenLater();

    ws::PushWebSocketClient *m_client = nullptr;
    int m_tokenRetryMs = kFirstTokenRetryMs;
    bool m_tokenRetryPending = false;
};
