// A process-wide value made at its first use and made anew at the first use after reread(),
// for what the process reads once from a file that a test binary's cases replace. Every value
// made stays alive as long as the process, so a reference taken before a reread stays valid.
// Any thread.
#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

namespace Util {

template<class T>
class Rereadable
{
public:
    // The current value; `make` (returning std::unique_ptr<T>) makes it when there is none.
    template<class Make>
    T &get(Make make)
    {
        if (T *current = m_current.load(std::memory_order_acquire))
            return *current;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_current.load(std::memory_order_relaxed)) {
            m_made.push_back(make());
            m_current.store(m_made.back().get(), std::memory_order_release);
        }
        return *m_current.load(std::memory_order_relaxed);
    }

    void reread()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_current.store(nullptr, std::memory_order_release);
    }

private:
    std::mutex m_mutex;
    std::list<std::unique_ptr<T>> m_made;
    std::atomic<T *> m_current{nullptr};
};

} // namespace Util
