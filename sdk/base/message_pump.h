// The waiting half of a message loop: a pump sleeps until there is work and calls back into its
// loop to do it.
//
// Stands in for the event, IO-completion-port and window-message pumps of the design: one
// portable pump serves every loop kind. A have-work flag, changed only by atomic exchange, keeps
// at most one wake-up outstanding, so a burst of posts costs one wake-up.
#pragma once

#include "ref_count.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qbase {

class MessagePump : public ThreadSafeRefCount
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        // Each returns whether it ran a task.
        virtual bool DoWork() = 0;
        // `next_run_time` (tick-clock microseconds, 0 = none) is updated to the next due time.
        virtual bool DoDelayedWork(std::int64_t *next_run_time) = 0;
        virtual bool DoIdleWork() = 0;
    };

    // Runs until Quit (loop thread).
    virtual void Run(Delegate *delegate) = 0;
    // Ends the active Run (loop thread).
    virtual void Quit() = 0;
    // Wakes the pump (any thread).
    virtual void ScheduleWork() = 0;
    // The time of the earliest delayed task (loop thread).
    virtual void ScheduleDelayedWork(std::int64_t run_time) = 0;
};

class DefaultMessagePump : public MessagePump
{
public:
    void Run(Delegate *delegate) override;
    void Quit() override;
    void ScheduleWork() override;
    void ScheduleDelayedWork(std::int64_t run_time) override;

private:
    // Waits for a wake-up for at most `timeout_ms` (-1: without limit); true when one came.
    bool WaitForWork(std::int64_t timeout_ms);
    // -1 without delayed work, else the milliseconds until it is due, rounded up, at least 0.
    std::int64_t CurrentDelay() const;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<int> m_haveWork{0};
    std::int64_t m_delayedWorkTime = 0;
    bool m_shouldQuit = false;
};

} // namespace qbase
