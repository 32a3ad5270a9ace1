// The client's blocking HTTP layer over libcurl.
//
// An HTTP object serves one operation: the caller makes it, runs one operation on its own thread,
// reads the codes and drops it. An operation returns true when a reply arrived, whatever its
// status, and false on a transport failure; the caller judges the status. Failures never leave an
// operation as an exception.
//
// Every exchange verifies the server's certificate and host name against the system roots plus
// the CA file of the setting "service/caFile", and only http and https are spoken (redirections
// included). When HTTP-DNS is open and the outcome points at name resolution or the network path
// (status 408, 502, 503, 504; libcurl codes 6, 7, 28, 55, 56), the exchange is repeated once with
// the host's address from HTTP-DNS pinned, the URL, Host header and TLS name unchanged.
//
// An object made with a reply limit refuses a reply whose bytes (with the header lines, where
// they are asked for) exceed it: the exchange fails with libcurl's code 63 and the message
// "reply larger than <limit> bytes", whatever arrived is dropped from the output, and it is not
// retried.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct BodySink;

class HTTP
{
public:
    // Complete header lines ("Name:value"), sent in list order.
    using HeaderList = std::vector<std::string>;

    // `replyLimit`: the most bytes a reply may have; 0 for no limit.
    explicit HTTP(std::size_t replyLimit = 0);

    // libcurl's global initialisation; once at start-up, before any exchange. False (and an
    // error line) when the library refuses.
    static bool globalInit();

    // Each appends the reply's body to `output`, which is emptied only before a retry.
    bool get(const std::string &url, const HeaderList &headers, std::string &output);
    // Redirections a GET follows; one more fails it with libcurl's code 47.
    static constexpr int kMaxRedirections = 10;
    // A GET that follows redirections (http and https only, at most kMaxRedirections, all within
    // the exchange's time-out); `output` holds the final reply's body. The header lines go only
    // to the first URL's scheme, host and port: once a redirection leaves them, none are sent
    // again.
    bool getRedirection(const std::string &url, const HeaderList &headers, std::string &output);
    // A GET with a total time-out of 1800 s instead of 25 s; the body is held in memory.
    bool download(const std::string &url, const HeaderList &headers, std::string &output);
    // With `includeHeaders`, the status line and header lines come before the body.
    bool post(const std::string &url, const HeaderList &headers, const std::string &body,
              std::string &output, bool includeHeaders);
    // POST of `size` bytes at `data`. A null `data` with a non-zero size is refused: false, an
    // error message and no exchange. The error message is not set by a libcurl failure here.
    bool post(const std::string &url, const HeaderList &headers, const char *data, int32_t size,
              std::string &output, bool includeHeaders);
    bool patch(const std::string &url, const HeaderList &headers, const std::string &body,
               std::string &output);
    bool del(const std::string &url, const HeaderList &headers, std::string &output);

    // -1 until an exchange completes; then the HTTP status of the last completed exchange.
    int getResponseCode() const { return m_responseCode; }
    // -1 on a fresh object; libcurl's code of the last exchange (0 when it completed).
    int getErrorCode() const { return m_errorCode; }
    std::string getErrorMessage() const { return m_errorMessage; }

    // A URL split for the retry, with HTTP-DNS's answer for its host and port.
    struct ResolvedUrl
    {
        std::string scheme;
        std::string host;
        std::string port;
        std::string path;
        std::string address;     // the resolved address, or the host itself when there is none
        std::string resolvedUrl; // scheme "://" address ":" port path
    };
    // Nothing when the URL gives nothing to resolve (see splitUrl).
    static std::optional<ResolvedUrl> resolveUrl(const std::string &url);

private:
    struct Transfer;

    bool run(const Transfer &transfer, std::string &output);
    bool performOnce(const Transfer &transfer, std::string &output, const std::string &pin);
    bool performRedirected(const Transfer &transfer, std::string &output, const std::string &pin);
    // `redirect`, when given, receives the address a redirection reply points at (else empty).
    bool performEasy(const Transfer &transfer, std::string &output, const std::string &pin,
                     std::string *redirect = nullptr);
    bool performBuffer(const Transfer &transfer, std::string &output, const std::string &pin);

    // The reply limit's failure in the object's codes, when the sink saw it (or libcurl refused a
    // declared length above it); true then.
    bool takeLimitFailure(const BodySink &sink, int curlCode);

    const std::size_t m_replyLimit;
    int m_responseCode = -1;
    int m_errorCode = -1;
    std::string m_errorMessage;
    std::mutex m_lock;
};

namespace http_retry {

// Whether an outcome is worth a retry through HTTP-DNS: a completed exchange with status 408,
// 502, 503 or 504, or a failed one with libcurl code 6, 7, 28, 55 or 56.
bool worthRetrying(bool completed, int responseCode, int errorCode);
// URLs of the game discussion ("game_discussion" or "/moment/", case-sensitive) are never retried.
bool excluded(const std::string &url);

} // namespace http_retry
