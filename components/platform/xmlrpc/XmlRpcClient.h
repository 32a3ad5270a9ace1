// The XML-RPC client the aria2 engine steers aria2 with: one HTTP POST per call to a fixed URL,
// over QNetworkAccessManager, never through a proxy.
//
// Every call delivers exactly one of its two handlers, on the thread of the call's context
// object, and none once that object is gone. Besides the server's own faults, a call can fault
// with the client's codes:
//   -32300 transport error: no connection, a status other than 200, or no answer within the
//          time bound (30 s unless set otherwise);
//   -32700 the response is not well-formed XML;
//   -32600 the response is well-formed but not an XML-RPC method response.
// The call's tag comes back with its fault, so that a caller can tell which of its requests it
// was.
//
// Values, both ways: int (<int>, <i4>), qint64 (<i8>), bool (<boolean>), double, QString
// (<string>, and a value without a type), QByteArray (<base64>), QVariantMap (<struct>) and
// QVariantList or QStringList (<array>). A parameter of any other type is sent as the string
// QVariant::toString() gives; <nil/> is read as a null QVariant.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <chrono>
#include <functional>

class QNetworkAccessManager;

namespace platform {

class XmlRpcClient : public QObject
{
    Q_OBJECT

public:
    enum FaultCode {
        TransportError = -32300,
        NotWellFormed = -32700,
        NotXmlRpc = -32600,
    };

    using ReplyHandler = std::function<void(QVariant &result)>;
    using FaultHandler = std::function<void(int code, QString message, QString tag)>;

    static constexpr std::chrono::milliseconds DefaultTimeout{30000};

    explicit XmlRpcClient(const QUrl &url, QObject *parent = nullptr);
    ~XmlRpcClient() override;

    QUrl url() const { return m_url; }
    // Later calls go to `url`.
    void setUrl(const QUrl &url) { m_url = url; }

    // When not empty, "token:<secret>" goes first in every later call's params.
    void setSecret(const QString &secret);
    // The bound on one call, from its start to the end of its answer.
    void setTimeout(std::chrono::milliseconds timeout);

    // Sends `method` with `params`. Call it on the client's thread. The result reaches `onReply`,
    // a fault `onFault` with `tag`; either runs later (never inside `call`) on `context`'s thread,
    // and not at all once `context` is destroyed (a null context stands for the client). Calls
    // still open when the client is destroyed end without a handler. Returns the call object,
    // which deletes itself once its answer has been handed on.
    QObject *call(const QString &method, const QVariantList &params, QObject *context,
              ReplyHandler onReply, FaultHandler onFault, const QString &tag = QString());

private:
    QUrl m_url;
    QString m_secret;
    std::chrono::milliseconds m_timeout = DefaultTimeout;
    QNetworkAccessManager *m_network;
};

} // namespace platform
