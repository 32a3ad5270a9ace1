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
