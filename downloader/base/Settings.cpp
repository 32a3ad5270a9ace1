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

} // namespace fetchrelay::settings
