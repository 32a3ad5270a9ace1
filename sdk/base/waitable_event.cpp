#include "waitable_event.h"

#include "time_util.h"

#include <chrono>

namespace qbase {

WaitableEvent::WaitableEvent(bool manual_reset, bool initially_signaled)
    : m_manualReset(manual_reset)
    , m_set(initially_signaled)
{}

void WaitableEvent::Signal()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = true;
    if (m_manualReset)
        m_signaled.notify_all();
    else
        m_signaled.notify_one();
}

void WaitableEvent::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool WaitableEvent::Take()
{
    if (!m_set)
        return false;
    if (!m_manualReset)
        m_set = false;
    return true;
}

bool WaitableEvent::Wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_signaled.wait(lock, [this] { return m_set; });
    return Take();
}

bool WaitableEvent::TimedWait(std::int64_t max_time_us)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto timeout
        = std::chrono::milliseconds(MicrosecondsToMillisecondsRoundedUp(max_time_us));
    m_signaled.wait_for(lock, timeout, [this] { return m_set; });
    return Take();
}

} // namespace qbase
