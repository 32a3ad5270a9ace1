// The net limit of a stand-in: one token bucket that every transfer of the library draws from, so
// the limit holds for the library's whole traffic. The rate may change at any time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class TokenBucket
{
public:
    // Bytes per second; 0 lifts the limit.
    void setRate(long long bytesPerSecond);
    long long rate() const;

    // Takes `bytes`, waiting until the bucket holds them; returns early, false, once `cancelled`
    // is set and wake() was called (or at the next check).
    bool take(long long bytes, const std::atomic<bool> &cancelled);
    // Lets waiters re-check their cancel flags and the rate.
    void wake();

private:
    using Clock = std::chrono::steady_clock;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    long long m_rate = 0;
    double m_tokens = 0; // may go below zero: a debt that later takers wait out
    Clock::time_point m_filled = Clock::now();
};
