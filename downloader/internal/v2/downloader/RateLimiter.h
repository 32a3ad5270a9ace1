// The process-wide cap on how fast the fetch queues read response bodies: one token bucket (tokens
// are bytes) shared by every reader, set by the client's rate limit and passed on to the
// acceleration library. A finite limit is never below 512 KiB per second.
#pragma once

#include "Io.h"

#include "base/task/Clock.h"

#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <mutex>

namespace fetchrelay::downloader {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double minLimitPerSecond = 524288;

// A token bucket: `limit` tokens per second up to `burst`. An infinite limit lets everything
// through at once. Waiters wake when the limit becomes infinite.
class Limiter
{
public:
    explicit Limiter(Clock &clock = Clock::real());

    double Limit() const;
    std::int64_t Burst() const;
    void SetLimit(double limit);
    void SetBurst(std::int64_t burst);
    // Waits until `n` tokens are available and takes them; the context's error when it ends
    // first, an error when `n` exceeds the burst of a finite limit.
    Error WaitN(const ContextPtr &ctx, std::int64_t n);

private:
    void advance(TimePoint now);

    Clock &m_clock;
    mutable std::mutex m_mutex;
    double m_limit = Inf;
    std::int64_t m_burst = 0;
    double m_tokens = 0;
    TimePoint m_last;
    std::list<CancelFunc> m_waiters; // woken when the limit becomes infinite
};

// The bucket of the process.
Limiter &GlobalRateLimiter();
bool IsInfLimit();

// Bytes per second; 0 for no limit, and so is a limit whose second's worth of bytes (the burst) a
// 64-bit count cannot hold. Also sent, as given, to the acceleration library.
void SetGlobalRateLimit(std::int64_t rateLimit);
// Sends the bucket's current limit (0 for none) to the acceleration library.
void SyncHelvoRateLimit();

// Waits for `n` tokens of `limiter` under `ctx` unless the limit is infinite; the wait's error
// after logging it. `n` is returned in every case: the bytes were read.
std::pair<std::size_t, Error> waitWithLimiter(Limiter &limiter, const ContextPtr &ctx,
                                              std::size_t n);

// A reader whose reads wait for the global bucket.
class rateLimitedReadCloser final : public io::ReadCloser
{
public:
    rateLimitedReadCloser(ContextPtr ctx, std::unique_ptr<io::ReadCloser> reader);
    std::size_t read(char *buf, std::size_t len, Error &err) override;
    Error close() override { return m_reader->close(); }

private:
    ContextPtr m_ctx;
    std::unique_ptr<io::ReadCloser> m_reader;
};

} // namespace fetchrelay::downloader
