// One HTTP exchange of the downloader's own service clients (analytics, HTTP-DNS): libcurl with
// the platform's trusted roots (system store plus "service/caFile", verification always on). A
// call without a whole-exchange time-out gets the request stall guard; every call ends at once
// when its context is cancelled.
#pragma once

#include "base/task/Context.h"

#include <curl/curl.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::utils {

struct HttpCallRequest
{
    HttpCallRequest() = default;
    HttpCallRequest(std::string method, std::string url, std::vector<std::string> headers = {})
        : method(std::move(method))
        , url(std::move(url))
        , headers(std::move(headers))
    {}

    std::string method = "GET"; // "GET" or "POST"
    std::string url;
    std::vector<std::string> headers; // "Name: value"
    std::string body;
    long timeoutMs = 0; // 0: no whole-exchange deadline
    // Further options on the handle (a resolver pin, socket callbacks).
    std::function<void(CURL *)> setup;
};

struct HttpCallReply
{
    long status = 0;
    std::string body;
};

// A connection cache (and TLS sessions) that transfers on several threads share: one "client".
class CurlShare
{
public:
    CurlShare();
    ~CurlShare();
    CurlShare(const CurlShare &) = delete;
    CurlShare &operator=(const CurlShare &) = delete;

    CURLSH *handle() const { return m_handle; }

private:
    static void lock(CURL *, curl_lock_data data, curl_lock_access, void *self);
    static void unlock(CURL *, curl_lock_data data, void *self);

    CURLSH *m_handle;
    std::mutex m_mutexes[CURL_LOCK_DATA_LAST];
};

// Any HTTP status is a reply; the error is a transport failure ("Post \"url\": reason"), or the
// context's error when it ended the call.
Result<HttpCallReply> httpCall(const ContextPtr &ctx, const HttpCallRequest &request);

} // namespace fetchrelay::utils
