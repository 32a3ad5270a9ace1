#include "http.h"

#include "CurlSupport.h"
#include "LogMask.h"
#include "UrlParts.h"
#include "httpdns.h"

#include <curlpp/Easy.hpp>
#include <curlpp/Exception.hpp>
#include <curlpp/Infos.hpp>

#include <spdlog/spdlog.h>

#include <memory>

namespace {

constexpr long kConnectTimeoutSeconds = 20;
constexpr long kTimeoutSeconds = 25;
constexpr long kDownloadTimeoutSeconds = 1800;

} // namespace

struct HTTP::Transfer
{
    enum class Method { Get, Post, Patch, Delete };

    Transfer(const std::string &url, const HeaderList &headers)
        : url(url)
        , headers(headers)
    {}

    const std::string &url;
    const HeaderList &headers;
    Method method = Method::Get;
    const char *body = "";
    long bodySize = 0;
    bool includeHeaders = false;
    bool followRedirects = false;
    long timeoutSeconds = kTimeoutSeconds;
    // The buffer POST: its own libcurl handle, and the codes as that operation keeps them.
    bool buffer = false;
};

void HTTP::configure(CURL *handle, const Transfer &transfer, const CurlList &headers,
                     const CurlList &resolve, const TrustedRoots &roots, BodySink &sink)
{
    using Method = Transfer::Method;
    curl_easy_setopt(handle, CURLOPT_URL, transfer.url.c_str());
    if (!headers.empty())
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    switch (transfer.method) {
    case Method::Get:
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        break;
    case Method::Post:
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        break;
    case Method::Patch:
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "PATCH");
        break;
    case Method::Delete:
        curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    }
    if (transfer.method == Method::Post || transfer.method == Method::Patch) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, transfer.bodySize);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, transfer.body);
    }
    if (transfer.followRedirects)
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    if (transfer.includeHeaders)
        curl_easy_setopt(handle, CURLOPT_HEADER, 1L);
    if (!resolve.empty())
        curl_easy_setopt(handle, CURLOPT_RESOLVE, resolve.get());
    roots.secure(handle);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, transfer.timeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendToBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
}

bool HTTP::globalInit()
{
    const CURLcode code = curl_global_init(CURL_GLOBAL_ALL);
    if (code != CURLE_OK) {
        SPDLOG_ERROR("curl_global_init failed: {}", curl_easy_strerror(code));
        return false;
    }
    return true;
}

bool HTTP::get(const std::string &url, const HeaderList &headers, std::string &output)
{
    return run(Transfer(url, headers), output);
}

bool HTTP::getRedirection(const std::string &url, const HeaderList &headers, std::string &output)
{
    Transfer transfer(url, headers);
    transfer.followRedirects = true;
    return run(transfer, output);
}

bool HTTP::download(const std::string &url, const HeaderList &headers, std::string &output)
{
    Transfer transfer(url, headers);
    transfer.timeoutSeconds = kDownloadTimeoutSeconds;
    return run(transfer, output);
}

bool HTTP::post(const std::string &url, const HeaderList &headers, const std::string &body,
                std::string &output, bool includeHeaders)
{
    Transfer transfer(url, headers);
    transfer.method = Transfer::Method::Post;
    transfer.body = body.data();
    transfer.bodySize = static_cast<long>(body.size());
    transfer.includeHeaders = includeHeaders;
    return run(transfer, output);
}

bool HTTP::post(const std::string &url, const HeaderList &headers, const char *data, int32_t size,
                std::string &output, bool includeHeaders)
{
    if (!data && size != 0) {
        m_errorMessage = "post body is missing";
        return false;
    }
    Transfer transfer(url, headers);
    transfer.method = Transfer::Method::Post;
    transfer.body = data ? data : "";
    transfer.bodySize = size;
    transfer.includeHeaders = includeHeaders;
    transfer.buffer = true;
    return run(transfer, output);
}

bool HTTP::patch(const std::string &url, const HeaderList &headers, const std::string &body,
                 std::string &output)
{
    Transfer transfer(url, headers);
    transfer.method = Transfer::Method::Patch;
    transfer.body = body.data();
    transfer.bodySize = static_cast<long>(body.size());
    return run(transfer, output);
}

bool HTTP::del(const std::string &url, const HeaderList &headers, std::string &output)
{
    Transfer transfer(url, headers);
    transfer.method = Transfer::Method::Delete;
    return run(transfer, output);
}

