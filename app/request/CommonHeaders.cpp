#include "CommonHeaders.h"

#include "AppEnvironment.h"
#include "Installed.h"
#include "LauncherConfig.h"
#include "RequestContext.h"
#include "SystemInfo.h"
#include "utils.h"

#include <QDateTime>

#include <spdlog/spdlog.h>

namespace {

// "[", each text between double quotes (not escaped), the texts joined by ",", "]".
std::string listText(const QStringList &texts)
{
    std::string list = "[";
    for (int i = 0; i < texts.size(); ++i)
        list += (i ? ",\"" : "\"") + texts[i].toStdString() + '"';
    return list + ']';
}

} // namespace

nlohmann::json getCommonHeaders(bool bearer)
{
    AppEnvironment &environment = AppEnvironment::instance();
    const auto context = Installed<RequestContext>::current();

    nlohmann::json headers = nlohmann::json::object();
    headers["cv"] = Util::clientVersionTag().toStdString();
    headers["channel"] = context->channel();
    headers["timestamp"] = std::to_string(QDateTime::currentSecsSinceEpoch());
    headers["region"] = environment.region();
    headers["locale"] = environment.locale();
    headers["deviceid"] = environment.deviceId();
    headers["os-ver"] = Util::getOsVersion().toStdString();
    headers["vsk-mac"] = getMacAddressText();
    headers["is-preview"] = environment.clientWebHost();
    const QStringList gpus = context->displayDevices();
    if (!gpus.isEmpty())
        headers["gpus"] = listText(gpus);
    const QStringList drivers = context->gpuDriverVersions();
    if (!drivers.isEmpty())
        headers["gpu-drivers"] = listText(drivers);
    headers["cpu"] = Util::cpuBrand().toStdString();
    headers["memorysize"] = std::to_string(Util::getTotalMemoryGB());
    headers["is-laptop"] = Util::hasBattery() ? "1" : "0";
    if (context->channelInnerUsage())
        headers["inner-usage"] = "1";

    try {
        SPDLOG_INFO("headers:{}", headers.dump());
    } catch (const nlohmann::json::exception &e) {
        SPDLOG_WARN("json throw an error on dump: {}, {}", e.what(), e.id);
    }

    headers["Cookie"] = environment.sessionCookie();
    if (bearer)
        headers["Authorization"] = "Bearer " + context->sessionToken();
    return headers;
}
