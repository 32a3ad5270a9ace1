// The downloader's client of the distribution service: which downloadable (manifest, chunk key,
// switches) makes up a content at a version, and error reports. Both calls send their arguments
// in the URL query through the single HTTP requests, decode the service's reply envelope and
// retry 5 s apart; a cancelled context between attempts gives the pause error.
#pragma once

#include "base/Http.h"
#include "base/task/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::api {

inline const ErrorKind kNeedUpgrade{"downloader version too low, need upgrade platform"};
// The fixed error of a service that answers 1007; test with is(kNeedUpgrade).
Error ErrNeedUpgrade();

struct SubDownloadableInfo
{
    std::optional<std::int64_t> DownloadableId;
    std::string ManifestUrl;
    std::string ManifestXXHash;
    std::string AesKey;
};

struct GetDownloadableResp
{
    std::string ManifestUrl;
    std::string ManifestXXHash;
    std::optional<std::int64_t> DownloadableId;
    std::int64_t AppId = 0;
    std::string AesKey;
    bool UseCompatibleGzip = false;
    bool UseHelvo = false;
    std::int64_t HelvoMaxTasks = 0;
    bool DiskVerifyOpen = false;
    // Absent when the reply has none.
    std::optional<std::map<std::string, std::string>> DownloadConfig;
    std::string ProjectId;
    std::int64_t ServerTime = 0;
    std::vector<std::string> IgnoreSuffixes;
    std::vector<std::string> IgnoreRegexPaths;
    std::vector<SubDownloadableInfo> SubDownloadableList;
    std::vector<std::string> BackupCdnDomains;
};

struct ReportErrorResp
{
};

// The service's reply envelope.
template<class T>
struct ResponseData
{
    int Code = 0;
    std::string Msg;
    std::optional<T> Data;

    // Reads the reply: a status other than 200 leaves the envelope as it was; a body that does
    // not decode is "UnMarshal Response error: ...".
    Error UnMarshalResponse(const base::HttpResponse &response);
    std::string text() const;
};

// Runs `attempt` until it gives no error, at most `retryTimes` times (-1: no limit), sleeping
// `interval` after each failure; the pause error when `ctx` is cancelled before an attempt.
Error Retry(const ContextPtr &ctx, int retryTimes, Duration interval,
            const std::function<Error()> &attempt, Clock &clock);

// The standard URL query text: keys in byte order, query escaping, joined by "&".
std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>> &values);

// The downloadable of a content at a version; none with ErrNeedUpgrade on code 1007.
Result<std::optional<GetDownloadableResp>> GetDownloadableByVersion(
    const ContextPtr &ctx, std::int64_t appContentId, const std::string &version,
    const std::string &dlcStr, const std::string &deviceId, const std::string &appVersion,
    bool isSSD, const std::string &downloaderVersion, int retryTime, Clock &clock = Clock::real());

Result<ReportErrorResp> ReportError(const ContextPtr &ctx, std::int64_t appId,
                                    const std::string &errMsg, int code, int retryTime,
                                    Clock &clock = Clock::real());

} // namespace fetchrelay::api
