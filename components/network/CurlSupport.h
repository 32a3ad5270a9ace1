// What every libcurl transfer of the client shares: the trusted roots, the allowed schemes, the
// HTTP-DNS address pin, header lists and the body writer.
#pragma once

#include "TrustedRoots.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <vector>

// A curl_slist that frees itself.
class CurlList
{
public:
    CurlList() = default;
    explicit CurlList(const std::vector<std::string> &lines);
    ~CurlList();
    CurlList(const CurlList &) = delete;
    CurlList &operator=(const CurlList &) = delete;

    void append(const std::string &line);
    curl_slist *get() const { return m_list; }
    bool empty() const { return m_list == nullptr; }

private:
    curl_slist *m_list = nullptr;
};

// The CURLOPT_RESOLVE entry that sends connections for host:port to `address` (IPv6 in brackets).
std::string pinEntry(const std::string &host, const std::string &port, const std::string &address);

// Where a transfer's reply bytes go: appended to `output`. Before the first bytes, room for the
// declared length (when the reply declares one of at most 1 GiB, and at most the limit) is
// reserved, so that a large body is not copied again and again while it grows. With a limit, the
// bytes beyond it end the transfer (a write error) and set `exceeded`.
struct BodySink
{
    BodySink(CURL *handle, std::string &output, std::size_t limit = 0)
        : handle(handle)
        , output(output)
        , limit(limit)
    {}

    CURL *handle;
    std::string &output;
    std::size_t limit; // 0: none
    std::size_t received = 0;
    bool sized = false;
    bool exceeded = false;
};

// The CURLOPT_WRITEFUNCTION for a BodySink given as CURLOPT_WRITEDATA.
size_t appendToBody(char *data, size_t size, size_t count, void *sink);

// One exchange as a libcurl handle carries it. The body is not copied: it must outlive the
// transfer.
struct EasyTransfer
{
    enum class Method { Get, Post, Patch, Delete };

    std::string url;
    Method method = Method::Get;
    const char *body = "";
    long bodySize = 0;
    // The status line and header lines come before the body in the output.
    bool includeHeaders = false;
    long connectTimeoutSeconds = 20;
    long timeoutMillis = 25000;
};

// Every option of one exchange on `handle`, in the order all our transfers set them: URL, method
// and body, the header lines (none set when the list is empty), the address pin, the trust of
// `roots`, the time-outs, the reply limit and the body writer. Lists, roots and sink must
// outlive the transfer.
void configureEasy(CURL *handle, const EasyTransfer &transfer, const CurlList &headers,
                   const CurlList &resolve, const TrustedRoots &roots, BodySink &sink);
