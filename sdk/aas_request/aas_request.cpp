#include "aas_request.h"

#include "aas_context.h"
#include "http.h"
#include "httpdns.h"
#include "mcount_impl.h"
#include "qlog.h"
#include "text_convert.h"
#include "tolv_request.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <json/value.h>

namespace Tolv {
namespace AAS {

namespace {

constexpr const char kAasRequestSource[] = "aas_request\\aas_request";
constexpr int kAasTimeoutMs = 5000;
constexpr const char kAasJsonType[] = "application/json";
constexpr const char kAasFormType[] = "application/x-www-form-urlencoded";

std::string HexDigits(const unsigned char *bytes, std::size_t size)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        text += kDigits[bytes[i] >> 4];
        text += kDigits[bytes[i] & 15];
    }
    return text;
}

AASHeaders ContentType(const char *type)
{
    return {{"Content-Type", type}};
}

// The two transaction ids that every request carries.
void AddTransactionIds(AASTextParams &texts)
{
    MCountImpl &recorder = MCountImpl::GetInstance();
    texts["vsk_transaction_id"] = recorder.GetAasVskTransactionId();
    texts["transid"] = recorder.GetTransId();
}

// The text members that the enter, timing and quit reports share.
AASTextParams EventTexts(const AASEvent &event, bool withRoleEnterSn)
{
    AASTextParams texts{{"client_login_sn", event.client_login_sn},
                        {"udid", event.udid},
                        {"sdkuid", event.sdk_uid},
                        {"login_channel", event.login_channel},
                        {"roleid", event.role_id},
                        {"platform", event.platform}};
    if (withRoleEnterSn)
        texts["role_enter_sn"] = event.role_enter_sn;
    AddTransactionIds(texts);
    return texts;
}

std::string MainUrl(const std::string &path)
{
    return AASContext::GetInstance().Get().mainHost + path;
}

} // namespace

void SetAasMainUrl(const std::string &url)
{
    AASContext::GetInstance().Update([&url](AASContextValues &values) { values.mainHost = url; });
}

void SetAasRuleUrl(const std::string &url)
{
    AASContext::GetInstance().Update([&url](AASContextValues &values) { values.rulesUrl = url; });
}

std::string MakeClientSign(const std::string &method, const std::string &url,
                           const std::string &body, const std::string &key)
{
    const std::size_t slashes = url.find("//");
    if (slashes == std::string::npos)
        return {};
    const std::size_t path = url.find('/', slashes + 2);
    if (path == std::string::npos)
        return {};
    std::string signedText = method + url.substr(path);
    if (method == "POST")
        signedText += body;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()),
              reinterpret_cast<const unsigned char *>(signedText.data()), signedText.size(), digest,
              &size))
        return {};
    return HexDigits(digest, size);
}

std::string FormEncode(const std::string &value)
{
    return qbase::UrlEncode(value);
}

std::string BuildPostBody(const AASTextParams &texts, const AASIntParams &ints)
{
    Json::Value body(Json::objectValue);
    for (const auto &[key, value] : texts)
        body[key] = value;
    for (const auto &[key, value] : ints)
        body[key] = value;
    return JsonToString(body);
}

void AASBaseResponse::request(const AASHeaders &headers, const std::string &url,
                              const AASTextParams &texts, const AASIntParams &ints, bool get,
                              int timeoutMs, bool retry)
{
    const AASContextValues context = AASContext::GetInstance().Get();
    qbase::Http http;
    http.SetTimeout(std::int64_t(timeoutMs) * 1000);
    HttpDns::BuildResolveList(http);
    for (const auto &[name, value] : headers)
        http.AddHeader(name, value);

    std::string target = url;
    std::string reply;
    std::string replyHeaders;
    int transport = 0;
    if (get) {
        std::string query;
        for (const auto &[key, value] : texts) {
            if (!query.empty())
                query += '&';
            query += key + '=' + FormEncode(value);
        }
        if (!query.empty())
            target += (target.find('?') == std::string::npos ? '?' : '&') + query;
        qbase::LogPrint(16, kAasRequestSource, __LINE__, "request url: \n%s",
                        MaskSensitiveFields(target).c_str());
        http.AddHeader("X-Client-Sign", MakeClientSign("GET", target, {}, context.signKey));
        transport = http.Request(target, reply, replyHeaders, true);
    } else {
        const std::string body = BuildPostBody(texts, ints);
        http.AddHeader("X-Client-Sign", MakeClientSign("POST", target, body, context.signKey));
        transport = http.RequestWithHeaders(target, body, reply, replyHeaders, true);
        qbase::LogPrint(16, kAasRequestSource, __LINE__, "request url: \n%s",
                        MaskSensitiveFields(target).c_str());
        qbase::LogPrint(16, kAasRequestSource, __LINE__, "body \n%s", MaskSensitiveFields(body).c_str());
    }

    if (transport != 0) {
        if (!retry && HttpDns::HasResolvedHost(context.mainHost, replyHeaders)) {
            qbase::LogPrint(16, kAasRequestSource, __LINE__, "retry with httpdns");
            request(headers, url, texts, ints, get, timeoutMs, true);
            return;
        }
        setNetworkError();
        return;
    }
    parseFromJson(reply);
    const std::string logged = MaskSensitiveFields(reply);
    qbase::LogPrint(16, kAasRequestSource, __LINE__, "reply \n%s", logged.c_str());
    if (result != 0) {
        qbase::LogPrint(8, kAasRequestSource, __LINE__, "reply not OK\n%s", logged.c_str());
        return;
    }
    qbase::LogPrint(16, kAasRequestSource, __LINE__, "reply OK");
    qbase::LogPrint(15, kAasRequestSource, __LINE__, "[%s]reply \n%s", "request", logged.c_str());
}

