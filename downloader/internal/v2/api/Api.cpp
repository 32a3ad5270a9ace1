#include "Api.h"

#include "env/Env.h"

#include "JsonFields.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace fetchrelay::api {
namespace {

constexpr auto kRetryInterval = std::chrono::seconds(5);

Error decode(const nlohmann::json &data, GetDownloadableResp &out)
{
    utils::JsonFields r(data, "GetDownloadableResp");
    r.text("manifest_url", out.ManifestUrl);
    r.text("manifest_xxh", out.ManifestXXHash);
    r.nullableInteger("downloadable_id", out.DownloadableId);
    r.integer("app_id", out.AppId);
    r.text("aes_key", out.AesKey);
    r.boolean("use_compatible_gzip", out.UseCompatibleGzip);
    r.boolean("use_helvo", out.UseHelvo);
    r.integer("helvo_max_tasks", out.HelvoMaxTasks);
    r.boolean("disk_verify_open", out.DiskVerifyOpen);
    if (const nlohmann::json *config = r.find("download_config"); config && !config->is_null()) {
        out.DownloadConfig.emplace();
        r.textMap("download_config", *out.DownloadConfig);
    }
    r.text("project_id", out.ProjectId);
    r.integer("server_time", out.ServerTime);
    r.textList("ignore_suffixes", out.IgnoreSuffixes);
    r.textList("ignore_regex_paths", out.IgnoreRegexPaths);
    r.textList("backup_cdn_domains", out.BackupCdnDomains);
    r.objects("sub_downloadable_list", [&](const nlohmann::json &item) {
        SubDownloadableInfo sub;
        utils::JsonFields s(item, "SubDownloadableInfo");
        s.nullableInteger("downloadable_id", sub.DownloadableId);
        s.text("manifest_url", sub.ManifestUrl);
        s.text("manifest_xxh", sub.ManifestXXHash);
        s.text("aes_key", sub.AesKey);
        out.SubDownloadableList.push_back(std::move(sub));
        return s.error();
    });
    return r.error();
}

Error decode(const nlohmann::json &data, ReportErrorResp &)
{
    return utils::JsonFields(data, "ReportErrorResp").error();
}

// `configured` with its query replaced by `query` (the URL is parsed to check it; the text is
// assembled here so that the escapes go out as made).
Result<std::string> withQuery(const std::string &configured, const std::string &query)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
    const CURLUcode rc = curl_url_set(url.get(), CURLUPART_URL, configured.c_str(), 0);
    if (rc != CURLUE_OK)
        return Error(fmt::format("parse \"{}\": {}", configured, curl_url_strerror(rc)));
    const std::string withoutFragment = configured.substr(0, configured.find('#'));
    return withoutFragment.substr(0, withoutFragment.find('?')) + "?" + query;
}

// One call: `okCodes` are the codes of a usable reply.
template<class T>
Result<ResponseData<T>> call(const ContextPtr &ctx, const char *label, const char *parseFailure,
                             const std::string &configured, const std::string &query, bool post,
                             std::initializer_list<int> okCodes, int retryTime, Clock &clock)
{
    ResponseData<T> envelope;
    int attemptIndex = 0;
    const Error err = Retry(
        ctx, retryTime, kRetryInterval,
        [&]() -> Error {
            Result<std::string> url = withQuery(configured, query);
            if (!url.ok())
                return Error::wrap(fmt::format("{}: {}", parseFailure, url.error()), url.error());
            Result<base::HttpResponse> response
                = post ? base::HttpPost(url.value(), false, attemptIndex)
                       : base::HttpGet(url.value(), false, attemptIndex);
            ++attemptIndex;
            if (!response.ok())
                return response.error();
            if (Error decodeErr = envelope.UnMarshalResponse(response.value()))
                return decodeErr;
            if (std::find(okCodes.begin(), okCodes.end(), envelope.Code) == okCodes.end())
                return Error(fmt::format("{} failed, code:{}, value: {}", label, envelope.Code,
                                         envelope.text()));
            return {};
        },
        clock);
    if (err)
        return err;
    return envelope;
}

} // namespace

Error ErrNeedUpgrade()
{
    static const Error needUpgrade(kNeedUpgrade.name, 0, &kNeedUpgrade);
    return needUpgrade;
}

