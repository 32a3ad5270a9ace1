#include "SharedListeners.h"

#include "SerialPasses.h"

#include "base/ErrorCollector.h"

#include <list>
#include <map>
#include <mutex>

namespace fetchrelay {
namespace {

class Listeners : public std::enable_shared_from_this<Listeners>
{
public:
    explicit Listeners(std::shared_ptr<BoundedQueue<bool>> queue)
        : m_queue(std::move(queue))
    {}

    void add(const ContextPtr &listening, std::function<bool()> take)
    {
        auto listener = std::make_shared<Listener>();
        listener->listening = listening;
        listener->take = std::move(take);
        // Registered before the listener is counted: when its context already ended, the
        // callback runs here and the listener is never added.
        std::weak_ptr<Listeners> weak = weak_from_this();
        CancelRegistration registration = listening->onCancel([weak, listener] {
            if (const std::shared_ptr<Listeners> self = weak.lock())
                self->leave(*listener);
        });
        std::lock_guard<std::mutex> lock(m_mutex);
        if (listener->gone)
            return;
        listener->added = true;
        ++m_live;
        m_entries.push_back(Entry{listener, std::move(registration)});
        if (!m_watching) {
            // The queue keeps its listeners until it is closed.
            m_watching = true;
            std::shared_ptr<Listeners> self = shared_from_this();
            m_queue->watch([self] { self->drain(); });
        }
    }

    // Values queued before this listener came are taken now.
    void drainAfterAdd() { drain(); }

private:
    struct Listener
    {
        ContextPtr listening;
        std::function<bool()> take;
        bool added = false; // guarded by the owner's mutex, as is `gone`
        bool gone = false;
    };
    struct Entry
    {
        std::shared_ptr<Listener> listener;
        CancelRegistration registration;
    };

    // Under m_mutex: a listener takes no more values.
    void leaveLocked(Listener &listener)
    {
        if (listener.gone)
            return;
        listener.gone = true;
        if (listener.added)
            --m_live;
    }

    void leave(Listener &listener)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        leaveLocked(listener);
    }

    // Under m_mutex: moves the listeners that left to `gone` (their registrations are removed
    // outside the lock, since removing one waits for its callback, which takes the lock).
    void dropGone(std::list<Entry> &gone)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            const auto next = std::next(it);
            if (it->listener->gone) {
                if (m_turn == it)
                    m_turn = next;
                gone.splice(gone.end(), m_entries, it);
            }
            it = next;
        }
    }

    // Hands the queued values to the listeners while any listens, on the calling thread; a call
    // while another one drains leaves the values to that one.
    void drain()
    {
        m_drains.request([this] {
            while (takeValue()) {
                if (!hand())
                    break;
            }
            if (m_queue->closed() && (m_queue->size() == 0 || !listened()))
                closeAll();
        });
    }

    bool listened()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_live > 0;
    }

    // The next queued value, while someone listens.
    std::optional<bool> takeValue()
    {
        if (!listened())
            return std::nullopt;
        return m_queue->tryPop();
    }

    // Gives a value to the next listener in turn; with none left it goes back to the queue
    // (false).
    bool hand()
    {
        std::shared_ptr<Listener> listener;
        {
            std::list<Entry> gone;
            std::unique_lock<std::mutex> lock(m_mutex);
            for (;;) {
                dropGone(gone);
                if (m_entries.empty())
                    break;
                if (m_turn == m_entries.end())
                    m_turn = m_entries.begin();
                std::shared_ptr<Listener> next = (m_turn++)->listener;
                if (!next->listening->done()) {
                    listener = std::move(next);
                    break;
                }
                leaveLocked(*next);
            }
            lock.unlock();
        }
        if (!listener) {
            m_queue->tryPush(true);
            return false;
        }
        bool goesOn = false;
        base::ErrorHandle([&] { goesOn = listener->take(); });
        if (!goesOn)
            leave(*listener);
        return true;
    }

    // The queue was closed: every listener ends.
    void closeAll()
    {
        std::list<Entry> ended;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (Entry &entry : m_entries)
            leaveLocked(*entry.listener);
        ended.swap(m_entries);
        m_turn = m_entries.end();
        lock.unlock();
        // The watcher holds this object: the closed queue lets it go.
        m_queue->watch(nullptr);
    }

    const std::shared_ptr<BoundedQueue<bool>> m_queue;
    std::mutex m_mutex;
    std::list<Entry> m_entries;
    std::list<Entry>::iterator m_turn = m_entries.end();
    int m_live = 0;
    bool m_watching = false;
    SerialPasses m_drains;
};

} // namespace

void listenShared(const std::shared_ptr<BoundedQueue<bool>> &queue, const ContextPtr &listening,
                  std::function<bool()> take)
{
    static std::mutex registryMutex;
    static std::map<const BoundedQueue<bool> *, std::weak_ptr<Listeners>> registry;
    std::shared_ptr<Listeners> listeners;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        for (auto it = registry.begin(); it != registry.end();)
            it = it->second.expired() ? registry.erase(it) : std::next(it);
        std::weak_ptr<Listeners> &known = registry[queue.get()];
        listeners = known.lock();
        if (!listeners) {
            listeners = std::make_shared<Listeners>(queue);
            known = listeners;
        }
    }
    listeners->add(listening, std::move(take));
    listeners->drainAfterAdd();
}

} // namespace fetchrelay
