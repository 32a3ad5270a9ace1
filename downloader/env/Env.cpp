#include "Env.h"

#include "base/Settings.h"
#include "base/log/Log.h"

namespace fetchrelay::env {
namespace {

EnvConfig current;

} // namespace

const EnvConfig &ENV()
{
    return current;
}

std::string InitEnv(const std::string &envArg, bool oversea)
{
    const std::string name = envArg == kQa ? kQa : envArg == kDev ? kDev : kLive;
    const std::string host = name == kDev ? settings::devHost() : settings::apiHost(name, oversea);
    current.EnvName = name;
    current.DownloadApi.GetDownloadableUrl = host + "/app/v1/file_distribution_v2/manifest_url";
    current.DownloadApi.ReportErrorUrl = host + "/app/v1/file_distribution/report";
    return name;
}

std::string GetTallyoAppKey(bool oversea)
{
    const std::string &name = current.EnvName;
    if (name == kLive)
        return settings::tallyoAppKey(oversea ? "LiveTallyoOutSeaAppKey" : "LiveTallyoCNAppKey");
    if (name == kQa)
        return settings::tallyoAppKey(oversea ? "QATallyoAppOutSeaKey" : "QATallyoAppCNKey");
    FR_LOG.error("can not find tallyo key");
    return {};
}

} // namespace fetchrelay::env
