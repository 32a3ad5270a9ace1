// Timers waiting for their deadlines, in deadline order: the bookkeeping that the real and the
// fake clock share. It carries its own mutex and condition variable, which the owning clock uses
// for its waits; a timer may outlive the queue (stopping it then does nothing).
#pragma once

#include "Clock.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace fetchrelay {

class TimerQueue
{
public:
    TimerQueue();

    // Guards the queue; notified whenever a timer is added or stopped.
    std::mutex &mutex() { return m_state->mutex; }
    std::condition_variable &changed() { return m_state->changed; }

    // The following run under mutex().
    std::shared_ptr<Timer> add(TimePoint deadline, std::function<void()> fn);
    std::size_t size() const { return m_state->pending.size(); }
    // The earliest deadline; only when size() > 0.
    TimePoint next() const { return m_state->pending.begin()->first; }
    // Removes the timers due at `now` and returns their functions in deadline order.
    std::vector<std::function<void()>> takeDue(TimePoint now);

private:
    struct Entry;
    struct State
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::multimap<TimePoint, std::shared_ptr<Entry>> pending;
    };

    std::shared_ptr<State> m_state;
};

} // namespace fetchrelay