template<class T>
Error ResponseData<T>::UnMarshalResponse(const base::HttpResponse &response)
{
    if (response.StatusCode != 200)
        return {};
    Result<nlohmann::json> body = utils::parseJson(response.Body);
    if (!body.ok())
        return Error("UnMarshal Response error: " + body.error().text());
    utils::JsonFields r(body.value(), "ResponseData");
    r.integer("code", Code);
    r.text("msg", Msg);
    if (r.error())
        return Error("UnMarshal Response error: " + r.error().text());
    // The data of this reply only: a null or absent "data" leaves none, never an earlier
    // attempt's.
    Data.reset();
    if (const nlohmann::json *data = r.find("data"); data && !data->is_null()) {
        T decoded;
        if (Error err = decode(*data, decoded))
            return Error("UnMarshal Response error: " + err.text());
        Data = std::move(decoded);
    }
    return {};
}

template<class T>
std::string ResponseData<T>::text() const
{
    return fmt::format("{{Code:{} Msg:{} Data:{}}}", Code, Msg, Data ? "{...}" : "<nil>");
}

template struct ResponseData<GetDownloadableResp>;
template struct ResponseData<ReportErrorResp>;

Error Retry(const ContextPtr &ctx, int retryTimes, Duration interval,
            const std::function<Error()> &attempt, Clock &clock)
{
    for (int i = 0; retryTimes == -1 || i < retryTimes; ++i) {
        if (ctx->done()) {
            FR_LOG.info("receive pause, request canceled");
            return base::PauseError();
        }
        const Error err = attempt();
        if (!err)
            return {};
        FR_LOG.withError(err).errorf("api request error, retry {} times\n", i);
        clock.sleepFor(ctx, interval);
    }
    return Error(fmt::format("retry end, retry {} times", retryTimes));
}

std::string EncodeQuery(const std::vector<std::pair<std::string, std::string>> &values)
{
    std::vector<std::pair<std::string, std::string>> sorted = values;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::string query;
    for (const auto &[key, value] : sorted) {
        if (!query.empty())
            query += '&';
        query += base::QueryEscape(key) + '=' + base::QueryEscape(value);
    }
    return query;
}

Result<std::optional<GetDownloadableResp>>
GetDownloadableByVersion(const ContextPtr &ctx, std::int64_t appContentId,
                         const std::string &version, const std::string &dlcStr,
                         const std::string &deviceId, const std::string &appVersion, bool isSSD,
                         const std::string &downloaderVersion, int retryTime, Clock &clock)
{
    std::vector<std::pair<std::string, std::string>> values = {
        {"app_content_id", std::to_string(appContentId)},
        {"target_version", version},
        {"device_id", deviceId},
        {"app_version", appVersion},
        {"is_ssd", isSSD ? "1" : "0"},
    };
    if (!dlcStr.empty())
        values.emplace_back("target_dlc", dlcStr);
    if (!downloaderVersion.empty())
        values.emplace_back("downloader_version", downloaderVersion);
    Result<ResponseData<GetDownloadableResp>> envelope
        = call<GetDownloadableResp>(ctx, "GetDownloadable", "GetDownloadable url parse failed",
                                    env::ENV().DownloadApi.GetDownloadableUrl, EncodeQuery(values),
                                    false, {200, 1007}, retryTime, clock);
    if (!envelope.ok())
        return envelope.error();
    if (envelope.value().Code == 1007)
        return ErrNeedUpgrade();
    return envelope.value().Data;
}

Result<ReportErrorResp> ReportError(const ContextPtr &ctx, std::int64_t appId,
                                    const std::string &errMsg, int code, int retryTime,
                                    Clock &clock)
{
    const std::string query = EncodeQuery({{"app_id", std::to_string(appId)},
                                           {"err_msg", errMsg},
                                           {"code", std::to_string(code)},
                                           {"download_mode", "2"}});
    Result<ResponseData<ReportErrorResp>> envelope = call<ReportErrorResp>(
        ctx, "ReportError", "report error url parse failed", env::ENV().DownloadApi.ReportErrorUrl,
        query, true, {200}, retryTime, clock);
    if (!envelope.ok())
        return envelope.error();
    return envelope.value().Data.value_or(ReportErrorResp{});
}

} // namespace fetchrelay::api
