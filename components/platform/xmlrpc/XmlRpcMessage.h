// The XML of one XML-RPC exchange: the method call the client sends and the method response it
// reads back, with the client's own fault codes for a response it cannot use.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace platform::xmlrpc {

// "<methodCall>" with the method name and one <param> per value (types as XmlRpcClient.h lists).
QByteArray methodCall(const QString &method, const QVariantList &params);

// What a method response says: its one value, or a fault with a code and a text.
struct Response
{
    bool isFault = false;
    QVariant value;
    int faultCode = 0;
    QString faultString;
};

// The response in `body`. A body that is not well-formed XML gives the fault -32700, one that is
// well-formed but no method response (or carries a value it cannot read) gives -32600, each with
// a text that names what is wrong.
Response parseResponse(const QByteArray &body);

} // namespace platform::xmlrpc
