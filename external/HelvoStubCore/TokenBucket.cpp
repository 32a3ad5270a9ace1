#include "TokenBucket.h"

#include <algorithm>

void TokenBucket::setRate(long long bytesPerSecond)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rate = std::max(0LL, bytesPerSecond);
        m_tokens = 0;
        m_filled = Clock::now();
    }
    m_changed.notify_all();
}

long long TokenBucket::rate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rate;
}

bool TokenBucket::take(long long bytes, const std::atomic<bool> &cancelled)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_rate == 0)
        return !cancelled;
    // The bucket holds at most a tenth of a second's worth, so a pause buys no burst.
    const auto refill = [this] {
        const Clock::time_point now = Clock::now();
        const double seconds = std::chrono::duration<double>(now - m_filled).count();
        m_tokens = std::min(m_tokens + seconds * double(m_rate), double(m_rate) / 10.0);
        m_filled = now;
    };
    refill();
    m_tokens -= double(bytes);
    while (m_tokens < 0 && m_rate > 0 && !cancelled) {
        const auto debt = std::chrono::duration<double>(-m_tokens / double(m_rate));
        m_changed.wait_for(lock, std::min<std::chrono::duration<double>>(debt, std::chrono::milliseconds(50)));
        if (m_rate == 0)
            break;
        refill();
    }
    return !cancelled;
}

void TokenBucket::wake()
{
    m_changed.notify_all();
}
