// The common form of the JavaScript bridge that every web view of the client shares: a method's
// parameters are the JSON text of argument 0, a query is a JSON text naming its handler in "api",
// a reply is the indented JSON text of an object, an event carries at most one plain object.
#pragma once

#include <QJsonObject>
#include <QString>
#include <QVariantList>

#include <optional>

class QCefEvent;

namespace bridge {

// The parameters of a method call: argument 0's bytes parsed as a JSON object. Nothing when the
// list is empty or argument 0 is no JSON object.
std::optional<QJsonObject> methodParams(const QVariantList &arguments);

// A query's request read in the common form. `failure` holds the designed failure text ("request
// parse error", "api not math", "match nothing"); otherwise `api` names the query and `fields`
// holds the whole request object. The request text is read as UTF-8.
struct QueryRequest
{
    QString failure;
    QString api;
    QJsonObject fields;
};
QueryRequest parseQuery(const QString &request);

inline const QString kNoSuchMethod = QStringLiteral("no such method");

// The indented JSON text of a reply object.
QString replyText(const QJsonObject &reply);

// An event without arguments, or with one plain object (a variant map on the page side).
QCefEvent event(const QString &name);
QCefEvent event(const QString &name, const QJsonObject &argument);

// The field as int, 0 when missing or not a number.
int intField(const QJsonObject &fields, const QString &name);

} // namespace bridge
