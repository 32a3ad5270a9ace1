// A clock for tests: time moves only when the test advances it, and the test can wait until the
// code under test has scheduled its timers (every sleep and time-out is one).
#pragma once

#include "base/task/Clock.h"
#include "base/task/TimerQueue.h"

#include <chrono>

namespace fetchrelay {

class FakeClock final : public Clock
{
public:
    FakeClock();

    TimePoint now() const override;
    WallTime wallNow() const override;
    // A delay of zero or less runs `fn` at once on the calling thread.
    std::shared_ptr<Timer> afterFunc(Duration delay, std::function<void()> fn) override;

    // Moves time on by `delay` and runs, on the calling thread and in time order, every timer
    // that is then due.
    void advance(Duration delay);
    // Blocks (in real time, up to `limit`) until at least `count` timers are pending; false when
    // the limit passed first.
    bool waitForTimers(std::size_t count,
                       std::chrono::milliseconds limit = std::chrono::seconds(20));
    std::size_t pendingTimers() const;
    // Blocks (in real time, up to `limit`) until `ready(pending timers)` holds; it is checked
    // whenever a timer is scheduled or stopped and on notify(). False when the limit passed first.
    bool waitUntil(const std::function<bool(std::size_t pending)> &ready,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Makes waitUntil check its condition again (for conditions outside the clock).
    void notify();

private:
    mutable TimerQueue m_timers;
    TimePoint m_now;
    const WallTime m_wallStart;
    const TimePoint m_start;
};

} // namespace fetchrelay
