#include "BridgeForm.h"

#include "QCefEvent.h"
#include "ReplyParsing.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace bridge {

std::optional<QJsonObject> methodParams(const QVariantList &arguments)
{
    if (arguments.isEmpty())
        return std::nullopt;
    const QJsonDocument document = replyparsing::parseDocument(arguments.first().toByteArray());
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

QueryRequest parseQuery(const QString &request)
{
    QJsonParseError error{};
    const QJsonDocument document = replyparsing::parseDocument(request.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || document.isNull())
        return {QStringLiteral("request parse error"), {}, {}};
    const QJsonObject fields = document.object();
    if (!fields.contains(QLatin1String("api")))
        return {QStringLiteral("api not math"), {}, {}};
    const QJsonValue api = fields.value(QLatin1String("api"));
    if (!api.isString())
        return {QStringLiteral("match nothing"), {}, {}};
    return {{}, api.toString(), fields};
}

QString replyText(const QJsonObject &reply)
{
    return QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Indented));
}

QCefEvent event(const QString &name)
{
    return QCefEvent(name);
}

QCefEvent event(const QString &name, const QJsonObject &argument)
{
    QCefEvent result(name);
    result.setArguments({argument.toVariantMap()});
    return result;
}

int intField(const QJsonObject &fields, const QString &name)
{
    return fields.value(name).toInt();
}

} // namespace bridge
