/*
 * Runs queued calls in order on one thread: Post adds a call under the mutex and wakes Run, and
 * the destructor raises a flag and joins, which ends once the queue is empty.
 */
#include "callback_thread.h"

CallbackThread::CallbackThread()
    : m_thread([this] { Run(); })
{}

CallbackThread::~CallbackThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void CallbackThread::Post(std::function<void()> call)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }
    m_wake.notify_one();
}

void CallbackThread::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_calls.empty(); });
        if (m_calls.empty())
            return;
        std::function<void()> call = std::move(m_calls.front());
        m_calls.pop_front();
        // Unlocked, so that the call may itself Post.
        lock.unlock();
        call();
        lock.lock();
    }
}
