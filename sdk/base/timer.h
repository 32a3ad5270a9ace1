// Repeating timers on the message loop of the thread that starts them.
//
// Each period is one delayed task that queues its successor before it calls the owner, so the
// owner's method does not lengthen the period. A timer belongs to its thread: start, Cancel and
// the owner's destruction happen there, and nothing is locked.
#pragma once

#include "message_loop.h"
#include "task.h"

#include <cstdint>

namespace qbase {

class TimerBase
{
public:
    class TimerTask : public Task
    {
    public:
        explicit TimerTask(std::uint64_t delay_us)
            : m_delay(delay_us)
        {}
        // Clears the timer's field when it still names this task.
        ~TimerTask() override;

        // The field of the timer that owns this task; null when the task is inert.
        TimerTask **m_field = nullptr;
        const std::uint64_t m_delay;
    };
};

class TimerManager
{
public:
    // Makes `task` the timer's pending task (an earlier one becomes inert) and posts it to the
    // calling thread's loop with its delay rounded up to whole milliseconds. Without a loop the
    // task is released at once and the timer reads as stopped.
    static void AddTimer(TimerBase::TimerTask **field, TimerBase::TimerTask *task);
};

// Calls `method` of `receiver` every `delay_us` microseconds. Only the repeating form exists.
template<typename T, bool kIsRepeating = true>
class Timer : public TimerBase
{
    static_assert(kIsRepeating, "only repeating timers are used");

public:
    using Method = void (T::*)();

    Timer() = default;
    ~Timer() { Cancel(); }
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    // Does nothing while the timer runs (the running period continues).
    void Start(std::uint64_t delay_us, T *receiver, Method method)
    {
        if (!m_pending)
            TimerManager::AddTimer(&m_pending, new Periodic(delay_us, receiver, method));
    }
    // Stops the timer: the pending task stays queued and does nothing when it runs.
    void Cancel()
    {
        if (m_pending) {
            m_pending->m_field = nullptr;
            m_pending = nullptr;
        }
    }
    bool IsRunning() const { return m_pending != nullptr; }

private:
    class Periodic : public TimerTask
    {
    public:
        Periodic(std::uint64_t delay_us, T *receiver, Method method)
            : TimerTask(delay_us)
            , m_receiver(receiver)
            , m_method(method)
        {}

        void Run() override
        {
            if (!m_field)
                return;
            T *receiver = m_receiver;
            const Method method = m_method;
            TimerManager::AddTimer(m_field, new Periodic(m_delay, receiver, method));
            (receiver->*method)();
        }

    private:
        T *const m_receiver;
        const Method m_method;
    };

    TimerTask *m_pending = nullptr;
};

} // namespace qbase
