/*
 * Turns one network reply into one signal. The time bound and the reply's own end meet in
 * onFinished: a timeout only sets a flag and aborts the reply, and that abort finishes it. There
 * the outcome is sorted, one signal goes out and the object schedules its own deletion.
 */
#include "XmlRpcCall.h"

#include "XmlRpcClient.h"
#include "XmlRpcMessage.h"

#include <QNetworkReply>

namespace platform::xmlrpc {

Call::Call(QNetworkReply *reply, const QString &tag, std::chrono::milliseconds timeout,
           QObject *parent)
    : QObject(parent), m_reply(reply), m_tag(tag), m_timeout(timeout)
{
    // As a child, the reply is destroyed with the call.
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::finished, this, &Call::onFinished);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &Call::onTimeout);
    m_timer.start(m_timeout);
}

void Call::onTimeout()
{
    // Set before the abort, because the abort can run onFinished before it returns.
    m_timedOut = true;
    m_reply->abort(); // finishes the reply
}

void Call::onFinished()
{
    m_timer.stop();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Asked first, since an aborted reply would otherwise be reported with the network's own error
    // text.
    if (m_timedOut) {
        emit faulted(XmlRpcClient::TransportError,
                     QStringLiteral("no answer within %1 ms").arg(m_timeout.count()), m_tag);
    } else if (!status.isValid()) {
        emit faulted(XmlRpcClient::TransportError, m_reply->errorString(), m_tag);
    } else if (status.toInt() != 200) {
        emit faulted(XmlRpcClient::TransportError,
                     QStringLiteral("HTTP status %1").arg(status.toInt()), m_tag);
    } else if (m_reply->error() != QNetworkReply::NoError) {
        emit faulted(XmlRpcClient::TransportError, m_reply->errorString(), m_tag);
    } else {
        Response response = parseResponse(m_reply->readAll());
        if (response.isFault)
            emit faulted(response.faultCode, response.faultString, m_tag);
        else
            emit replied(response.value);
    }
    // Deferred, because this runs inside a signal of the reply, which is a child of this object.
    deleteLater();
}

} // namespace platform::xmlrpc
