// The fetch core of the acceleration-library stand-ins: one address, or one byte range of it,
// into memory with libcurl, drawing from the library's token bucket. One fetcher per thread keeps
// its connection for the next fetch.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

class TokenBucket;
class TrustedRoots;

class RangeFetcher
{
public:
    enum class Outcome {
        Ok,
        HttpError, // the server answered, but not with the bytes asked for
        Transport, // refused, reset, cut short or stalled: the network is gone
        Cancelled,
    };

    struct Request
    {
        std::string url;
        long long start = -1; // with end: the bytes [start, end); -1: the whole object
        long long end = -1;
        long long netspeed = 0; // bytes per second for this fetch alone; 0: none
        std::shared_ptr<const TrustedRoots> roots; // beside the system roots; never null
        const std::atomic<bool> *cancelled = nullptr;
        std::function<void(long long)> received; // bytes as they arrive; may be empty
    };

    struct Result
    {
        Outcome outcome = Outcome::Ok;
        long status = 0;
        std::string error;
    };

    // Seconds without a byte after which a transfer counts as stalled.
    static constexpr long kStallSeconds = 20;

    explicit RangeFetcher(TokenBucket &bucket);
    ~RangeFetcher();
    RangeFetcher(const RangeFetcher &) = delete;
    RangeFetcher &operator=(const RangeFetcher &) = delete;

    // Replaces `body` with the fetched bytes: exactly end - start of them for a range.
    Result fetch(const Request &request, std::string &body);

private:
    struct Transfer;
    static std::size_t onBody(char *data, std::size_t size, std::size_t n, void *user);
    static int onProgress(void *user);

    TokenBucket &m_bucket;
    void *m_handle = nullptr;
};
