#include "Settings.h"

#include "ServiceSettings.h"

namespace fetchrelay::settings {
namespace {

std::string text(const std::string &key)
{
    return ServiceSettings::text(QString::fromStdString(key)).toStdString();
}

} // namespace

std::string apiHost(const std::string &envName, bool oversea)
{
    return text("fetchrelay/api/" + envName + (oversea ? "/oversea" : "/mainland"));
}

std::string devHost()
{
    return text("fetchrelay/env/dev");
}

std::string tallyoAppKey(const std::string &name)
{
    return text("fetchrelay/" + name);
}

std::string userAgentToken()
{
    return text("fetchrelay/userAgentToken");
}

std::string masterKey()
{
    return text("fetchrelay/masterKey");
}

int httpStallSeconds()
{
    bool ok = false;
    const int seconds
        = ServiceSettings::value(QStringLiteral("fetchrelay/httpStallSeconds")).toInt(&ok);
    return ok && seconds > 0 ? seconds : 60;
}

std::string caFile()
{
    return text("service/caFile");
}

std::string tallyoApi(bool oversea)
{
    return text(oversea ? "fetchrelay/tallyo/overseaApi" : "fetchrelay/tallyo/mainlandApi");
}

std::vector<std::string> httpDnsServers(bool oversea)
{
    std::vector<std::string> servers;
    const QStringList list
        = ServiceSettings::list(oversea ? QStringLiteral("fetchrelay/httpdns/oversea")
                                        : QStringLiteral("fetchrelay/httpdns/mainland"));
    for (const QString &server : list)
        servers.push_back(server.toStdString());
    return servers;
}

std::string httpDnsServerListUrl(bool oversea)
{
    return text(oversea ? "fetchrelay/httpdns/overseaUpdateUrl"
                        : "fetchrelay/httpdns/mainlandUpdateUrl");
}

std::string httpDnsToken()
{
    return text("fetchrelay/httpdns/token");
}

} // namespace fetchrelay::settings
