// Named worker threads, each owning one message loop.
//
// The owner starts a thread with a loop kind, posts tasks to it and stops it; start, stop and
// terminate are the owner's (never the worker's own) calls. Terminate stands in for the design's
// forced termination: it gives the thread up instead of killing it, so no lock stays held. The
// abandoned thread's loop refuses posts, its running task finishes, its queued tasks are released
// unrun as it ends, and it never touches this object again; a new thread can be started at once.
#pragma once

#include "message_loop.h"
#include "task.h"
#include "waitable_event.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace qbase {

// The system's id of the calling thread (the "%x" thread ids of the log lines).
std::uint32_t CurrentThreadId();

// One operating-system thread running ThreadMain.
class Thread
{
public:
    Thread() = default;
    virtual ~Thread();
    Thread(const Thread &) = delete;
    Thread &operator=(const Thread &) = delete;

    // The system's id of the running thread function; 0 while none runs.
    std::uint32_t thread_id() const { return m_threadId.load(); }

protected:
    // False when the system refuses a thread.
    bool Create();
    // Waits for the thread to end.
    void Join();
    // Lets the thread run on without this object.
    void Detach();
    bool Joinable() const { return m_thread.joinable(); }

    virtual void ThreadMain() {}

    std::atomic<std::uint32_t> m_threadId{0};

private:
    std::thread m_thread;
};

// Quits the loop of the thread that runs it.
class ThreadQuitTask : public Task
{
public:
    void Run() override;
};

class FrameworkThread : public Thread
{
public:
    explicit FrameworkThread(std::string name);
    // Stops a running thread (its queued tasks run first).
    ~FrameworkThread() override;

    // StartWithLoop(kDefault).
    bool Start();
    // Starts the thread with a loop of `kind` and returns once the loop accepts posts. False when
    // the thread runs already or cannot be created.
    bool StartWithLoop(std::uint32_t kind);
    // Hands one quit task to the loop (queued tasks run first); no wait.
    void PostQuit();
    // Quits after the queued tasks and waits for the thread to end.
    void Stop();
    // Quits without running the queued tasks (the running one finishes) and waits.
    void StopSkippingPending();
    // Gives the thread up at once (see above).
    void Terminate();

    // Posts to the thread's loop; false, with the task released, when no loop runs.
    bool PostTask(Task *task);
    bool PostDelayedTask(Task *task, std::int64_t delay_ms);

    // The running loop; null when none. Valid only until the thread is stopped or given up:
    // posters use PostTask.
    MessageLoop *message_loop() const;
    const std::string &name() const { return m_name; }
    bool IsRunning() const { return m_running; }

protected:
    // Run on the new thread before and after its loop.
    virtual void Init() {}
    virtual void Cleanup() {}

private:
    // Kept by the worker, so that it knows whether it was given up. Its lock is taken before
    // m_loopLock.
    struct Abandonment
    {
        std::mutex mutex;
        bool abandoned = false; // guarded by mutex
    };

    void ThreadMain() override;
    // Runs `post` on the loop under the loop lock; false (task released) without a loop.
    template<typename Post>
    bool WithLoop(Task *task, Post post);

    const std::string m_name;
    WaitableEvent m_started{false, false};
    mutable std::mutex m_loopLock;
    MessageLoop *m_loop = nullptr; // guarded by m_loopLock
    // Owner only (the worker copies it before it signals the start).
    std::shared_ptr<Abandonment> m_abandonment;
    std::uint32_t m_kind = MessageLoop::kDefault;
    bool m_running = false;
    bool m_quitPosted = false;
};

} // namespace qbase
