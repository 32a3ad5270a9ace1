#include "FeedbackSdk.h"

#include "FBApiClient.h"
#include "FBInfoGenerator.h"
#include "FPClient.h"
#include "FeedbackExceptions.h"
#include "FeedbackHttp.h"
#include "FeedbackLogger.h"
#include "LogMask.h"

#include <nlohmann/json.hpp>

#include <array>
#include <chrono>
#include <utility>

namespace feedback {

namespace {

constexpr char kTokenHeader[] = "FB-Authorization";
constexpr char kExtraInfoPrefix[] = "Fb-Extra-Info-";

const std::map<std::string, std::string> &HeaderQueryNames()
{
    static const std::map<std::string, std::string> names{
        {"FB-Authorization", "token"},    {"FB-ClientPreferLang", "lang"},
        {"FB-Nav", "nav"},                {"Product", "product"},
        {"System-Type", "systemType"},    {"System-Version", "systemVersion"},
        {"App-Version-Code", "app_version"}, {"Screen-Size", "screenSize"},
        {"js_env", "js_env"},             {"FB-PageTheme", "pageTheme"},
        {"FB-SkinName", "skinName"}};
    return names;
}

void setEntry(std::map<std::string, std::string> &map, const std::string &name,
              const std::string &value)
{
    if (value.empty())
        map.erase(name);
    else
        map[name] = value;
}

// Standard Base64; decoding stops at the first character outside the alphabet, and leftover
// bits that do not fill a byte are dropped.
std::string decodeBase64(const std::string &text)
{
    std::string bytes;
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else
            break;
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    return bytes;
}

std::string compact(const nlohmann::json &value)
{
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The page function named by the parameters' "on_success", or empty.
std::string onSuccess(const nlohmann::json &params)
{
    if (!params.is_object() || !params.contains("on_success"))
        return {};
    return params["on_success"].get<std::string>();
}

} // namespace

FeedbackSdk &FeedbackSdk::Instance()
{
    static FeedbackSdk sdk;
    return sdk;
}

FeedbackSdk::FeedbackSdk()
    : clock([] {
          return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
      })
{
}

void FeedbackSdk::SetHeader(const std::string &name, const std::string &value)
{
    setEntry(m_headers, name, value);
}

void FeedbackSdk::SetExtraInfo(const std::string &name, const std::string &value)
{
    setEntry(m_extraInfo, kExtraInfoPrefix + name, value);
}

void FeedbackSdk::SetScreenSize(int width, int height)
{
    SetHeader("Screen-Size", std::to_string(width) + "x" + std::to_string(height));
}

void FeedbackSdk::ApplyInfoGenerator(FBInfoGenerator &generator)
{
    SetHeader("js_env", generator.GetJsEnv());
    SetHeader("System-Type", generator.GetSystemType());
    SetHeader("System-Version", generator.GetSystemVersion());
    SetHeader("Screen-Size", generator.GetScreenSize());
    SetHeader("App-Version-Code", generator.GetAppVersionCode());
    SetExtraInfo("SDK-Version", kFeedbackSdkVersion);
}

void FeedbackSdk::InitDefaultInfo()
{
    FBInfoGenerator generator;
    ApplyInfoGenerator(generator);
}

std::string FeedbackSdk::GetToken()
{
    const auto stored = m_headers.find(kTokenHeader);
    const bool current = stored != m_headers.end() && !stored->second.empty() &&
                         m_tokenExpiry != 0 && clock() < m_tokenExpiry - kRefreshMarginSeconds;
    if (!current) {
        const std::string token = tokenProvider();
        FeedbackLogger::Instance().Debug("get new fb token:");
        ParseFBToken(*this, token);
        m_headers[kTokenHeader] = token;
    }
    return m_headers[kTokenHeader];
}

bool FeedbackSdk::ClearToken()
{
    m_headers.erase(kTokenHeader);
    m_tokenExpiry = 0;
    return true;
}

bool ParseFBToken(FeedbackSdk &sdk, const std::string &token)
{
    auto &log = FeedbackLogger::Instance();
    if (token.empty()) {
        log.Error("ParseFBToken failed, fb token is empty string");
        throw FeedbackSdkException("ParseFBToken error");
    }
    try {
        const std::size_t colon = token.find(':');
        const nlohmann::json payload = nlohmann::json::parse(
            decodeBase64(colon == std::string::npos ? token : token.substr(colon + 1)));
        for (const char *key : {"fb_domain", "product_tag", "timestamp"}) {
            if (!payload.is_object() || !payload.contains(key)) {
                log.Error("ParseFBToken failed, token missing key:", key);
                throw FeedbackSdkException("ParseFBToken error");
            }
        }
        std::string apiBase = payload["fb_domain"].get<std::string>();
        std::string tag = payload["product_tag"].get<std::string>();
        const int64_t expiry = static_cast<int64_t>(payload["timestamp"].get<double>());
        std::string webBase = payload.contains("web_domain")
                                  ? payload["web_domain"].get<std::string>()
                                  : apiBase;
        sdk.m_apiBaseUrl = std::move(apiBase);
        sdk.m_productTag = std::move(tag);
        sdk.m_tokenExpiry = expiry;
        sdk.m_webBaseUrl = std::move(webBase);
        return true;
    } catch (const std::exception &error) {
        const std::string what = error.what();
        if (what.empty())
            log.Error("ParseFBToken failed");
        else
            log.Error("ParseFBToken failed,", what);
        throw FeedbackSdkException("ParseFBToken error");
    }
}

std::string FeedbackSdk::BuildUrl(int page, std::map<std::string, std::string> params)
{
    GetToken();
    std::string path;
    switch (page) {
    case FB_PAGE_ADD:
        path = "/add";
        break;
    case FB_PAGE_LIST:
        path = "/list";
        break;
    case FB_PAGE_DETAIL:
    case FB_PAGE_QA_DETAIL: {
        const auto id = params.find("id");
        if (id == params.end()) {
            FeedbackLogger::Instance().Error("BuildUrl missing param 'id'");
            return {};
        }
        path = (page == FB_PAGE_DETAIL ? "/detail/" : "/qa_detail/") + id->second;
        params.erase(id);
        break;
    }
    default:
        break;
    }
    std::string query;
    for (const auto &[key, value] : params)
        query += key + "=" + FeedbackHttp::UrlEscape(value) + "&";
    const auto &names = HeaderQueryNames();
    for (const auto &[name, value] : m_headers) {
        const auto queryName = names.find(name);
        if (queryName != names.end())
            query += queryName->second + "=" + FeedbackHttp::UrlEscape(value) + "&";
    }
    if (!query.empty()) {
        query.pop_back();
        query.insert(0, "?");
    }
    const std::string url = m_webBaseUrl + path + query;
    FeedbackLogger::Instance().Debug("BuildUrl:", maskUrl(url));
    return url;
}

std::string FeedbackSdk::DispatchJS(const std::string &text)
{
    auto &log = FeedbackLogger::Instance();
    log.Debug("DispatchJS:", maskReply(text));
    nlohmann::json request;
    try {
        request = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        log.Error("DispatchJS failed,", error.what());
        return {};
    }
    const nlohmann::json &domain = request["domain"];
    if (!domain.is_string() || domain.get<std::string>() != "feedback")
        return {};
    const std::string params =
        request.contains("params") ? request["params"].get<std::string>() : "{}";
    const std::string api = request["api"].get<std::string>();
    if (api == "get_token")
        return FBGetToken(params);
    if (api == "get_client_extra_info")
        return FBGetClientExtraInfo(params);
    if (api == "get_fp_urls")
        return FBGetFPUrls(params);
    return {};
}

std::string FeedbackSdk::FBGetToken(const std::string &params)
{
    FeedbackLogger::Instance().Debug("FBGetToken, params:", params);
    const nlohmann::json parsed = nlohmann::json::parse(params);
    const std::string token = GetToken();
    const std::string callback = onSuccess(parsed);
    if (!callback.empty())
        ExecuteJS(callback + "(" + compact(token) + ")");
    return token;
}

std::string FeedbackSdk::FBGetClientExtraInfo(const std::string &params)
{
    FeedbackLogger::Instance().Debug("FBGetClientExtraInfo, params:", params);
    const nlohmann::json parsed = nlohmann::json::parse(params);
    nlohmann::json info = nlohmann::json::object();
    for (const auto &[name, value] : m_extraInfo)
        info[name] = value;
    const std::string answer = compact(info);
    const std::string callback = onSuccess(parsed);
    if (!callback.empty())
        ExecuteJS(callback + "(" + answer + ")");
    return answer;
}

std::string FeedbackSdk::FBGetFPUrls(const std::string &params)
{
    auto &log = FeedbackLogger::Instance();
    log.Debug("FBGetFPUrls, params:", params);
    const nlohmann::json parsed = nlohmann::json::parse(params);
    const std::string type = parsed["type"].get<std::string>();
    const std::string callback = onSuccess(parsed);
    const auto answerEmpty = [&] {
        if (!callback.empty())
            ExecuteJS(callback + "([])");
        return std::string("[]");
    };
    if (type != "log")
        return answerEmpty();
    if (!uploadFilesProvider) {
        log.Debug("FBGetFPUrls, get upload files callback not set");
        return answerEmpty();
    }
    const std::vector<FBFile> files = uploadFilesProvider();
    if (files.empty()) {
        log.Debug("FBGetFPUrls, no upload files");
        return answerEmpty();
    }
    const std::string token = GetToken();
    nlohmann::json uploaded = nlohmann::json::array();
    try {
        api::FBApiClient client(m_apiBaseUrl, m_productTag, token);
        const api::FPUploadToken upload = client.GetUploadToken("user_log");
        for (const FBFile &file : files) {
            try {
                const fp::FPUploadResult stored =
                    fp::FPClient::Upload(upload.uploadUrl, upload.token, file.path);
                uploaded.push_back({{"show_name", file.name}, {"url", stored.url}});
            } catch (const std::exception &error) {
                const std::string what = maskSecret(error.what(), upload.token);
                if (what.empty())
                    log.Error("upload file to fp failed, file:", file.name, "path:", file.path);
                else
                    log.Error("upload file to fp failed, file:", file.name, "path:", file.path,
                              "error:", what);
            }
        }
    } catch (const std::exception &error) {
        const std::string what = maskReply(error.what());
        if (what.empty())
            log.Error("FBGetFPUrls failed");
        else
            log.Error("FBGetFPUrls failed,", what);
    }
    const std::string answer = compact(uploaded);
    if (!callback.empty())
        ExecuteJS(callback + "(" + answer + ")");
    return answer;
}

void FeedbackSdk::ExecuteJS(const std::string &script)
{
    std::string logged = script;
    const auto token = m_headers.find(kTokenHeader);
    if (token != m_headers.end()) {
        const std::string literal = compact(token->second);
        logged = maskSecret(maskSecret(logged, literal.substr(1, literal.size() - 2)),
                            token->second);
    }
    FeedbackLogger::Instance().Debug("ExecuteJS:", logged);
    scriptExecutor(script);
}

} // namespace feedback
