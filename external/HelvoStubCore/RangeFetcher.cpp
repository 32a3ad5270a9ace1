#include "RangeFetcher.h"

#include "TokenBucket.h"
#include "TrustedRoots.h"

#include <curl/curl.h>

#include <mutex>

namespace {

std::once_flag globalInit;

bool isTransportFailure(CURLcode rc)
{
    switch (rc) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_PARTIAL_FILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
        return true;
    default:
        return false;
    }
}

} // namespace

struct RangeFetcher::Transfer
{
    const Request &request;
    TokenBucket &bucket;
    TokenBucket own; // the request's own rate, when it has one
    std::string &body;
};

RangeFetcher::RangeFetcher(TokenBucket &bucket)
    : m_bucket(bucket)
{
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

RangeFetcher::~RangeFetcher()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL *>(m_handle));
}

std::size_t RangeFetcher::onBody(char *data, std::size_t size, std::size_t n, void *user)
{
    auto *transfer = static_cast<Transfer *>(user);
    const long long bytes = static_cast<long long>(size * n);
    static const std::atomic<bool> never{false};
    const std::atomic<bool> &cancelled = transfer->request.cancelled ? *transfer->request.cancelled : never;
    if (!transfer->bucket.take(bytes, cancelled) || !transfer->own.take(bytes, cancelled))
        return 0; // ends the transfer; the progress check reports the cancel
    transfer->body.append(data, size * n);
    if (transfer->request.received)
        transfer->request.received(bytes);
    return size * n;
}

int RangeFetcher::onProgress(void *user)
{
    const auto *transfer = static_cast<Transfer *>(user);
    return transfer->request.cancelled && transfer->request.cancelled->load() ? 1 : 0;
}

RangeFetcher::Result RangeFetcher::fetch(const Request &request, std::string &body)
{
    Result result;
    body.clear();
    if (!m_handle)
        m_handle = curl_easy_init();
    CURL *curl = static_cast<CURL *>(m_handle);
    if (!curl) {
        result.outcome = Outcome::Transport;
        result.error = "curl init failed";
        return result;
    }
    const bool ranged = request.start >= 0 && request.end >= request.start;
    if (ranged)
        body.reserve(static_cast<std::size_t>(request.end - request.start));
    Transfer transfer{request, m_bucket, {}, body};
    transfer.own.setRate(request.netspeed);

    curl_easy_reset(curl);
    request.roots->secure(curl);
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &RangeFetcher::onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
                         return RangeFetcher::onProgress(user);
                     });
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    std::string range;
    if (ranged) {
        if (request.end == request.start)
            return result; // nothing to ask for
        range = std::to_string(request.start) + "-" + std::to_string(request.end - 1);
        curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
    }
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (request.cancelled && request.cancelled->load()) {
        result.outcome = Outcome::Cancelled;
        return result;
    }
    if (rc != CURLE_OK) {
        result.outcome = isTransportFailure(rc) ? Outcome::Transport : Outcome::HttpError;
        result.error = curl_easy_strerror(rc);
        return result;
    }
    const long wanted = ranged ? 206 : 200;
    if (result.status != wanted) {
        result.outcome = Outcome::HttpError;
        result.error = "http status " + std::to_string(result.status);
    } else if (ranged && static_cast<long long>(body.size()) != request.end - request.start) {
        result.outcome = Outcome::HttpError;
        result.error = "range of " + std::to_string(body.size()) + " bytes, "
                       + std::to_string(request.end - request.start) + " asked for";
    }
    return result;
}
