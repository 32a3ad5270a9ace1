// The library's two worker threads: "TOLV_NET_THREAD" for service requests and "TOLV_DB_THREAD"
// for the local store, both with an IO loop.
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
    enum ThreadKind { kNet = 1, kDb = 2 };

    static GlobalService &GetInstance();

    // Records the calling thread as the starter; does nothing while a starter is recorded.
    // Each start waits until its thread's loop runs.
    void Start();
    // Stops the net thread (its queued tasks run first) and forgets the starter.
    void Stop();
    // Queues `task` on the thread of `kind`. False, with the error line and the task released,
    // when that thread is not running or the kind is unknown.
    bool PostWorkToThread(int kind, qbase::Task *task);
    // Runs `operation` on the thread of `kind` and waits for its result; false at once, without
    // waiting, when the post is refused. On that thread itself it runs at once.
    bool RunAndWait(int kind, const std::function<bool()> &operation);
    // Whether the calling thread is the thread of `kind`.
    bool IsOnThread(int kind) const;

private:
    GlobalService();
    ~GlobalService();

    qbase::FrameworkThread *ThreadOf(int kind);

    std::mutex m_lock; // serialises Start, Stop and the destructor
    std::atomic<std::uint64_t> m_starter{0};
    qbase::FrameworkThread m_net{"TOLV_NET_THREAD"};
    qbase::FrameworkThread m_db{"TOLV_DB_THREAD"};
};
