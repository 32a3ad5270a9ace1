// The library's two worker threads: "TOLV_NET_THREAD" for service requests and "TOLV_DB_THREAD"
// for the local store, both with an IO loop. Tasks also reach a window's thread as message 1025.
//
// Start (on the game's UI thread) starts the net thread and, when it is not running yet, the
// database thread; Stop stops the net thread only, so local-store work still runs after a
// release. The object lives until the library is unloaded; its destruction stops both threads,
// the database thread last.
#pragma once

#include "framework_thread.h"
#include "task.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

class GlobalService
{
public:
    enum ThreadKind { kWindow = 0, kNet = 1, kDb = 2 };

    static GlobalService &GetInstance();

    // Records the calling thread as the starter and starts the threads; does nothing while a
    // starter is recorded. Each start waits until its thread's loop runs. Always true.
    bool Start();
    // Stops the net thread (its queued tasks run first) and forgets the starter.
    void Stop();
    // Queues `task` on the thread of `kind`, or for kWindow posts it to `window` as message 1025
    // (run there once, then released). False with the task released unrun: with the error line
    // when the net or db thread is not running; silently for a window that is gone or an
    // unknown kind.
    bool PostWorkToThread(int kind, qbase::Task *task, std::uint64_t window = 0);
    // Runs `operation` on the thread of `kind` and waits for its result; false at once, without
    // waiting, when the post is refused. On that thread itself it runs at once.
    bool RunAndWait(int kind, const std::function<bool()> &operation);
    // The id of the thread that started the service; 0 while not started.
    std::uint32_t owner_thread_id() const { return std::uint32_t(m_starter); }
    // Whether the calling thread is the thread of `kind`.
    bool IsOnThread(int kind) const;
    // The system id of the thread of `kind`; 0 while it does not run.
    std::uint32_t ThreadId(int kind) const;

private:
    GlobalService();
    ~GlobalService();

    qbase::FrameworkThread *ThreadOf(int kind);

    std::mutex m_lock; // serialises Start, Stop and the destructor
    std::atomic<std::uint64_t> m_starter{0};
    qbase::FrameworkThread m_net{"TOLV_NET_THREAD"};
    qbase::FrameworkThread m_db{"TOLV_DB_THREAD"};
};
