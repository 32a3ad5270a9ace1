// What the distribution service says about the origin and target versions of one run (manifest
// addresses and hashes, sub-downloadables, chunk key, ignore rules, switches), merged with the
// app state's local overrides, and the run switches it sets: HTTP-DNS, CDN fail-over, folder
// permission repair, the acceleration library and the verification phase. The download command
// keeps one for the process; every run asks the service again and overwrites it.
#pragma once

#include "Api.h"
#include "AppState.h"
#include "EngineSettings.h"

#include "base/task/Clock.h"
#include "base/task/Context.h"
#include "cdn_failover/CdnFailOver.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fetchrelay::download {

// The command line's side of the service requests.
struct DownloadableQuery
{
    std::int64_t gameId = 0; // names the app state; never replaced by the service's app id
    std::int64_t AppContentId = 0;
    std::string OriginVersion;
    std::string TargetVersion;
    std::vector<DLCInfo> OriginDLCs;
    std::vector<DLCInfo> TargetDLCs;
    std::string deviceId;
    std::string appVersion;
    std::string downloaderVersion;
};

// Keys of the download configuration that the local overrides may not change.
inline const std::vector<std::string> localOverrideDenyKeys{"param_verify", "param_verify_reject"};

inline const std::string kOriginDownloadableFailed = "get origin downloadable failed";
inline const std::string kTargetDownloadableFailed = "get target downloadable failed";

class DownloadableInfo
{
public:
    using LogEventFunction
        = std::function<void(const std::string &eventName, const nlohmann::json &data, bool delay)>;

    // `logEvent` defaults to the analytics client.
    DownloadableInfo(EngineSettings &settings, cdn_failover::CdnFailOverManager &failOver,
                     Clock &clock = Clock::real(), LogEventFunction logEvent = {});

    // Asks the service for the origin (when there is one) and the target downloadable, stores
    // the replies, merges `localConfig` (the app state's DownloadConfig) and sets the CDN domain
    // ring. The service's failure (a pause, the need-upgrade answer, ...) is returned unchanged;
    // a reply without a downloadable id gives kOriginDownloadableFailed or
    // kTargetDownloadableFailed.
    Error initDownloadableInfoByVersion(
        const ContextPtr &ctx, const DownloadableQuery &query,
        const std::optional<std::map<std::string, std::string>> &localConfig);
    // Copies the local overrides into downloadConfig, but for localOverrideDenyKeys.
    void handleDownloadConfig(const std::optional<std::map<std::string, std::string>> &localConfig);
    // HTTP-DNS, CDN fail-over and folder-permission repair as downloadConfig says.
    void initByDownloadConfig();
    // The acceleration library: `helvoMode` 0 follows the service, 1 forces it on, any other
    // value off.
    void initHelvo(const ContextPtr &ctx, int helvoMode, bool oversea);
    // The verification phase: `diskVerifyMode` 0 follows the service, 1 forces it on, any other
    // value off.
    void initDiskVerify(int diskVerifyMode);

    // A configuration switch is on only when its value is exactly "1".
    bool switchOn(const std::string &key) const;

    std::string OriginManifestId;
    std::string originManifestUrl;
    std::string originManifestXXHash;
    std::vector<api::SubDownloadableInfo> OriginSubManifestList;
    std::string TargetManifestId;
    std::string targetManifestUrl;
    std::string targetManifestXXHash;
    std::vector<api::SubDownloadableInfo> TargetSubManifestList;
    // The target reply's app id: only for the service's own use (error reports).
    std::int64_t serviceAppId = 0;
    std::string aesKey;
    std::vector<std::string> IgnoreRegexPaths;
    std::vector<std::string> IgnoreSuffixes;
    bool useCompatibleGzip = false;
    bool useHelvo = false;
    std::int64_t helvoMaxTasks = 0;
    bool diskVerifyOpen = false;
    std::string projectId;
    std::map<std::string, std::string> downloadConfig;

private:
    // The downloadable of `version`; the failure text `missing` for a reply without an id.
    Result<api::GetDownloadableResp>
    askService(const ContextPtr &ctx, const DownloadableQuery &query, const std::string &version,
               const std::vector<DLCInfo> &dlcs, const char *which, const std::string &missing);
    // 0 takes `serviceValue`, 1 on, anything else off; logs the decision as "<mode> mode is
    // ..., ... <feature>".
    static bool decideMode(int mode, bool serviceValue, const char *modeName, const char *feature);

    EngineSettings &m_settings;
    cdn_failover::CdnFailOverManager &m_failOver;
    Clock &m_clock;
    LogEventFunction m_logEvent;
};

} // namespace fetchrelay::download
