// Stand-in for an unnamed Windows event: manual- or auto-reset, signalled or not.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qbase {

class WaitableEvent
{
public:
    WaitableEvent(bool manual_reset, bool initially_signaled);
    WaitableEvent(const WaitableEvent &) = delete;
    WaitableEvent &operator=(const WaitableEvent &) = delete;

    void Signal();
    // Clears a manual-reset event.
    void Reset();
    // Waits without limit; an auto-reset event is unsignalled again afterwards.
    bool Wait();
    // Waits at most `max_time_us` microseconds, rounded up to whole milliseconds; false on
    // time-out. 0 does not block.
    bool TimedWait(std::int64_t max_time_us);

private:
    bool Take(); // with m_mutex held

    std::mutex m_mutex;
    std::condition_variable m_signaled;
    const bool m_manualReset;
    bool m_set;
};

} // namespace qbase
