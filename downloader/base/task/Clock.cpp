#include "Clock.h"

#include "TimerQueue.h"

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
        std::lock_guard<std::mutex> lock(m_timers.mutex());
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        return m_timers.add(now() + delay, std::move(fn));
    }

private:
    void run()
    {
        std::unique_lock<std::mutex> lock(m_timers.mutex());
        for (;;) {
            if (m_timers.size() == 0) {
                m_timers.changed().wait(lock);
                continue;
            }
            if (now() < m_timers.next()) {
                m_timers.changed().wait_until(lock, m_timers.next());
                continue;
            }
            const std::vector<std::function<void()>> due = m_timers.takeDue(now());
            lock.unlock();
            for (const std::function<void()> &fn : due)
                fn();
            lock.lock();
        }
    }

    TimerQueue m_timers;
    std::thread m_thread;
};

} // namespace

std::pair<ContextPtr, CancelFunc> Clock::withTimeout(const ContextPtr &parent, Duration delay)
{
    // Named references, not a structured binding: clang lets no lambda capture one in C++17.
    const auto cancellable = WithCancelCause(parent);
    const ContextPtr &ctx = cancellable.first;
    const CancelCauseFunc &cancelCause = cancellable.second;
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
