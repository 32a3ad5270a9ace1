// The worker thread's websocket manager: it links the session's websocket token to the push
// gateway. Created on the worker thread, it creates the gateway model there, asks the session for
// a token at once, after every sign-in and sign-out and whenever the gateway rejects its token,
// and tells the gateway of every new token. It keeps the push service's own user id in step with
// the session. Its end disconnects and ends the gateway model.
#pragma once

#include <QList>
#include <QObject>

#include <memory>

class GatewayWsModel;

class WebsocketManager : public QObject
{
    Q_OBJECT

public:
    WebsocketManager();
    ~WebsocketManager() override;

    void connectSignals();

public slots:
    void onWsTokenUpdated();

private:
    void requestWsToken();

    std::shared_ptr<GatewayWsModel> m_gateway;
    QList<QMetaObject::Connection> m_connections;
};
