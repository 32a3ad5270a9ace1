#include "message_loop.h"

#include "qlog.h"
#include "time_util.h"

#include <exception>

namespace qbase {
namespace {

thread_local MessageLoop *t_current = nullptr;

// A loop destroyed while tasks keep posting from their destructors gives up after this many
// passes; what is left is released without these rounds.
constexpr int kDeletePasses = 100;

} // namespace

MessageLoop::MessageLoop()
    : MessageLoop(kDefault, new DefaultMessagePump)
{}

MessageLoop::MessageLoop(std::uint32_t kind, MessagePump *pump)
    : m_kind(kind)
    , m_pump(pump)
{
    t_current = this;
}

UIMessageLoop::UIMessageLoop()
    : MessageLoop(kUI, new DefaultMessagePump)
{}

IOMessageLoop::IOMessageLoop()
    : MessageLoop(kIO, new DefaultMessagePump)
{}

MessageLoop::~MessageLoop()
{
    for (int pass = 0; pass < kDeletePasses; ++pass) {
        DeletePendingTasks();
        ReloadWorkQueue();
        if (!DeletePendingTasks())
            break;
    }
    if (t_current == this)
        t_current = nullptr;
    std::deque<PendingTask> incoming;
    {
        std::lock_guard<std::mutex> lock(m_incomingLock);
        m_refusing = true;
        incoming.swap(m_incoming);
    }
    std::deque<PendingTask> finals;
    {
        std::lock_guard<std::mutex> lock(m_finalLock);
        finals.swap(m_finalTasks);
    }
    // The queues' destructors release what is left, here on the loop's thread.
}

MessageLoop *MessageLoop::current()
{
    return t_current;
}

bool MessageLoop::PostTask(Task *task)
{
    return AddToIncomingQueue({RefPtr<Task>(task), 0, 0});
}

bool MessageLoop::PostDelayedTask(Task *task, std::int64_t delay_ms)
{
    const std::int64_t run_time = delay_ms > 0 ? TickClock::Now() + delay_ms * 1000 : 0;
    return AddToIncomingQueue({RefPtr<Task>(task), run_time, 0});
}

bool MessageLoop::AddToIncomingQueue(PendingTask pending)
{
    RefPtr<MessagePump> pump;
    {
        std::lock_guard<std::mutex> lock(m_incomingLock);
        if (m_refusing)
            return false; // `pending` releases the task outside the lock
        const bool wasEmpty = m_incoming.empty();
        m_incoming.push_back(std::move(pending));
        if (!wasEmpty)
            return true; // a wake-up is pending already
        pump = m_pump;
    }
    pump->ScheduleWork();
    return true;
}

void MessageLoop::Run()
{
    if (m_running.exchange(true))
        return;
    m_pump->Run(this);
    // A quit asked for before the run began (the thread's owner may stop it as soon as its
    // start returns) holds for that run; one asked for afterwards has nothing left to end.
    m_quitReceived = false;
    m_quitSkippingPending = false;
    m_running = false;
}

void MessageLoop::Quit()
{
    m_quitReceived = true;
}

void MessageLoop::QuitSkippingPending(Task *final_task)
{
    if (final_task) {
        std::lock_guard<std::mutex> lock(m_finalLock);
        m_finalTasks.push_back({RefPtr<Task>(final_task), 0, 0});
    }
    m_quitSkippingPending = true;
    m_quitReceived = true;
    RefPtr<MessagePump>(m_pump)->ScheduleWork();
}

void MessageLoop::Abandon()
{
    {
        std::lock_guard<std::mutex> lock(m_incomingLock);
        m_refusing = true;
    }
    QuitSkippingPending(nullptr);
}

void MessageLoop::ReloadWorkQueue()
{
    if (!m_work.empty())
        return;
    std::lock_guard<std::mutex> lock(m_incomingLock);
    m_work.swap(m_incoming);
}

void MessageLoop::RunTask(PendingTask pending)
{
    try {
        pending.task->Run();
    } catch (const std::exception &error) {
        LogPrint(6, "base\\message_loop", __LINE__, "task ended with an exception: %s",
                 error.what());
    } catch (...) {
        LogPrint(6, "base\\message_loop", __LINE__, "task ended with an unknown exception");
    }
}

void MessageLoop::RunFinalTasks()
{
    std::deque<PendingTask> finals;
    {
        std::lock_guard<std::mutex> lock(m_finalLock);
        finals.swap(m_finalTasks);
    }
    while (!finals.empty()) {
        PendingTask pending = std::move(finals.front());
        finals.pop_front();
        RunTask(std::move(pending));
    }
}

bool MessageLoop::DoWork()
{
    for (;;) {
        ReloadWorkQueue();
        if (m_quitSkippingPending) {
            RunFinalTasks();
            return false;
        }
        if (m_work.empty())
            return false;
        while (!m_work.empty()) {
            PendingTask pending = std::move(m_work.front());
            m_work.pop_front();
            if (pending.run_time == 0) {
                RunTask(std::move(pending));
                return true;
            }
            pending.sequence = m_nextSequence++;
            const std::int64_t run_time = pending.run_time;
            m_delayed.push(std::move(pending));
            if (m_delayed.top().sequence == m_nextSequence - 1)
                m_pump->ScheduleDelayedWork(run_time);
        }
    }
}

bool MessageLoop::DoDelayedWork(std::int64_t *next_run_time)
{
    if (m_delayed.empty()) {
        m_recentTime = 0;
        *next_run_time = 0;
        return false;
    }
    if (m_quitSkippingPending) {
        RunFinalTasks();
        return false;
    }
    const std::int64_t run_time = m_delayed.top().run_time;
    if (run_time > m_recentTime) {
        m_recentTime = TickClock::Now();
        if (run_time > m_recentTime) {
            *next_run_time = run_time;
            return false;
        }
    }
    PendingTask pending = m_delayed.top();
    m_delayed.pop();
    if (!m_delayed.empty())
        *next_run_time = m_delayed.top().run_time;
    RunTask(std::move(pending));
    return true;
}

bool MessageLoop::DoIdleWork()
{
    if (m_quitReceived)
        m_pump->Quit();
    return false;
}

bool MessageLoop::DeletePendingTasks()
{
    while (!m_work.empty()) {
        PendingTask pending = std::move(m_work.front());
        m_work.pop_front();
        if (pending.run_time != 0) {
            pending.sequence = m_nextSequence++;
            m_delayed.push(std::move(pending));
        }
        // an immediate task is released here, unrun
    }
    const bool hadDelayed = !m_delayed.empty();
    while (!m_delayed.empty()) {
        PendingTask pending = m_delayed.top();
        m_delayed.pop();
    }
    return hadDelayed;
}

} // namespace qbase
