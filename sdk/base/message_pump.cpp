#include "message_pump.h"

#include "time_util.h"

#include <chrono>

namespace qbase {

void DefaultMessagePump::Run(Delegate *delegate)
{
    m_shouldQuit = false;
    bool more = delegate->DoWork();
    while (!m_shouldQuit) {
        more |= WaitForWork(0);
        if (m_shouldQuit)
            break;
        more |= delegate->DoDelayedWork(&m_delayedWorkTime);
        if (m_shouldQuit)
            break;
        if (!more) {
            const bool idle = delegate->DoIdleWork();
            if (m_shouldQuit)
                break;
            if (!idle)
                WaitForWork(CurrentDelay());
        }
        more = delegate->DoWork();
    }
    m_shouldQuit = false;
}

void DefaultMessagePump::Quit()
{
    m_shouldQuit = true;
}

void DefaultMessagePump::ScheduleWork()
{
    if (m_haveWork.exchange(1) == 0) {
        // The flag is set before the lock is taken, and read under it by the waiter: no wake-up
        // is lost between its test and its wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_one();
    }
}

void DefaultMessagePump::ScheduleDelayedWork(std::int64_t run_time)
{
    m_delayedWorkTime = run_time;
}

bool DefaultMessagePump::WaitForWork(std::int64_t timeout_ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto woken = [this] {
        return m_haveWork.load() != 0;
    };
    if (timeout_ms < 0)
        m_wake.wait(lock, woken);
    else if (timeout_ms > 0)
        m_wake.wait_for(lock, std::chrono::milliseconds(timeout_ms), woken);
    return m_haveWork.exchange(0) != 0;
}

std::int64_t DefaultMessagePump::CurrentDelay() const
{
    if (m_delayedWorkTime == 0)
        return -1;
    const std::int64_t delay
        = MicrosecondsToMillisecondsRoundedUp(m_delayedWorkTime - TickClock::Now());
    return delay < 0 ? 0 : delay;
}

} // namespace qbase
