#include "testsupport/FakeClock.h"

#include <vector>

namespace fetchrelay {

struct FakeClock::FakeTimer final : Timer
{
    FakeTimer(FakeClock &clock, std::function<void()> fn)
        : clock(clock)
        , fn(std::move(fn))
    {}
    bool stop() override
    {
        std::lock_guard<std::mutex> lock(clock.m_mutex);
        if (!fn)
            return false;
        fn = nullptr;
        clock.m_pending.erase(position);
        clock.m_changed.notify_all();
        return true;
    }
    FakeClock &clock;
    std::function<void()> fn; // empty once fired or stopped
    Pending::iterator position;
};

FakeClock::FakeClock()
    : m_now(std::chrono::steady_clock::now())
    , m_wallStart(std::chrono::system_clock::now())
    , m_start(m_now)
{}

TimePoint FakeClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

WallTime FakeClock::wallNow() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_wallStart + std::chrono::duration_cast<WallTime::duration>(m_now - m_start);
}

std::shared_ptr<Timer> FakeClock::afterFunc(Duration delay, std::function<void()> fn)
{
    auto timer = std::make_shared<FakeTimer>(*this, std::move(fn));
    if (delay <= Duration::zero()) {
        std::function<void()> now = std::move(timer->fn);
        timer->fn = nullptr;
        now();
        return timer;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    timer->position = m_pending.emplace(m_now + delay, timer);
    m_changed.notify_all();
    return timer;
}

void FakeClock::advance(Duration delay)
{
    std::vector<std::function<void()>> due;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += delay;
        while (!m_pending.empty() && m_pending.begin()->first <= m_now) {
            due.push_back(std::move(m_pending.begin()->second->fn));
            m_pending.begin()->second->fn = nullptr;
            m_pending.erase(m_pending.begin());
        }
    }
    for (const auto &fn : due)
        fn();
}

bool FakeClock::waitForTimers(std::size_t count, std::chrono::milliseconds limit)
{
    return waitUntil([count](std::size_t pending) { return pending >= count; }, limit);
}

bool FakeClock::waitUntil(const std::function<bool(std::size_t)> &ready,
                          std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return ready(m_pending.size()); });
}

void FakeClock::notify()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_changed.notify_all();
}

std::size_t FakeClock::pendingTimers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

} // namespace fetchrelay
