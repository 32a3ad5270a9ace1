/*
 * A token bucket slows readers by letting its balance go negative: WaitN takes its tokens at once,
 * then sleeps for as long as the debt needs to refill. No thread refills the bucket; advance()
 * credits the elapsed time whenever a caller changes or draws on it. rateLimitedReadCloser charges
 * the global bucket after each successful read, and an atomic flag lets unlimited reads skip the
 * bucket's mutex.
 */
#include "RateLimiter.h"

#include "helvo/Helvo.h"

#include "base/log/Log.h"

#include <fmt/format.h>

#include <atomic>
#include <cmath>

namespace fetchrelay::downloader {
namespace {

std::atomic<bool> isInfLimit{true};
std::mutex rateLimitLock;

} // namespace

Limiter::Limiter(Clock &clock)
    : m_clock(clock)
    , m_last(clock.now())
{}

double Limiter::Limit() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_limit;
}

std::int64_t Limiter::Burst() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_burst;
}

void Limiter::advance(TimePoint now)
{
    // An infinite limit must not reach the formula below, where zero elapsed time multiplied by
    // infinity gives NaN.
    if (std::isinf(m_limit)) {
        m_tokens = m_burst;
    } else {
        const double elapsed = std::chrono::duration<double>(now - m_last).count();
        // At 524288 per second, half a second adds 262144 tokens; a debt is paid off first, and
        // the burst caps the total.
        m_tokens = std::min(double(m_burst), m_tokens + elapsed * m_limit);
    }
    m_last = now;
}

void Limiter::SetLimit(double limit)
{
    std::list<CancelFunc> released;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Time already passed is credited at the old limit before the new one applies.
        advance(m_clock.now());
        m_limit = limit;
        if (std::isinf(limit))
            released.swap(m_waiters);
    }
    // The mutex is free by now, because a woken WaitN has to take it again.
    for (const CancelFunc &wake : released)
        wake();
}

void Limiter::SetBurst(std::int64_t burst)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    advance(m_clock.now());
    m_burst = burst;
    m_tokens = std::min(m_tokens, double(burst));
}

Error Limiter::WaitN(const ContextPtr &ctx, std::int64_t n)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // This test precedes the burst check, as SetGlobalRateLimit leaves a burst of 0 when there is
    // no limit.
    if (std::isinf(m_limit))
        return {};
    if (n > m_burst)
        return Error(fmt::format("rate: Wait(n={}) exceeds limiter's burst {}", n, m_burst));
    if (ctx->done())
        return ctx->err();
    const TimePoint now = m_clock.now();
    advance(now);
    // Taking the tokens before sleeping queues callers behind each other: from an empty bucket at
    // 524288 per second, a first request for 102400 waits about 0.2 s and a second one about 0.39
    // s.
    m_tokens -= double(n);
    if (m_tokens >= 0)
        return {};
    const Duration wait
        = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(-m_tokens / m_limit));
    // A child context lets SetLimit end this sleep without cancelling the caller's own context.
    auto [waitCtx, wake] = WithCancel(ctx);
    auto waiter = m_waiters.insert(m_waiters.end(), wake);
    lock.unlock();

    const bool slept = m_clock.sleepFor(waitCtx, wait);
    wake();
    lock.lock();
    const bool released = std::isinf(m_limit);
    if (!released)
        m_waiters.erase(waiter);
    if (slept || released)
        return {};
    m_tokens += double(n); // the reservation is given back
    return ctx->err();
}

Limiter &GlobalRateLimiter()
{
    static Limiter limiter;
    return limiter;
}

bool IsInfLimit()
{
    return isInfLimit.load();
}

void SetGlobalRateLimit(std::int64_t rateLimit)
{
    std::lock_guard<std::mutex> guard(rateLimitLock);
    // A burst of one second's worth of bytes must fit the 64-bit count; beyond it, no limit.
    constexpr double kMaxBurst = double(std::numeric_limits<std::int64_t>::max());
    const double value = rateLimit == 0 || double(rateLimit) >= kMaxBurst ? Inf : double(rateLimit);
    // A request for 100000 is raised to 524288, while infinity passes through unchanged.
    const double limit = std::max(value, minLimitPerSecond);
    std::int64_t burst = 0;
    if (std::isinf(limit)) {
        FR_LOG.info("set global rate limit to INF");
        isInfLimit = true;
    } else {
        FR_LOG.info("set global rate limit to", limit);
        isInfLimit = false;
        burst = std::int64_t(limit);
    }
    // Burst goes before limit: when a finite limit replaces an infinite one, SetLimit's advance()
    // then fills the bucket to the new burst, and no WaitN meets a finite limit with a burst of 0.
    GlobalRateLimiter().SetBurst(burst);
    GlobalRateLimiter().SetLimit(limit);
    helvo::SetNetLimit(rateLimit);
}

void SyncHelvoRateLimit()
{
    const double limit = GlobalRateLimiter().Limit();
    const std::int64_t value = std::isinf(limit) ? 0 : std::int64_t(limit);
    helvo::SetNetLimit(value);
    FR_LOG.info("sync helvo rate limit:", value);
}

std::pair<std::size_t, Error> waitWithLimiter(Limiter &limiter, const ContextPtr &ctx,
                                              std::size_t n)
{
    if (IsInfLimit())
        return {n, {}};
    Error err = limiter.WaitN(ctx, std::int64_t(n));
    if (err) {
        if (ctx->done())
            FR_LOG.info("rate limiter canceled");
        else
            FR_LOG.withError(err).error("rate limiter error");
    }
    return {n, err};
}

rateLimitedReadCloser::rateLimitedReadCloser(ContextPtr ctx, std::unique_ptr<io::ReadCloser> reader)
    : m_ctx(std::move(ctx))
    , m_reader(std::move(reader))
{}

std::size_t rateLimitedReadCloser::read(char *buf, std::size_t len, Error &err)
{
    const std::size_t n = m_reader->read(buf, len, err);
    if (err)
        return n;
    // The charge follows the read because only then is the byte count known; the delay holds back
    // the caller's next read.
    auto [count, waitErr] = waitWithLimiter(GlobalRateLimiter(), m_ctx, n);
    err = waitErr;
    return count;
}

} // namespace fetchrelay::downloader
