/*
 * Posts each call through one network manager and leaves its outcome to a Call object that is a
 * child of the client. No separate list of open calls is kept: the destructor finds them among the
 * children. URL, secret and timeout are read when a call starts, so changing them does not touch
 * calls already open.
 */
#include "XmlRpcClient.h"

#include "XmlRpcCall.h"
#include "XmlRpcMessage.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkRequest>

namespace platform {

XmlRpcClient::XmlRpcClient(const QUrl &url, QObject *parent)
    : QObject(parent), m_url(url), m_network(new QNetworkAccessManager(this))
{
    m_network->setProxy(QNetworkProxy::NoProxy);
}

XmlRpcClient::~XmlRpcClient()
{
    // The open calls go first, so that none of them hears its reply abort with the network.
    const auto calls = findChildren<xmlrpc::Call *>(QString(), Qt::FindDirectChildrenOnly);
    // The list is a snapshot, so deleting children does not disturb the loop.
    for (xmlrpc::Call *call : calls)
        delete call;
}

void XmlRpcClient::setSecret(const QString &secret)
{
    m_secret = secret;
}

void XmlRpcClient::setTimeout(std::chrono::milliseconds timeout)
{
    m_timeout = timeout;
}

QObject *XmlRpcClient::call(const QString &method, const QVariantList &params, QObject *context,
                            ReplyHandler onReply, FaultHandler onFault, const QString &tag)
{
    QVariantList sent = params;
    // With secret "s" and params (7), the server gets ("token:s", 7); with no secret it gets (7).
    if (!m_secret.isEmpty())
        sent.prepend(QStringLiteral("token:") + m_secret);
    QNetworkRequest request(m_url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    QNetworkReply *reply = m_network->post(request, xmlrpc::methodCall(method, sent));

    // The time bound starts running in this constructor.
    auto *call = new xmlrpc::Call(reply, tag, m_timeout, this);
    // As the receiver of both connections, this object decides the handler's thread, and its
    // destruction cuts them, which drops a queued delivery as well.
    QObject *receiver = context ? context : this;
    // Queued even on the same thread: a handler may delete the client or its owner.
    connect(call, &xmlrpc::Call::replied, receiver,
            [onReply = std::move(onReply)](QVariant result) { onReply(result); },
            Qt::QueuedConnection);
    connect(call, &xmlrpc::Call::faulted, receiver,
            [onFault = std::move(onFault)](int code, const QString &message, const QString &tag) {
                onFault(code, message, tag);
            },
            Qt::QueuedConnection);
    return call;
}

} // namespace platform

