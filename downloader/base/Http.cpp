#include "Http.h"

#include "CurlSupport.h"
#include "base/Settings.h"
#include "base/log/Log.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <strings.h>

namespace fetchrelay::base {
namespace {

constexpr long kConnectTimeoutSeconds = 30;
constexpr long kMaxRedirects = 10;

std::mutex servicesMutex;
std::shared_ptr<CdnFailOver> failOver;
std::shared_ptr<HttpDnsClient> httpDns;

template<class T>
std::shared_ptr<T> current(const std::shared_ptr<T> &installed)
{
    std::lock_guard<std::mutex> lock(servicesMutex);
    return installed;
}

// The host of `url` with its port when it has one; empty when it does not parse.
std::string hostOf(const std::string &url)
{
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parts(curl_url(), &curl_url_cleanup);
    if (curl_url_set(parts.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return {};
    std::string host;
    for (const CURLUPart part : {CURLUPART_HOST, CURLUPART_PORT}) {
        char *text = nullptr;
        if (curl_url_get(parts.get(), part, &text, 0) == CURLUE_OK) {
            host += (part == CURLUPART_PORT ? ":" : "") + std::string(text);
            curl_free(text);
        }
    }
    return host;
}

// "1a2b" -> "6699": the serial number's hex digits as a decimal number.
std::string hexToDecimal(const std::string &hex)
{
    std::vector<int> digits{0}; // little-endian decimal digits
    for (const char c : hex) {
        int value = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : std::isxdigit(static_cast<unsigned char>(c))
                        ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                        : -1;
        if (value < 0)
            continue;
        for (int &d : digits) {
            const int next = d * 16 + value;
            d = next % 10;
            value = next / 10;
        }
        for (; value > 0; value /= 10)
            digits.push_back(value % 10);
    }
    std::string text;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it)
        text += char('0' + *it);
    return text;
}

std::string commonName(const std::string &subject)
{
    for (const char *label : {"CN = ", "CN="}) {
        const std::size_t at = subject.find(label);
        if (at != std::string::npos) {
            const std::size_t start = at + std::string(label).size();
            return subject.substr(start, subject.find_first_of(",/", start) - start);
        }
    }
    return {};
}

std::size_t appendHeaderLine(char *data, std::size_t size, std::size_t count, void *lines)
{
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty())
        static_cast<std::vector<std::string> *>(lines)->push_back(line);
    return size * count;
}

// Sends with the HTTP-DNS client when `useHttpDns`, else with the system resolver, then logs the
// certificates.
Result<HttpResponse> doRequest(CURL *handle, const std::string &label, const std::string &url,
                               bool useHttpDns)
{
    HttpResponse response;
    char errorText[CURL_ERROR_SIZE] = {};
    const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
    CurlList headers({"User-Agent: " + HttpUserAgent()});
    CurlList resolve;
    if (useHttpDns) {
        if (const std::shared_ptr<HttpDnsClient> client = current(httpDns)) {
            const std::string entry = client->pin(url);
            if (!entry.empty())
                resolve.append(entry);
        }
    }
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // Redirects are followed as the fetch queue follows them (http and https only, the trust's
    // protocol rule); the requests carry no credentials, and libcurl sends none to another host.
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_UNRESTRICTED_AUTH, 0L);
    if (!resolve.empty())
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
    if (label == "Post") {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, 0L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "");
    }
    roots->secure(handle);
    GuardWithoutDeadline(handle);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    BodySink body(handle, response.Body);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, appendHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.HeaderLines);
    const CURLcode code = curl_easy_perform(handle);
    if (code != CURLE_OK) {
        return Error(fmt::format("{} \"{}\": {}", label, url,
                                 errorText[0] ? errorText : curl_easy_strerror(code)));
    }
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.StatusCode);
    LogHttpCertInfo(handle);
    return response;
}

// `label`: "Get" or "Post".
Result<HttpResponse> request(const std::string &label, const std::string &url, bool isCdn,
                             int alreadyRetryTimes)
{
    const std::shared_ptr<CdnFailOver> manager = current(failOver);
    const FailOverAdvice advice = manager ? manager->GetAdvice(url, isCdn, alreadyRetryTimes)
                                          : FailOverAdvice{url, hostOf(url), -1, false};
    FR_LOG.infof("[http] Http{} tryIndex={}, domain={}, domainIndex={}, useHttpDns={}", label,
                 alreadyRetryTimes, advice.Domain, advice.DomainIndex, advice.UseHttpDns);

    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               &curl_easy_cleanup);
    if (!handle || hostOf(advice.Url).empty()) {
        const Error err(handle ? "parse \"" + advice.Url + "\": invalid URL"
                               : "cannot make a transfer");
        FR_LOG.withError(err).error("[http] Http" + label + " new request failed, url:",
                                    advice.Url);
        return err;
    }
    Result<HttpResponse> response = doRequest(handle.get(), label, advice.Url, advice.UseHttpDns);
    if (manager) {
        if (response.ok())
            manager->ReportSuccess(advice);
        else
            manager->ReportFailure(advice);
    }
    return response;
}

} // namespace

void SetCdnFailOver(std::shared_ptr<CdnFailOver> manager)
{
    std::lock_guard<std::mutex> lock(servicesMutex);
    failOver = std::move(manager);
}

void SetHttpDnsClient(std::shared_ptr<HttpDnsClient> client)
{
    std::lock_guard<std::mutex> lock(servicesMutex);
    httpDns = std::move(client);
}

std::string QueryEscape(const std::string &text)
{
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
            escaped += char(c);
        else if (c == ' ')
            escaped += '+';
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return escaped;
}

std::string HttpUserAgent()
{
    return "b27_manager_" + settings::userAgentToken();
}

Result<HttpResponse> HttpGet(const std::string &url, bool isCdn, int alreadyRetryTimes)
{
    return request("Get", url, isCdn, alreadyRetryTimes);
}

Result<HttpResponse> HttpPost(const std::string &url, bool isCdn, int alreadyRetryTimes)
{
    return request("Post", url, isCdn, alreadyRetryTimes);
}

void LogHttpCertInfo(CURL *handle)
{
    if (!handle)
        return;
    const char *scheme = nullptr;
    curl_certinfo *chain = nullptr;
    curl_easy_getinfo(handle, CURLINFO_SCHEME, &scheme);
    curl_easy_getinfo(handle, CURLINFO_CERTINFO, &chain);
    const bool tls = scheme && strcasecmp(scheme, "https") == 0;
    if (!tls || !chain || chain->num_of_certs == 0) {
        FR_LOG.info("No TLS connection, so no certificates available.");
        return;
    }
    for (int i = 0; i < chain->num_of_certs; ++i) {
        std::string subject;
        std::string serial;
        for (curl_slist *field = chain->certinfo[i]; field; field = field->next) {
            const std::string text = field->data;
            if (text.rfind("Subject:", 0) == 0)
                subject = text.substr(8);
            else if (text.rfind("Serial Number:", 0) == 0)
                serial = text.substr(14);
        }
        FR_LOG.infof("Certificate Common Name: {} , Serial Number: {} ", commonName(subject),
                     hexToDecimal(serial));
    }
    FR_LOG.info("");
}

void GuardWithoutDeadline(CURL *handle)
{
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, long(settings::httpStallSeconds()));
    curl_easy_setopt(handle, CURLOPT_CERTINFO, 1L);
}

} // namespace fetchrelay::base