bool HTTP::run(const Transfer &transfer, std::string &output)
{
    const bool completed = performOnce(transfer, output, {});
    if (!httpdns::Manager::IsOpen()
        || !http_retry::worthRetrying(completed, m_responseCode, m_errorCode))
        return completed;
    if (http_retry::excluded(transfer.url)) {
        SPDLOG_INFO("[httpdns] retry excluded url={}", maskUrl(transfer.url));
        return completed;
    }
    SPDLOG_WARN("[httpdns] retry errCode={} respCode={} url={}", m_errorCode, m_responseCode,
                maskUrl(transfer.url));
    const std::optional<ResolvedUrl> resolved = resolveUrl(transfer.url);
    if (!resolved || resolved->address == resolved->host)
        return completed;

    output.clear();
    const bool retried = performOnce(transfer, output,
                                     pinEntry(resolved->host, resolved->port, resolved->address));
    SPDLOG_INFO("[httpdns] retry done ok={} resolved_url={}", retried,
                maskUrl(resolved->resolvedUrl));
    return retried;
}

bool HTTP::performOnce(const Transfer &transfer, std::string &output, const std::string &pin)
{
    return transfer.buffer ? performBuffer(transfer, output, pin)
                           : performEasy(transfer, output, pin);
}

bool HTTP::performEasy(const Transfer &transfer, std::string &output, const std::string &pin)
{
    m_errorCode = 0;
    m_errorMessage.clear();
    try {
        const CurlList headers(transfer.headers);
        const CurlList resolve(pin.empty() ? HeaderList{} : HeaderList{pin});
        const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
        curlpp::Easy easy;
        BodySink sink(easy.getHandle(), output);
        configure(easy.getHandle(), transfer, headers, resolve, *roots, sink);
        easy.perform();
        m_responseCode = curlpp::infos::ResponseCode::get(easy);
        return true;
    } catch (const curlpp::LibcurlRuntimeError &e) {
        m_errorCode = e.whatCode();
        m_errorMessage = *e.what() ? e.what() : curl_easy_strerror(e.whatCode());
    } catch (const std::exception &e) {
        m_errorMessage = e.what();
    }
    return false;
}

bool HTTP::performBuffer(const Transfer &transfer, std::string &output, const std::string &pin)
{
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                                     &curl_easy_cleanup);
    if (!handle)
        return false;
    const CurlList headers(transfer.headers);
    const CurlList resolve(pin.empty() ? HeaderList{} : HeaderList{pin});
    const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
    BodySink sink(handle.get(), output);
    configure(handle.get(), transfer, headers, resolve, *roots, sink);

    CURLcode result;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        result = curl_easy_perform(handle.get());
    }
    m_errorCode = result;
    if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &status);
        m_responseCode = static_cast<int>(status);
    }
    return result == CURLE_OK;
}

std::optional<HTTP::ResolvedUrl> HTTP::resolveUrl(const std::string &url)
{
    const std::optional<UrlParts> parts = splitUrl(url);
    if (!parts)
        return std::nullopt;
    const std::string answer = httpdns::Manager::ResolveHostPort(parts->host, parts->port);
    const std::string portSuffix = ':' + parts->port;
    ResolvedUrl resolved{parts->scheme, parts->host, parts->port, parts->path, answer, {}};
    if (answer.size() > portSuffix.size()
        && answer.compare(answer.size() - portSuffix.size(), portSuffix.size(), portSuffix) == 0)
        resolved.address = answer.substr(0, answer.size() - portSuffix.size());
    resolved.resolvedUrl = parts->scheme + "://" + answer + parts->path;
    return resolved;
}

namespace http_retry {

bool worthRetrying(bool completed, int responseCode, int errorCode)
{
    if (completed)
        return responseCode == 408 || (responseCode >= 502 && responseCode <= 504);
    switch (errorCode) {
    case CURLE_COULDNT_RESOLVE_HOST: // 6
    case CURLE_COULDNT_CONNECT:      // 7
    case CURLE_OPERATION_TIMEDOUT:   // 28
    case CURLE_SEND_ERROR:           // 55
    case CURLE_RECV_ERROR:           // 56
        return true;
    default:
        return false;
    }
}

bool excluded(const std::string &url)
{
    return url.find("game_discussion") != std::string::npos
           || url.find("/moment/") != std::string::npos;
}

} // namespace http_retry
