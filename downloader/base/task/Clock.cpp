#include "Clock.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace fetchrelay {
namespace {

const Error &deadlineError()
{
    static const Error deadline("context deadline exceeded", 0, &kDeadlineExceeded);
    return deadline;
}

// One timer thread for the whole process, started on first use and never stopped.
class RealClock final : public Clock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    WallTime wallNow() const override { return std::chrono::system_clock::now(); }

    std::shared_ptr<Timer> afterFunc(Duration delay, std::function<void()> fn) override
    {
        auto timer = std::make_shared<RealTimer>(*this, std::move(fn));
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        timer->position = m_pending.emplace(now() + delay, timer);
        m_changed.notify_one();
        return timer;
    }

private:
    struct RealTimer;
    using Pending = std::multimap<TimePoint, std::shared_ptr<RealTimer>>;

    struct RealTimer final : Timer
    {
        RealTimer(RealClock &clock, std::function<void()> fn)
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
            return true;
        }
        RealClock &clock;
        std::function<void()> fn; // empty once fired or stopped
        Pending::iterator position;
    };

    void run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            if (m_pending.empty()) {
                m_changed.wait(lock);
                continue;
            }
            const TimePoint due = m_pending.begin()->first;
            if (now() < due) {
                m_changed.wait_until(lock, due);
                continue;
            }
            std::function<void()> fn = std::move(m_pending.begin()->second->fn);
            m_pending.begin()->second->fn = nullptr;
            m_pending.erase(m_pending.begin());
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    Pending m_pending;
    std::thread m_thread;
};

} // namespace

std::pair<ContextPtr, CancelFunc> Clock::withTimeout(const ContextPtr &parent, Duration delay)
{
    auto [ctx, cancelCause] = WithCancelCause(parent);
    std::shared_ptr<Timer> timer
        = afterFunc(delay, [cancelCause] { cancelCause(deadlineError()); });
    return {ctx, [timer, cancelCause] {
                timer->stop();
                cancelCause(canceledError());
            }};
}

bool Clock::sleepFor(const ContextPtr &ctx, Duration delay)
{
    if (delay <= Duration::zero())
        return !ctx->done();
    auto [timeout, cancel] = withTimeout(ctx, delay);
    timeout->wait();
    cancel();
    return !ctx->done();
}

std::int64_t Clock::unixSeconds() const
{
    return std::chrono::duration_cast<std::chrono::seconds>(wallNow().time_since_epoch()).count();
}

Clock &Clock::real()
{
    static RealClock *clock = new RealClock; // outlives every task; its thread is never joined
    return *clock;
}

} // namespace fetchrelay
