/*
 * Keeps a time that moves only in advance, guarded after construction by the mutex of the timer
 * queue, so that the time and the due timers change together. Callbacks are taken out under that
 * lock and run after it is released, which lets them call the clock again. The waits sleep in real
 * time on the queue's condition variable.
 */
#include "testsupport/FakeClock.h"

namespace fetchrelay {

FakeClock::FakeClock()
    : m_now(std::chrono::steady_clock::now())
    , m_wallStart(std::chrono::system_clock::now())
    , m_start(m_now)
{}

TimePoint FakeClock::now() const
{
    std::lock_guard<std::mutex> lock(m_timers.mutex());
    return m_now;
}

WallTime FakeClock::wallNow() const
{
    std::lock_guard<std::mutex> lock(m_timers.mutex());
    return m_wallStart + std::chrono::duration_cast<WallTime::duration>(m_now - m_start);
}

std::shared_ptr<Timer> FakeClock::afterFunc(Duration delay, std::function<void()> fn)
{
    std::unique_lock<std::mutex> lock(m_timers.mutex());
    std::shared_ptr<Timer> timer = m_timers.add(m_now + delay, std::move(fn));
    if (delay <= Duration::zero()) {
        const std::vector<std::function<void()>> due = m_timers.takeDue(m_now);
        lock.unlock();
        for (const std::function<void()> &f : due)
            f();
    }
    return timer;
}

void FakeClock::advance(Duration delay)
{
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(m_timers.mutex());
        m_now += delay;
        // Time jumps in one step: with timers at 3 s and 7 s, advancing by 10 s lets both
        // callbacks read 10 s.
        due = m_timers.takeDue(m_now);
    }
    for (const std::function<void()> &fn : due)
        fn();
}

bool FakeClock::waitForTimers(std::size_t count, std::chrono::milliseconds limit)
{
    return waitUntil([count](std::size_t pending) { return pending >= count; }, limit);
}

bool FakeClock::waitUntil(const std::function<bool(std::size_t)> &ready,
                          std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_timers.mutex());
    // The condition runs with the mutex held, so it must not call the clock itself; it gets the
    // timer count as its argument.
    return m_timers.changed().wait_for(lock, limit, [&] { return ready(m_timers.size()); });
}

void FakeClock::notify()
{
    std::lock_guard<std::mutex> lock(m_timers.mutex());
    m_timers.changed().notify_all();
}

std::size_t FakeClock::pendingTimers() const
{
    std::lock_guard<std::mutex> lock(m_timers.mutex());
    return m_timers.size();
}

} // namespace fetchrelay
