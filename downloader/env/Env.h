// The service environment of the process: its name (live, qa, dev), which also selects the log
// level and the analytics app key, and the distribution service's addresses.
#pragma once

#include <string>

namespace fetchrelay::env {

inline const std::string kLive = "live";
inline const std::string kQa = "qa";
inline const std::string kDev = "dev";

struct DownloadApi
{
    std::string GetDownloadableUrl;
    std::string ReportErrorUrl;
};

struct EnvConfig
{
    std::string EnvName = kLive;
    env::DownloadApi DownloadApi;
};

// The process's environment, set by InitEnv at set-up and read-only afterwards.
const EnvConfig &ENV();

// "qa" and "dev" (exactly) select those; anything else, empty or unknown, selects live. The dev
// environment uses the local development service whatever the region; otherwise `oversea`
// picks the region. Returns the chosen name.
std::string InitEnv(const std::string &envArg, bool oversea);

// The analytics app key of the environment and region; empty for dev (logged as an error).
std::string GetTallyoAppKey(bool oversea);

} // namespace fetchrelay::env
