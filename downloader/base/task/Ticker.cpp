/*
 * Repeats a function by chaining one-shot timers: each callback runs the tick and then schedules
 * its successor, all under one mutex that stop() takes too. The pending callback shares the state,
 * so one that fires late still finds it and sees the stopped flag.
 */
#include "Ticker.h"

#include <mutex>

namespace fetchrelay {

struct Ticker::State
{
    State(Clock &clock, Duration period, std::function<void()> tick)
        : clock(clock)
        , period(period)
        , tick(std::move(tick))
    {}
    Clock &clock;
    const Duration period;
    const std::function<void()> tick;
    std::mutex mutex;
    bool stopped = false;
    std::shared_ptr<Timer> timer;
};

Ticker::Ticker(Clock &clock, Duration period, std::function<void()> tick)
    : m_state(std::make_shared<State>(clock, period, std::move(tick)))
{
    // A first tick on another thread waits for this lock, so state->timer is set before that tick
    // replaces it.
    std::lock_guard<std::mutex> lock(m_state->mutex);
    schedule(m_state);
}

Ticker::~Ticker()
{
    stop();
}

bool Ticker::stop()
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    if (m_state->stopped)
        return false;
    m_state->stopped = true;
    m_state->timer->stop();
    return true;
}

// Under the state's mutex.
void Ticker::schedule(const std::shared_ptr<State> &state)
{
    state->timer = state->clock.afterFunc(state->period, [state] {
        std::lock_guard<std::mutex> lock(state->mutex);
        // stop() may have taken the mutex after the timer fired but before this callback got it;
        // the tick must then not run.
        if (state->stopped)
            return;
        state->tick();
        schedule(state);
    });
}

} // namespace fetchrelay
