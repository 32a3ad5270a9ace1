// The worker thread's websocket manager: it links the session's websocket token to the push
// gateway. Created on the worker thread, it creates the gateway model there, asks the session for
// a token at once, after every sign-in and sign-out and whenever the gateway rejects its token,
// and tells the gateway of every new token. It keeps the push service's own user id in step with
// the session. It also links the friend pushes to the friend list model. Its end disconnects and
// ends the gateway model.
#pragma once

#include <QList>
#include <QString>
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
    // A new friend: fetch the friend's record, then count the pending requests again.
    void onAddFriend(QString uid);

private:
    void requestWsToken();
    void connectFriendPushes();

    std::shared_ptr<GatewayWsModel> m_gateway;
    QList<QMetaObject::Connection> m_connections;
};
