/*
 * Keeps a counter under a mutex and wakes every waiter when it reaches zero; waiting on a zero
 * count returns at once.
 */
#include "WaitGroup.h"

#include <stdexcept>

namespace fetchrelay {

void WaitGroup::add(int delta)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_count += delta;
    if (m_count < 0)
        throw std::logic_error("negative wait group counter");
    if (m_count == 0)
        m_zero.notify_all();
}

void WaitGroup::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate covers spurious wakeups and a count raised again before the waiter runs.
    m_zero.wait(lock, [this] { return m_count == 0; });
}

} // namespace fetchrelay
