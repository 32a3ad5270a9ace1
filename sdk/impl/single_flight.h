// One fetch at a time for a cache that several threads read: the lock guards only the cache
// and the in-flight mark, never the fetch itself, so a fetch that waits for the UI thread (a
// web verification) cannot block a UI-thread reader.
//
// A caller that finds the cache holding an answer takes it. Otherwise, when no fetch is under
// way, it becomes the fetcher. When one is under way, a caller that may wait (a worker thread)
// waits for that fetch and takes its outcome; one that may not (the game's UI thread) is
// answered at once with the busy result.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

template <typename Result>
class SingleFlight
{
public:
    struct Steps
    {
        // Under the lock: the cached answer, when there is one.
        std::function<std::optional<Result>()> cached;
        // Without the lock: one fetch.
        std::function<Result()> fetch;
        // Under the lock: keeps what the fetch gave.
        std::function<void(const Result &)> store;
        // Under the lock: the answer of a caller that may not wait while a fetch is under way.
        std::function<Result()> busy;
    };

    Result Get(bool may_wait, const Steps &steps)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        if (std::optional<Result> answer = steps.cached())
            return *answer;
        if (m_inFlight) {
            if (!may_wait)
                return steps.busy();
            const std::uint64_t running = m_generation;
            m_done.wait(lock, [&] { return m_generation != running; });
            return m_last ? *m_last : steps.busy();
        }
        m_inFlight = true;
        lock.unlock();

        std::optional<Result> outcome;
        try {
            outcome = steps.fetch();
        } catch (...) {
            Finish(std::nullopt, steps.store); // waiters take the busy answer
            throw;
        }
        Finish(outcome, steps.store);
        return *outcome;
    }

    // Runs `change` under the lock that guards the cache (to empty it).
    void WithLock(const std::function<void()> &change)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        change();
    }

    // Whether a fetch is under way now (for tests and log lines).
    bool InFlight() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_inFlight;
    }

private:
    void Finish(const std::optional<Result> &outcome,
                const std::function<void(const Result &)> &store)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            if (outcome)
                store(*outcome);
            m_last = outcome;
            m_inFlight = false;
            ++m_generation;
        }
        m_done.notify_all();
    }

    mutable std::mutex m_lock;
    std::condition_variable m_done;
    bool m_inFlight = false;
    std::uint64_t m_generation = 0;
    std::optional<Result> m_last;
};
