// The helper's own thread: the callbacks it hands to its caller run there, one at a time, in
// the order they were queued.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class CallbackThread
{
public:
    CallbackThread();
    // Runs what is queued, then ends the thread.
    ~CallbackThread();

    void Post(std::function<void()> call);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_calls; // guarded by m_mutex
    bool m_stopping = false;                   // guarded by m_mutex
    std::thread m_thread;
};
