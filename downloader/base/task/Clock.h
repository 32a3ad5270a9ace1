// Time as the downloader's tasks see it: every period, pause and time-out goes through a Clock,
// so that tests can drive them with a fake one instead of sleeping.
#pragma once

#include "Context.h"

#include <chrono>
#include <functional>
#include <memory>

namespace fetchrelay {

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;
using WallTime = std::chrono::system_clock::time_point;

// A function scheduled by Clock::afterFunc.
class Timer
{
public:
    virtual ~Timer() = default;
    // Keeps the function from running; false when it already ran or was stopped. Does not wait
    // for a function that is running at that moment.
    virtual bool stop() = 0;
};

class Clock
{
public:
    virtual ~Clock() = default;

    // Steady time, for periods and time-outs.
    virtual TimePoint now() const = 0;
    // Calendar time, for the time values the downloader records and sends.
    virtual WallTime wallNow() const = 0;
    // Runs `fn` once, on a thread of the clock, when `delay` has passed (at once for a delay of
    // zero or less), unless the timer is stopped first. `fn` must not block.
    virtual std::shared_ptr<Timer> afterFunc(Duration delay, std::function<void()> fn) = 0;

    // A child of `parent` that the clock cancels with "context deadline exceeded" after `delay`.
    std::pair<ContextPtr, CancelFunc> withTimeout(const ContextPtr &parent, Duration delay);
    // Waits `delay`; false when `ctx` was cancelled first (it returns at once then).
    bool sleepFor(const ContextPtr &ctx, Duration delay);

    // Whole seconds since 1970 of wallNow().
    std::int64_t unixSeconds() const;

    // The process's real clock.
    static Clock &real();
};

} // namespace fetchrelay
