#include "tolv_request.h"

#include "base_model.h"
#include "http.h"
#include "httpdns.h"
#include "qlog.h"
#include "request_hooks.h"
#include "text_convert.h"
#include "tolv_data_storage.h"
#include "web_verify_handoff.h"

#include <QString>
#include <QUrl>

#include <algorithm>

std::atomic<std::int32_t> LastTransportCode{0};
std::atomic<std::int32_t> LastServiceCode{0};

namespace {

constexpr const char kSource[] = "request\\tolv_request";
constexpr int kWebVerifyCode = 1351;
constexpr int kLoginEndedCode = 1314;

// Parameter names whose values never reach the log; a longer name ending with one matches too.
constexpr const char *kSensitiveNames[] = {
    "token",  "password", "key",   "username", "passwd",   "otppwd",  "ppcpwd", "smspwd",
    "un",     "params",   "ticket", "smscode", "sms_code", "id_num",  "realname",
};
// Inside this object member, "code" is the one-time login code.
constexpr const char kLoginInfo[] = "login_info";

bool IsTimeout(int transport)
{
    return transport == 12 || transport == 28;
}

// The transport errors after which no byte of the request can have reached the service: the
// proxy or the host could not be resolved, or no connection was made.
bool NeverConnected(int transport)
{
    return transport == 5 || transport == 6 || transport == 7;
}

bool EndsWith(const std::string &text, const std::string &tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsSensitiveName(const std::string &name)
{
    return std::any_of(std::begin(kSensitiveNames), std::end(kSensitiveNames),
                       [&name](const char *sensitive) { return EndsWith(name, sensitive); });
}

// One "x" per UTF-8 character of text[begin, end).
void MaskRange(std::string &text, std::size_t begin, std::size_t end)
{
    std::string masked;
    for (std::size_t i = begin; i < end; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            masked += 'x';
    }
    text.replace(begin, end - begin, masked);
}

// Masks the value of every sensitive "name=" within text[begin, end); a value runs to the next
// "&" or to `end`. Gives the new end.
std::size_t MaskParameters(std::string &text, std::size_t begin, std::size_t end)
{
    for (const char *name : kSensitiveNames) {
        const std::string pattern = std::string(name) + '=';
        std::size_t at = text.find(pattern, begin);
        while (at != std::string::npos && at + pattern.size() <= end) {
            const std::size_t value = at + pattern.size();
            std::size_t valueEnd = text.find('&', value);
            if (valueEnd == std::string::npos || valueEnd > end)
                valueEnd = end;
            const std::size_t before = text.size();
            MaskRange(text, value, valueEnd);
            end -= before - text.size();
            at = text.find(pattern, value);
        }
    }
    return end;
}

// The end of the JSON string whose opening quote is at `quote` (the closing quote's index).
std::size_t StringEnd(const std::string &text, std::size_t quote)
{
    std::size_t i = quote + 1;
    while (i < text.size() && text[i] != '"')
        i += text[i] == '\\' ? 2 : 1;
    return std::min(i, text.size());
}

std::size_t SkipBlanks(const std::string &text, std::size_t i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    return i;
}

// The end of the number, true, false or null that starts at `at`.
std::size_t ScalarEnd(const std::string &text, std::size_t at)
{
    while (at < text.size() && text[at] != ',' && text[at] != '}' && text[at] != ']'
           && text[at] != ' ' && text[at] != '\t' && text[at] != '\n' && text[at] != '\r')
        ++at;
    return at;
}

// Walks a JSON text: the value of a member with a sensitive name is masked whole whatever its
// type (inside an object or array so named, every value), "code" inside "login_info" too, and
// "name=" pieces inside every other string as in a parameter text.
void MaskJson(std::string &text)
{
    struct Scope
    {
        bool loginInfo; // inside "login_info"
        bool secret;    // inside a member with a sensitive name
    };
    std::vector<Scope> scopes; // per open object or array
    std::string pendingKey;    // the member whose value comes next
    const auto secretValue = [&] {
        const bool loginCode = !scopes.empty() && scopes.back().loginInfo && pendingKey == "code";
        return (!scopes.empty() && scopes.back().secret)
               || (!pendingKey.empty() && (IsSensitiveName(pendingKey) || loginCode));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{' || c == '[') {
            const Scope outer = scopes.empty() ? Scope{false, false} : scopes.back();
            scopes.push_back(
                {outer.loginInfo || pendingKey == kLoginInfo,
                 outer.secret || (!pendingKey.empty() && IsSensitiveName(pendingKey))});
            pendingKey.clear();
        } else if (c == '}' || c == ']') {
            if (!scopes.empty())
                scopes.pop_back();
            pendingKey.clear();
        } else if (c == ',') {
            pendingKey.clear();
        } else if (c == '"') {
            const std::size_t end = StringEnd(text, i);
            const std::size_t next = SkipBlanks(text, end + 1);
            if (next < text.size() && text[next] == ':') {
                pendingKey = text.substr(i + 1, end - i - 1);
                i = end;
                continue;
            }
            const std::size_t before = text.size();
            if (secretValue())
                MaskRange(text, i + 1, end);
            else
                MaskParameters(text, i + 1, end);
            i = end - (before - text.size());
            pendingKey.clear();
        } else if (c != ':' && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            const std::size_t end = ScalarEnd(text, i);
            if (secretValue())
                MaskRange(text, i, end);
            i = end - 1;
            pendingKey.clear();
        }
    }
}

// Whether a verification page may be opened: https, on the API host or a configured host.
bool IsTrustedVerifyUrl(const std::string &address, const RequestHooks &hooks)
{
    const QUrl url(QString::fromStdString(address));
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty())
        return false;
    std::vector<std::string> hosts = hooks.extraVerifyHosts ? hooks.extraVerifyHosts()
                                                            : std::vector<std::string>();
    if (hooks.baseUrl)
        hosts.push_back(QUrl(QString::fromStdString(hooks.baseUrl())).host().toStdString());
    const QString host = url.host();
    return std::any_of(hosts.begin(), hosts.end(), [&host](const std::string &allowed) {
        return !allowed.empty()
            && host.compare(QString::fromStdString(allowed), Qt::CaseInsensitive) == 0;
    });
}

// The web verification of a 1351 envelope. The record becomes the verified request's reply;
// without one it keeps 1351 and the service's reason.
void RunWebVerification(BaseResponse *response, const RequestHooks &hooks)
{
    const std::string kept = response->reason;
    if (hooks.isUiThread && hooks.isUiThread()) {
        qbase::LogPrintHooked(8, kSource, __LINE__,
                              "web verification skipped: the request runs on the UI thread");
        return;
    }
    if (!IsTrustedVerifyUrl(response->verify_url, hooks)) {
        qbase::LogPrintHooked(8, kSource, __LINE__, "web verification refused: untrusted page [%s]",
                              MaskSensitiveFields(response->verify_url).c_str());
        return;
    }
    const std::string result = WebVerifyHandoff::Instance().ShowAndWait(
        Utf8ToWString(response->verify_url), response->two_step_verify_ticket);
    response->parseFromJson(result);
    if (response->code == -2) {
        response->code = kWebVerifyCode;
        response->reason = kept;
    }
}

void PostLoginEndedNotice(const std::string &reason, const RequestHooks &hooks)
{
    const bool posted = hooks.postToUiThread && hooks.showMessageAndLogout
        && hooks.postToUiThread([show = hooks.showMessageAndLogout, reason] { show(reason); });
    if (!posted)
        qbase::LogPrintHooked(8, kSource, __LINE__, "login ended, but no notice can be shown");
}

// The URL (with "_cloud_extra_base64" in it) and the body of one request.
struct Wire
{
    std::string url;
    std::string body;
    char separator = '?';
};

Wire BuildWire(const std::vector<std::string> &path, const RequestParams &params,
               const std::string &base_url, const RequestHooks &hooks)
{
    Wire wire;
    wire.url = !base_url.empty() ? base_url : HookText(hooks.baseUrl);
    for (std::size_t i = 0; i < path.size(); ++i)
        wire.url += (i ? "/" : "") + path[i];
    wire.separator = wire.url.find('?') != std::string::npos ? '&' : '?';
    for (const auto &[name, value] : params) {
        const std::string item = name + '=' + qbase::UrlEncode(value);
        if (name == "_cloud_extra_base64") {
            wire.url += wire.separator + item;
            wire.separator = '&';
        } else {
            wire.body += (wire.body.empty() ? "" : "&") + item;
        }
    }
    return wire;
}

} // namespace

void AddFormContentType(RequestHeaders &headers)
{
    headers["Content-Type"] = "application/x-www-form-urlencoded";
}

std::string MaskSensitiveFields(const std::string &text)
{
    std::string masked = text;
    const std::size_t first = SkipBlanks(masked, 0);
    if (first < masked.size() && (masked[first] == '{' || masked[first] == '['))
        MaskJson(masked);
    else
        MaskParameters(masked, 0, masked.size());
    return masked;
}

void SendServiceRequest(BaseResponse *response, const RequestHeaders &headers,
                        const std::vector<std::string> &path, const RequestParams &params,
                        bool use_get, int timeout_ms, bool is_retry, const std::string &base_url,
                        Resend resend_rule)
{
    if (!response) {
        qbase::LogPrintHooked(6, kSource, __LINE__, "request obj error");
        return;
    }
    const RequestHooks hooks = CurrentRequestHooks();
    const auto resend = [&] {
        qbase::LogPrintHooked(16, kSource, __LINE__, "retry with httpdns");
        SendServiceRequest(response, headers, path, params, use_get, timeout_ms, true, base_url,
                           resend_rule);
    };
    // An attempt that got an HTTP answer reached the service.
    const bool mayResendAnswered = !is_retry && resend_rule == Resend::AfterAnyFailure;

    qbase::Http http;
    HttpDns::BuildResolveList(http);
    http.SetTimeout(std::int64_t(timeout_ms) * 1000);
    for (const auto &[name, value] : headers)
        http.AddHeader(name, value);

    Wire wire = BuildWire(path, params, base_url, hooks);
    // Without a service address the path's first segment would be taken for a host name, and the
    // request with its credentials sent wherever that name leads.
    if (wire.url.rfind("https://", 0) != 0 && wire.url.rfind("http://", 0) != 0) {
        qbase::LogPrintHooked(6, kSource, __LINE__, "request refused, no service address: %s",
                              path.empty() ? "" : path.front().c_str());
        response->code = -1;
        response->reason = kReasonNetwork;
        LastServiceCode = response->code;
        return;
    }
    qbase::LogPrint(16, kSource, __LINE__, "request url: \n%s", MaskSensitiveFields(wire.url).c_str());
    qbase::LogPrint(15, kSource, __LINE__, "[%s]url \n%s", "request", MaskSensitiveFields(wire.url).c_str());
    qbase::LogPrint(15, kSource, __LINE__, "[%s]body \n%s", "request", MaskSensitiveFields(wire.body).c_str());

    std::string reply;
    std::string replyHeaders;
    int transport = 0;
    if (use_get) {
        if (!wire.body.empty())
            wire.url += wire.separator + wire.body;
        transport = http.Request(wire.url, reply, replyHeaders, true);
    } else {
        transport = http.RequestWithHeaders(wire.url, wire.body, reply, replyHeaders, true);
    }
    if (hooks.recordServerApi)
        hooks.recordServerApi(http, is_retry);

    if (transport != 0 && !is_retry
        && (resend_rule == Resend::AfterAnyFailure || NeverConnected(transport))
        && HttpDns::HasResolvedHost(wire.url, replyHeaders)) {
        resend();
        return;
    }
    LastTransportCode = transport;
    if (transport != 0) {
        response->code = IsTimeout(transport) ? -3 : -1;
        response->reason = kReasonNetwork;
        LastServiceCode = response->code;
        return;
    }

    const int status = http.GetResponseCode();
    if (status == 200 || status == 201) {
        response->parseFromJson(reply);
        if (!is_retry && response->code == -2) {
            qbase::LogPrintHooked(8, kSource, __LINE__, "reply not OK \n%s", MaskSensitiveFields(reply).c_str());
            if (mayResendAnswered && HttpDns::HasResolvedHost(wire.url, replyHeaders)) {
                resend();
                return;
            }
        }
        LastServiceCode = response->code;
        HandleServiceCode(response->code);
        if (response->code == 0) {
            qbase::LogPrint(16, kSource, __LINE__, "reply OK");
            qbase::LogPrint(15, kSource, __LINE__, "[%s]reply \n%s", "request", MaskSensitiveFields(reply).c_str());
        } else {
            qbase::LogPrintHooked(8, kSource, __LINE__, "reply not OK\n%s", MaskSensitiveFields(reply).c_str());
        }
        return;
    }

    if (status >= 500 && status <= 599) {
        qbase::LogPrint(8, kSource, __LINE__, "HTTP response is 5xx");
        if (mayResendAnswered && HttpDns::HasResolvedHost(wire.url, replyHeaders)) {
            resend();
            return;
        }
    }
    qbase::LogPrint(8, kSource, __LINE__, "HTTP response not 2xx");
    qbase::LogPrint(8, kSource, __LINE__, "--- reply : \n%s", MaskSensitiveFields(reply).c_str());
    response->parseResponse(reply);
    HandleServiceCode(response->code);
    if (response->code == kWebVerifyCode) {
        RunWebVerification(response, hooks);
        LastServiceCode = response->code;
        return;
    }
    if (mayResendAnswered && response->code == -2
        && HttpDns::HasResolvedHost(wire.url, replyHeaders)) {
        resend();
        return;
    }
    LastServiceCode = response->code;
    if (response->code == kLoginEndedCode)
        PostLoginEndedNotice(response->reason, hooks);
}

namespace {

bool HttpGetOnce(const std::string &url, std::string &body, bool is_retry)
{
    std::string replyHeaders;
    int transport = 0;
    int status = 0;
    {
        qbase::Http http;
        HttpDns::BuildResolveList(http);
        http.SetTimeout(std::int64_t(kRequestTimeoutMs) * 1000);
        transport = http.Request(url, body, replyHeaders, true);
        status = http.GetResponseCode();
    }
    if (transport == 0)
        return status == 200 || status == 201;
    if (!is_retry && HttpDns::HasResolvedHost(url, replyHeaders)) {
        qbase::LogPrintHooked(16, kSource, __LINE__, "HttpGet retry with httpdns");
        body.clear();
        return HttpGetOnce(url, body, true);
    }
    return false;
}

} // namespace

bool HttpGetWithRetry(const std::string &url, std::string &body)
{
    return HttpGetOnce(url, body, false);
}
