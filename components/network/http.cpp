#include "http.h"

#include "CurlSupport.h"
#include "LogMask.h"
#include "UrlParts.h"
#include "httpdns.h"

#include <curlpp/Easy.hpp>
#include <curlpp/Exception.hpp>
#include <curlpp/Infos.hpp>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

namespace {

constexpr long kConnectTimeoutSeconds = 20;
constexpr long kTimeoutMillis = 25000;
constexpr long kDownloadTimeoutMillis = 1800000;

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether two addresses share scheme, host and port (scheme and host in any case).
bool sameOrigin(const std::optional<UrlParts> &a, const std::optional<UrlParts> &b)
{
    return a && b && lowered(a->scheme) == lowered(b->scheme)
           && lowered(a->host) == lowered(b->host) && a->port == b->port;
}

} // namespace

struct HTTP::Transfer : EasyTransfer
{
    Transfer(const std::string &address, const HeaderList &headerLines)
        : headers(headerLines)
    {
        url = address;
        connectTimeoutSeconds = kConnectTimeoutSeconds;
        timeoutMillis = kTimeoutMillis;
    }

    HeaderList headers;
    bool followRedirects = false;
    // The buffer POST: its own libcurl handle, and the codes as that operation keeps them.
    bool buffer = false;
};

HTTP::HTTP(std::size_t replyLimit)
    : m_replyLimit(replyLimit)
{}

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
    transfer.timeoutMillis = kDownloadTimeoutMillis;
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
    if (transfer.buffer)
        return performBuffer(transfer, output, pin);
    return transfer.followRedirects ? performRedirected(transfer, output, pin)
                                    : performEasy(transfer, output, pin);
}

// Each redirection is one exchange of its own, so that the header lines can be held back from
// another host; all of them share the operation's time-out, and at most kMaxRedirections are
// followed.
bool HTTP::performRedirected(const Transfer &transfer, std::string &output, const std::string &pin)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline
        = Clock::now() + std::chrono::milliseconds(transfer.timeoutMillis);
    const std::optional<UrlParts> origin = splitUrl(transfer.url);
    Transfer hop = transfer;
    for (int followed = 0;; ++followed) {
        const std::size_t kept = output.size();
        std::string target;
        if (!performEasy(hop, output, pin, &target))
            return false;
        if (target.empty())
            return true;
        output.resize(kept); // a redirection's own body is not the reply
        if (followed == kMaxRedirections) {
            m_errorCode = CURLE_TOO_MANY_REDIRECTS;
            m_errorMessage = "more than " + std::to_string(kMaxRedirections) + " redirections";
            return false;
        }
        if (!sameOrigin(origin, splitUrl(target)))
            hop.headers.clear();
        hop.url = target;
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        hop.timeoutMillis = std::max<long>(1, static_cast<long>(left.count()));
    }
}

bool HTTP::performEasy(const Transfer &transfer, std::string &output, const std::string &pin,
                       std::string *redirect)
{
    m_errorCode = 0;
    m_errorMessage.clear();
    const std::size_t kept = output.size();
    BodySink sink(nullptr, output, m_replyLimit);
    try {
        const CurlList headers(transfer.headers);
        const CurlList resolve(pin.empty() ? HeaderList{} : HeaderList{pin});
        const std::shared_ptr<const TrustedRoots> roots = TrustedRoots::fromSettings();
        curlpp::Easy easy;
        sink.handle = easy.getHandle();
        configureEasy(easy.getHandle(), transfer, headers, resolve, *roots, sink);
        easy.perform();
        m_responseCode = curlpp::infos::ResponseCode::get(easy);
        if (redirect) {
            char *target = nullptr;
            curl_easy_getinfo(easy.getHandle(), CURLINFO_REDIRECT_URL, &target);
            *redirect = target ? target : "";
        }
        return true;
    } catch (const curlpp::LibcurlRuntimeError &e) {
        m_errorCode = e.whatCode();
        m_errorMessage = *e.what() ? e.what() : curl_easy_strerror(e.whatCode());
    } catch (const std::exception &e) {
        m_errorMessage = e.what();
    }
    if (takeLimitFailure(sink, m_errorCode))
        output.resize(kept);
    return false;
}

bool HTTP::takeLimitFailure(const BodySink &sink, int curlCode)
{
    if (!sink.exceeded && !(sink.limit > 0 && curlCode == CURLE_FILESIZE_EXCEEDED))
        return false;
    m_errorCode = CURLE_FILESIZE_EXCEEDED;
    m_errorMessage = "reply larger than " + std::to_string(sink.limit) + " bytes";
    return true;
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
    const std::size_t kept = output.size();
    BodySink sink(handle.get(), output, m_replyLimit);
    configureEasy(handle.get(), transfer, headers, resolve, *roots, sink);

    CURLcode result;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        result = curl_easy_perform(handle.get());
    }
    m_errorCode = result;
    if (takeLimitFailure(sink, result))
        output.resize(kept);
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
