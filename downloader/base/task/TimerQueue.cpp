/*
 * Keeps timers in a multimap sorted by deadline, where an entry's function doubles as its state:
 * while it is set, the entry is pending. Stopping and taking both clear it under the shared mutex,
 * so only one of them can win.
 */
#include "TimerQueue.h"

namespace fetchrelay {

struct TimerQueue::Entry final : Timer
{
    bool stop() override
    {
        // The weak pointer lets a timer be stopped after its queue is gone, and keeps the mutex
        // alive during the call otherwise.
        const std::shared_ptr<State> owner = state.lock();
        if (!owner)
            return false;
        std::lock_guard<std::mutex> lock(owner->mutex);
        if (!fn)
            return false;
        fn = nullptr;
        owner->pending.erase(position);
        owner->changed.notify_all();
        return true;
    }

    std::weak_ptr<State> state;
    std::function<void()> fn; // empty once taken or stopped
    // Valid only while fn is set. Multimap iterators survive the insertion and removal of other
    // entries.
    std::multimap<TimePoint, std::shared_ptr<Entry>>::iterator position;
};

TimerQueue::TimerQueue()
    : m_state(std::make_shared<State>())
{}

std::shared_ptr<Timer> TimerQueue::add(TimePoint deadline, std::function<void()> fn)
{
    auto entry = std::make_shared<Entry>();
    entry->state = m_state;
    entry->fn = std::move(fn);
    entry->position = m_state->pending.emplace(deadline, entry);
    m_state->changed.notify_all();
    return entry;
}

std::vector<std::function<void()>> TimerQueue::takeDue(TimePoint now)
{
    std::vector<std::function<void()>> due;
    auto &pending = m_state->pending;
    // A deadline equal to `now` counts as due.
    while (!pending.empty() && pending.begin()->first <= now) {
        due.push_back(std::move(pending.begin()->second->fn));
        // A moved-from std::function has an unspecified value; clearing it makes a later stop()
        // answer false.
        pending.begin()->second->fn = nullptr;
        pending.erase(pending.begin());
    }
    return due;
}

} // namespace fetchrelay
