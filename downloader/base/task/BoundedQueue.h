// A queue between tasks with a fixed capacity (Go's channel). Capacity 0 is a hand-over: push
// returns once a taker has the value. Every blocking call wakes when its context is cancelled.
#pragma once

#include "Clock.h"
#include "Context.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace fetchrelay {

template<class T>
class BoundedQueue
{
public:
    explicit BoundedQueue(std::size_t capacity)
        : m_capacity(capacity)
    {}

    // Blocks while the queue is full (for a hand-over: until a taker has the value). False when
    // `ctx` was cancelled first or the queue is closed; the value is then not queued.
    bool push(const ContextPtr &ctx, T value)
    {
        CancelRegistration wake = wakeOn(ctx);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_roomOrTaken.wait(lock,
                           [&] { return m_closed || ctx->done() || m_items.size() < limit(); });
        if (m_closed || ctx->done())
            return false;
        const std::uint64_t ticket = ++m_pushed;
        m_items.push_back(Item{ticket, std::move(value)});
        m_itemReady.notify_one();
        if (m_capacity > 0) {
            tellWatcher(lock);
            return true;
        }
        m_roomOrTaken.wait(lock, [&] { return m_taken >= ticket || m_closed || ctx->done(); });
        if (m_taken >= ticket)
            return true;
        withdraw(ticket);
        return false;
    }

    // Puts without blocking; false (the value is dropped) when the queue is full or closed, or,
    // for a hand-over, when no taker is waiting.
    bool tryPush(T value)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const bool room
            = m_capacity > 0 ? m_items.size() < m_capacity : m_items.size() < m_waitingTakers;
        if (m_closed || !room)
            return false;
        m_items.push_back(Item{++m_pushed, std::move(value)});
        m_itemReady.notify_one();
        tellWatcher(lock);
        return true;
    }

    // The next value; none when `ctx` was cancelled first, or the queue is closed and drained.
    std::optional<T> pop(const ContextPtr &ctx)
    {
        CancelRegistration wake = wakeOn(ctx);
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_waitingTakers;
        m_itemReady.wait(lock, [&] { return !m_items.empty() || m_closed || ctx->done(); });
        --m_waitingTakers;
        if (m_items.empty() || ctx->done()) {
            if (!m_items.empty())
                m_itemReady.notify_one(); // the wake-up this taker leaves unused
            return std::nullopt;
        }
        return takeFront();
    }

    // The next value without waiting (also a hand-over's, whose pusher then returns); none when
    // the queue is empty.
    std::optional<T> tryPop()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_items.empty())
            return std::nullopt;
        return takeFront();
    }

    // Values queued now (a hand-over's included while its pusher waits).
    std::size_t size()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_items.size();
    }

    // pop() that also gives up after `timeout` on `clock`.
    std::optional<T> popFor(const ContextPtr &ctx, Clock &clock, Duration timeout)
    {
        auto [limited, cancel] = clock.withTimeout(ctx, timeout);
        std::optional<T> value = pop(limited);
        cancel();
        return value;
    }

    // Ends the queue: pushes fail, pops drain what is queued, then return none.
    void close()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closed = true;
        wakeAll();
        tellWatcher(lock);
    }

    bool closed()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closed;
    }

    // Of a buffered queue: `ready` runs on the calling thread, outside the queue's lock, after
    // every value queued and once the queue is closed, so that a consumer can take values without
    // a thread waiting in pop. One watcher at a time; an empty function removes it.
    void watch(std::function<void()> ready)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_watcher = ready ? std::make_shared<const std::function<void()>>(std::move(ready))
                          : nullptr;
    }

private:
    struct Item
    {
        std::uint64_t ticket;
        T value;
    };

    std::size_t limit() const { return m_capacity > 0 ? m_capacity : 1; }

    CancelRegistration wakeOn(const ContextPtr &ctx)
    {
        return ctx->onCancel([this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            wakeAll();
        });
    }

    // Under m_mutex, with an item queued.
    T takeFront()
    {
        Item item = std::move(m_items.front());
        m_items.pop_front();
        m_taken = item.ticket;
        m_roomOrTaken.notify_all();
        return std::move(item.value);
    }

    // Releases `lock` and runs the watcher, if there is one.
    void tellWatcher(std::unique_lock<std::mutex> &lock)
    {
        const std::shared_ptr<const std::function<void()>> watcher = m_watcher;
        lock.unlock();
        if (watcher)
            (*watcher)();
    }

    void wakeAll()
    {
        m_itemReady.notify_all();
        m_roomOrTaken.notify_all();
    }

    void withdraw(std::uint64_t ticket)
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (it->ticket == ticket) {
                m_items.erase(it);
                m_roomOrTaken.notify_all();
                return;
            }
        }
    }

    const std::size_t m_capacity;
    std::mutex m_mutex;
    // One item wakes one taker; pushers wait for room or, in a hand-over, for their value's taker.
    std::condition_variable m_itemReady;
    std::condition_variable m_roomOrTaken;
    std::deque<Item> m_items;
    std::uint64_t m_pushed = 0;
    std::uint64_t m_taken = 0;
    std::size_t m_waitingTakers = 0;
    bool m_closed = false;
    std::shared_ptr<const std::function<void()>> m_watcher;
};

} // namespace fetchrelay
