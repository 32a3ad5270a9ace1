// The post-update program's HTTP transport: one blocking exchange per call on a fresh libcurl
// handle, with the platform's trust (system roots and the CA of "service/caFile", peer and host
// name verified, http and https only), no retry and no HTTP-DNS. libcurl's global set-up is
// ::HTTP::globalInit (components/network).
//
// A call returns true when the transfer completed, whatever the HTTP status, and false when
// libcurl or curlpp failed; the state then holds libcurl's code (0 for a curlpp usage error)
// and the error text. Calls keep no shared state: any number run at once on different threads.
#pragma once

#include <string>
#include <vector>

namespace postupdate {

// One exchange's outcome, owned by the caller.
struct HttpState
{
    int responseCode = 0;
    int errorCode = 0;
    std::string errorText;
};

class HTTP
{
public:
    // Complete header lines ("Name:value"), sent as they are.
    using HeaderList = std::vector<std::string>;

    static constexpr long kConnectTimeoutSeconds = 10;
    static constexpr long kTimeoutMillis = 20000;

    explicit HTTP(long connectTimeoutSeconds = kConnectTimeoutSeconds,
                  long timeoutMillis = kTimeoutMillis);

    // Each appends the received bytes to `responseBody`.
    bool get(HttpState &state, const std::string &url, const HeaderList &headers,
             std::string &responseBody) const;
    // With `includeResponseHeaders`, the status line and header lines come before the content.
    bool post(HttpState &state, const std::string &url, const HeaderList &headers,
              const std::string &requestBody, std::string &responseBody,
              bool includeResponseHeaders) const;
    bool del(HttpState &state, const std::string &url, const HeaderList &headers,
             std::string &responseBody) const;

private:
    struct Exchange;
    bool perform(HttpState &state, const Exchange &exchange, std::string &responseBody) const;

    const long m_connectTimeoutSeconds;
    const long m_timeoutMillis;
};

} // namespace postupdate
