// The task queue of one thread: any thread posts tasks to it, immediately or after a delay, and
// the loop's own thread runs them one at a time.
//
// Order: immediate tasks in posting order; delayed tasks by run time, equal run times in posting
// order; a loop runs at most one immediate and one due delayed task per turn, so neither kind
// starves the other. A task that throws is logged (level 6) and the loop goes on. Runs do not
// nest: Run on a loop that is already running returns at once.
#pragma once

#include "message_pump.h"
#include "task.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <queue>
#include <vector>

namespace qbase {

struct PendingTask
{
    RefPtr<Task> task;
    std::int64_t run_time = 0; // tick-clock microseconds; 0 = as soon as possible
    std::int64_t sequence = 0; // given on entering the delayed queue
};

class MessageLoop : public MessagePump::Delegate
{
public:
    enum Kind : std::uint32_t { kDefault = 0, kUI = 1, kIO = 2 };

    // A loop of kind 0 on the calling thread, which it becomes the current loop of.
    MessageLoop();
    // Pending tasks are released without running (tasks that their destructors post too).
    ~MessageLoop() override;
    MessageLoop(const MessageLoop &) = delete;
    MessageLoop &operator=(const MessageLoop &) = delete;

    // The calling thread's loop; null when it has none.
    static MessageLoop *current();

    // Queues `task` (any thread). False when the loop refuses posts (abandoned); the task is then
    // released at once.
    bool PostTask(Task *task);
    // Queues `task` to run no earlier than `delay_ms` from now; 0 or less is PostTask.
    bool PostDelayedTask(Task *task, std::int64_t delay_ms);

    // Runs tasks until a quit (loop thread).
    void Run();
    // Ends the run once the loop is idle: immediate tasks that arrive before that still run
    // (loop thread).
    void Quit();
    // Ends the run without running further queued tasks; the running task finishes and
    // `final_task` (may be null) runs (any thread; before the run begins it ends that run).
    void QuitSkippingPending(Task *final_task);
    // For a thread that is given up: refuses every post from now on, then quits as
    // QuitSkippingPending does (any thread).
    void Abandon();

    std::uint32_t kind() const { return m_kind; }

protected:
    // A loop of `kind` over `pump` (tests give a pump of their own).
    MessageLoop(std::uint32_t kind, MessagePump *pump);

private:
    struct LaterFirst
    {
        bool operator()(const PendingTask &a, const PendingTask &b) const
        {
            return a.run_time != b.run_time ? a.run_time > b.run_time : a.sequence > b.sequence;
        }
    };

    bool DoWork() override;
    bool DoDelayedWork(std::int64_t *next_run_time) override;
    bool DoIdleWork() override;

    bool AddToIncomingQueue(PendingTask pending);
    void ReloadWorkQueue();
    void RunTask(PendingTask pending);
    void RunFinalTasks();
    bool DeletePendingTasks();

    const std::uint32_t m_kind;
    RefPtr<MessagePump> m_pump;

    std::mutex m_incomingLock;
    std::deque<PendingTask> m_incoming; // guarded by m_incomingLock
    bool m_refusing = false;            // guarded by m_incomingLock

    std::mutex m_finalLock;
    std::deque<PendingTask> m_finalTasks; // guarded by m_finalLock

    std::atomic<bool> m_running{false};
    std::atomic<bool> m_quitReceived{false};
    std::atomic<bool> m_quitSkippingPending{false};

    // Loop thread only.
    std::deque<PendingTask> m_work;
    std::priority_queue<PendingTask, std::vector<PendingTask>, LaterFirst> m_delayed;
    std::int64_t m_nextSequence = 0;
    std::int64_t m_recentTime = 0;
};

// Kind 1. The design's UI pump dispatched window messages; no thread of the library uses it, so
// it runs the same pump as the others.
class UIMessageLoop : public MessageLoop
{
public:
    UIMessageLoop();
};

// Kind 2, the loop of the network and database threads.
class IOMessageLoop : public MessageLoop
{
public:
    IOMessageLoop();
};

} // namespace qbase