void RequestCheckEnter(const std::string &clientLoginSn, const std::string &uid, std::int32_t aid,
                       const std::string &loginChannel, AASCheckEnterResponse &reply)
{
    AASTextParams texts{{"client_login_sn", clientLoginSn},
                        {"sdkuid", uid.empty() ? std::string("0") : uid},
                        {"login_channel", loginChannel},
                        {"udid", AASContext::GetInstance().Get().udid}};
    AddTransactionIds(texts);
    const std::string url = MainUrl("check_enter");
    reply.request(ContentType(kAasJsonType), url, texts, {{"aid", aid}}, false, kAasTimeoutMs, false);

    Json::Value data(Json::objectValue);
    data["url"] = url;
    data["code"] = reply.code;
    data["subcode"] = reply.subcode;
    data["rm"] = reply.rm;
    data["api_name"] = "check_enter";
    MCountImpl::GetInstance().Record("api", JsonToString(data), true, true);
}

void RequestClientEnter(const AASEvent &event, AASEnterTimingResponse &reply)
{
    reply.request(ContentType(kAasJsonType), MainUrl("client_enter"), EventTexts(event, false),
                  {{"hostid", event.host_id}, {"aid", event.aid}}, false, kAasTimeoutMs, false);
}

void RequestClientTiming(const AASEvent &event, AASEnterTimingResponse &reply)
{
    reply.request(ContentType(kAasJsonType), MainUrl("client_timing"), EventTexts(event, true),
                  {{"aid", event.aid},
                   {"hostid", event.host_id},
                   {"online_time", event.online_time},
                   {"timing_reason", event.timing_reason}},
                  false, kAasTimeoutMs, false);
}

void RequestClientQuit(const AASEvent &event, AASQuitResponse &reply)
{
    reply.request(ContentType(kAasJsonType), MainUrl("client_quit"), EventTexts(event, true),
                  {{"hostid", event.host_id},
                   {"online_time", event.online_time},
                   {"quit_reason", event.quit_reason}},
                  false, kAasTimeoutMs, false);
}

void RequestClientQueryAas(const std::string &uid, AASQueryResponse &reply)
{
    const AASContextValues context = AASContext::GetInstance().Get();
    AASTextParams texts{{"client_login_sn", context.clientLoginSn},
                        {"sdkuid", uid},
                        {"login_channel", context.loginChannel},
                        {"platform", context.platform},
                        {"username", context.username}};
    AddTransactionIds(texts);
    reply.request(ContentType(kAasFormType), context.mainHost + "client_query_aas", texts, {}, true,
                  kAasTimeoutMs, false);
}

void RequestIsNeedRealname(const std::string &uid, AASRealnameResponse &reply)
{
    const AASContextValues context = AASContext::GetInstance().Get();
    AASTextParams texts{{"udid", context.udid},
                        {"sdkuid", uid},
                        {"login_channel", context.loginChannel},
                        {"platform", context.platform}};
    AddTransactionIds(texts);
    reply.request(ContentType(kAasFormType), context.mainHost + "is_need_realname", texts, {}, true,
                  kAasTimeoutMs, false);
}

void RequestGetAasRule(AASRuleResponse &reply)
{
    AASTextParams texts;
    AddTransactionIds(texts);
    reply.request(ContentType(kAasFormType), AASContext::GetInstance().Get().rulesUrl, texts, {}, true,
                  kAasTimeoutMs, false);
}

} // namespace AAS
} // namespace Tolv
