// One open XML-RPC call: its reply in flight, its time bound, and the one answer it hands on.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <chrono>

class QNetworkReply;

namespace platform::xmlrpc {

class Call : public QObject
{
    Q_OBJECT

public:
    // Takes `reply` over; gives up on it after `timeout`.
    Call(QNetworkReply *reply, const QString &tag, std::chrono::milliseconds timeout,
         QObject *parent);

signals:
    // Exactly one of the two, once; then the call deletes itself.
    void replied(QVariant result);
    void faulted(int code, QString message, QString tag);

private:
    void onFinished();
    void onTimeout();

    QNetworkReply *m_reply;
    QString m_tag;
    QTimer m_timer;
    std::chrono::milliseconds m_timeout;
    bool m_timedOut = false;
};

} // namespace platform::xmlrpc
