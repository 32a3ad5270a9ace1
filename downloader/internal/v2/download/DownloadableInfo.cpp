#include "DownloadableInfo.h"

#include "RateLimiter.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "helvo/Helvo.h"
#include "http_dns/HttpDns.h"
#include "permission/Permission.h"
#include "tallyo/Tallyo.h"

#include <algorithm>

namespace fetchrelay::download {
namespace {

std::string subIds(const std::vector<api::SubDownloadableInfo> &subs)
{
    std::vector<std::int64_t> ids;
    for (const api::SubDownloadableInfo &sub : subs)
        ids.push_back(sub.DownloadableId.value_or(0));
    return log::goList(ids);
}

std::string configText(const std::map<std::string, std::string> &config)
{
    std::vector<std::string> pairs;
    for (const auto &[key, value] : config)
        pairs.push_back(key + ":" + value);
    return "map" + log::goList(pairs);
}

} // namespace

DownloadableInfo::DownloadableInfo(EngineSettings &settings,
                                   cdn_failover::CdnFailOverManager &failOver, Clock &clock,
                                   LogEventFunction logEvent)
    : m_settings(settings)
    , m_failOver(failOver)
    , m_clock(clock)
    , m_logEvent(logEvent ? std::move(logEvent) : LogEventFunction(tallyo::LogEvent))
{}

Result<api::GetDownloadableResp>
DownloadableInfo::askService(const ContextPtr &ctx, const DownloadableQuery &query,
                             const std::string &version, const std::vector<DLCInfo> &dlcs,
                             const char *which, const std::string &missing)
{
    const std::string dlcStr = generateDLCApiStr(dlcs);
    FR_LOG.info(std::string(which) + " dlc str:", dlcStr);
    Result<std::optional<api::GetDownloadableResp>> reply = api::GetDownloadableByVersion(
        ctx, query.AppContentId, version, dlcStr, query.deviceId, query.appVersion,
        m_settings.isSSD.load(), query.downloaderVersion, -1, m_clock);
    if (!reply.ok())
        return reply.error();
    if (!reply.value() || !reply.value()->DownloadableId)
        return Error(missing);
    return std::move(*reply.value());
}

Error DownloadableInfo::initDownloadableInfoByVersion(
    const ContextPtr &ctx, const DownloadableQuery &query,
    const std::optional<std::map<std::string, std::string>> &localConfig)
{
    FR_LOG.info("download version from", query.OriginVersion, "to", query.TargetVersion);
    FR_LOG.info("dlc version from", fmtDLC(query.OriginDLCs), "to", fmtDLC(query.TargetDLCs));

    if (!query.OriginVersion.empty()) {
        Result<api::GetDownloadableResp> origin = askService(
            ctx, query, query.OriginVersion, query.OriginDLCs, "origin", kOriginDownloadableFailed);
        if (!origin.ok())
            return origin.error();
        const api::GetDownloadableResp &o = origin.value();
        OriginManifestId = std::to_string(*o.DownloadableId);
        originManifestUrl = o.ManifestUrl;
        originManifestXXHash = o.ManifestXXHash;
        OriginSubManifestList = o.SubDownloadableList;
        FR_LOG.info("init origin manifest complete:", OriginManifestId,
                    subIds(OriginSubManifestList));
    }

    Result<api::GetDownloadableResp> target = askService(
        ctx, query, query.TargetVersion, query.TargetDLCs, "target", kTargetDownloadableFailed);
    if (!target.ok())
        return target.error();
    const api::GetDownloadableResp &t = target.value();
    TargetManifestId = std::to_string(*t.DownloadableId);
    targetManifestUrl = t.ManifestUrl;
    targetManifestXXHash = t.ManifestXXHash;
    TargetSubManifestList = t.SubDownloadableList;
    serviceAppId = t.AppId;
    if (t.AppId != query.gameId)
        FR_LOG.warnf("[init download] service app id {} differs from the game id {}, the app "
                     "state stays the game's",
                     t.AppId, query.gameId);
    aesKey = t.AesKey;
    IgnoreRegexPaths = t.IgnoreRegexPaths;
    IgnoreSuffixes = t.IgnoreSuffixes;
    useCompatibleGzip = t.UseCompatibleGzip;
    useHelvo = t.UseHelvo;
    helvoMaxTasks = t.HelvoMaxTasks;
    diskVerifyOpen = t.DiskVerifyOpen;
    projectId = t.ProjectId;
    if (t.DownloadConfig) {
        downloadConfig = *t.DownloadConfig;
        FR_LOG.info("[init download] init server download config:", configText(downloadConfig));
    }

    base::RecordServerTime(t.ServerTime);
    handleDownloadConfig(localConfig);

    if (!t.BackupCdnDomains.empty())
        m_failOver.SetDomainRing(cdn_failover::ExtractHost(t.ManifestUrl), t.BackupCdnDomains);
    else
        FR_LOG.info("[cdn-failover] no backup cdn domains from server, domain ring not set");

    FR_LOG.info("init target manifest complete:", TargetManifestId, subIds(TargetSubManifestList));
    FR_LOG.info("ignore regex paths:", log::goList(IgnoreRegexPaths));
    FR_LOG.info("ignore suffixes:", log::goList(IgnoreSuffixes));
    return {};
}

void DownloadableInfo::handleDownloadConfig(
    const std::optional<std::map<std::string, std::string>> &localConfig)
{
    if (!localConfig)
        return;
    for (const auto &[key, value] : *localConfig) {
        if (std::find(localOverrideDenyKeys.begin(), localOverrideDenyKeys.end(), key)
            != localOverrideDenyKeys.end()) {
            FR_LOG.info("[init download] ignore local override for protected key:", key);
            continue;
        }
        FR_LOG.info("[init download] set local download config:", key + "=" + value);
        downloadConfig[key] = value;
    }
}

bool DownloadableInfo::switchOn(const std::string &key) const
{
    auto it = downloadConfig.find(key);
    return it != downloadConfig.end() && it->second == "1";
}

void DownloadableInfo::initByDownloadConfig()
{
    const bool httpDns = switchOn("http_dns_open");
    http_dns::SetHttpDnsOpen(httpDns);
    if (httpDns)
        m_logEvent("fetchrelay_http_dns", nlohmann::json::object(), false);
    FR_LOG.info("[init download] set http dns open:", httpDns);

    const bool failOver = switchOn("cdn_failover_open");
    m_failOver.SetCdnFailOverOpen(failOver);
    if (failOver)
        m_logEvent("fetchrelay_cdn_failover", nlohmann::json::object(), false);

    const bool permissionFix = switchOn("permission_fix_open");
    permission::SetPermissionFixEnabled(permissionFix);
    FR_LOG.info("[permission] set permission fix open:", permissionFix);
}

bool DownloadableInfo::decideMode(int mode, bool serviceValue, const char *modeName,
                                  const char *feature)
{
    if (mode == 0) {
        FR_LOG.infof("{} mode is 0, use server {}: {}", modeName, feature, serviceValue);
        return serviceValue;
    }
    if (mode == 1) {
        FR_LOG.infof("{} mode is 1, force open {}", modeName, feature);
        return true;
    }
    FR_LOG.infof("{} mode is 2, force close {}", modeName, feature);
    return false;
}

void DownloadableInfo::initHelvo(const ContextPtr &ctx, int helvoMode, bool oversea)
{
    const bool open = decideMode(helvoMode, useHelvo, "helvo", "helvo");
    helvo::Init(projectId, oversea, open, int(helvoMaxTasks));
    helvo::StartHelvoMonitor(ctx);
    if (open) {
        downloader::SyncHelvoRateLimit();
        m_logEvent("fetchrelay_helvo", nlohmann::json::object(), false);
    }
}

void DownloadableInfo::initDiskVerify(int diskVerifyMode)
{
    const bool open = decideMode(diskVerifyMode, diskVerifyOpen, "disk verify", "verify");
    FR_LOG.info("set global verify open:", open);
    m_settings.GlobalDiskVerifyOpen = open;
    if (open)
        m_logEvent("fetchrelay_verify", nlohmann::json::object(), false);
}

} // namespace fetchrelay::download
