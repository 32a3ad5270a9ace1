// The two worker threads of a form: the net thread ("TOLV_FORM_NET_THREAD") runs the form's
// requests in order, the poll thread ("TOLV_FORM_NET_POLL_THREAD") its repeated status queries.
// Both are started at construction with the IO loop.
//
// Discarding the poll thread (restart or stop) gives it up at once: its queued tasks are released
// unrun and the running one finishes without the form. Each poll thread carries a generation
// number; results that a task of a discarded generation hands to the UI thread are dropped, both
// when they are posted and when they would run, so nothing of an old poll thread reaches the form.
// The owner (the form's UI thread) starts, restarts and stops; any thread may post.
#pragma once

#include "framework_thread.h"

#include <cstdint>
#include <functional>
#include <memory>

class FormThreads
{
public:
    enum Target { kUi = 0, kNet = 1, kPoll = 2 };

    FormThreads();
    // Stops the net thread and discards the poll thread.
    ~FormThreads();
    FormThreads(const FormThreads &) = delete;
    FormThreads &operator=(const FormThreads &) = delete;

    // The work of the net thread and of the poll thread. False, with the task released unrun and
    // the error logged, when the thread does not run.
    bool PostToNet(qbase::Task *task);
    bool PostDelayedToNet(qbase::Task *task, std::int64_t delay_ms);
    // A delay of 0 or less posts at once.
    bool PostToPoll(qbase::Task *task, std::int64_t delay_ms = 0);

    // Called by the UI-thread poster: whether a result posted from the calling thread may still
    // reach the form. False on a poll thread that was discarded.
    static bool CallerMayDeliver();
    // Wraps a UI-thread task so that it runs only while the calling poll thread's generation is
    // still the current one; other callers get `task` back unchanged.
    static qbase::Task *GuardForCaller(qbase::Task *task);

    // Discards the poll thread and starts a new one; nothing once the threads are stopped.
    void RestartPollThread();
    // Stops the net thread (its queued tasks run first; a web-verification wait of the running one
    // ends with an empty result) and discards the poll thread for good.
    void Stop();

    bool IsNetRunning() const { return m_net.IsRunning(); }
    bool HasPollThread() const { return m_poll != nullptr; }
    // The system id of the net thread; 0 when it does not run.
    std::uint32_t NetThreadId() const { return m_net.thread_id(); }

    struct PollState;

private:
    void StartPollThread();
    void DiscardPollThread();

    qbase::FrameworkThread m_net{"TOLV_FORM_NET_THREAD"};
    std::unique_ptr<qbase::FrameworkThread> m_poll;
    std::shared_ptr<PollState> m_pollState;
};
