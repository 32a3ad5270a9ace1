// qbase::Http: one HTTP or HTTPS exchange over one libcurl easy handle, made, used and destroyed
// by one thread. The object never reads a reply: the caller gets the libcurl result (0 success,
// 2 no handle, 1 a scheme other than http and https, 6, 7, 28, 35, 60 ...), the HTTP status (0
// when no response arrived) and the total time. A 4xx or 5xx status is no failure here.
//
// Trust is the system store plus the roots of one PEM file (SetTrustedRootsFile); verification
// is always on, and only http and https are spoken, redirections included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct curl_slist;

namespace qbase {

class Http
{
public:
    // A reply (body, or header lines) above this size ends its exchange with libcurl's result 63
    // (CURLE_FILESIZE_EXCEEDED) and a log line; nothing of it is kept beyond the limit.
    static constexpr std::size_t kMaxReplyBytes = 2 * 1024 * 1024;

    Http();
    ~Http();
    Http(const Http &) = delete;
    Http &operator=(const Http &) = delete;

    // libcurl's global initialisation with `flags`, once per process (later calls do nothing),
    // before the first exchange. It is never undone while the library is loaded.
    static void GlobalInit(long flags);
    // The PEM file whose certificates are trusted beside the system roots, for every exchange
    // from now on; empty for none. A file that cannot be read adds nothing.
    static void SetTrustedRootsFile(const std::string &path);

    // Appends "name: value" to the request headers (an empty value is sent as such); 0.
    int AddHeader(const std::string &name, const std::string &value);
    // The total time limit of the next exchanges in microseconds, in whole seconds (truncated,
    // and one second at least); 0 or less is no limit. Returns the previous value.
    std::int64_t SetTimeout(std::int64_t timeout_us);
    std::int64_t GetTimeout() const { return m_timeout; }
    // "host:port:address" entries that pin host names to addresses for the next exchange.
    void SetResolveList(const std::vector<std::string> &entries);
    const std::vector<std::string> &GetResolveList() const { return m_resolve; }

    // GET; the reply body is appended to `body`, every response's header lines to `headers`
    // (redirections followed: one block per response). With `release`, the handle and the
    // request headers are let go after a successful exchange (they always are after a failure),
    // so a further exchange sends no headers unless they are added again.
    int Request(const std::string &url, std::string &body, std::string &headers, bool release);
    // GET without header capture.
    int RequestBody(const std::string &url, std::string &body, bool release);
    // POST of `request_body` (sent with length 0 when empty).
    int RequestWithHeaders(const std::string &url, const std::string &request_body,
                           std::string &body, std::string &headers, bool release);

    // The libcurl result of the last exchange.
    int GetResultCode() const { return m_lastResult; }
    int GetResponseCode() const { return m_status; }
    double GetTotalTime() const { return m_totalTime; }
    std::string GetUrl() const { return m_url; }

private:
    int Perform(const std::string &url, const std::string *post_body, std::string &body,
                std::string *headers, bool release);
    void ReleaseHandle();

    std::string m_url;
    void *m_handle = nullptr;
    curl_slist *m_headers = nullptr;
    int m_lastResult = 0;
    std::int64_t m_timeout = 0;
    int m_status = -1;
    double m_totalTime = 0;
    std::vector<std::string> m_resolve;
    char m_error[256] = {};
};

} // namespace qbase
