#include "form_threads.h"

#include "form_source.h"
#include "qlog.h"
#include "tolv_imp.h"
#include "web_verify_handoff.h"

#include <atomic>

struct FormThreads::PollState
{
    std::atomic<std::uint64_t> current{0};
};

namespace {

// What the calling thread is: a poll thread of some form, of one generation.
struct PollMark
{
    std::shared_ptr<FormThreads::PollState> state;
    std::uint64_t generation = 0;
};
thread_local const PollMark *t_mark = nullptr;

bool IsCurrent(const PollMark &mark)
{
    return mark.state->current.load() == mark.generation;
}

// Runs a task of the poll thread with the thread marked as that poll thread's generation.
class PollTask : public qbase::Task
{
public:
    PollTask(qbase::Task *inner, PollMark mark)
        : m_inner(inner)
        , m_mark(std::move(mark))
    {
        m_inner->AddRef();
    }
    ~PollTask() override { m_inner->Release(); }

    void Run() override
    {
        if (!IsCurrent(m_mark))
            return;
        t_mark = &m_mark;
        m_inner->Run();
        t_mark = nullptr;
    }

private:
    qbase::Task *m_inner;
    PollMark m_mark;
};

// A result of a poll task: it runs only while that poll thread is still the form's.
class GuardedTask : public qbase::Task
{
public:
    GuardedTask(qbase::Task *inner, PollMark mark)
        : m_inner(inner)
        , m_mark(std::move(mark))
    {
        m_inner->AddRef();
    }
    ~GuardedTask() override { m_inner->Release(); }

    void Run() override
    {
        if (IsCurrent(m_mark))
            m_inner->Run();
    }

private:
    qbase::Task *m_inner;
    PollMark m_mark;
};

void ReleaseUnrun(qbase::Task *task)
{
    task->AddRef();
    task->Release();
}

} // namespace

FormThreads::FormThreads()
    : m_pollState(std::make_shared<PollState>())
{
    if (!m_net.StartWithLoop(qbase::MessageLoop::kIO))
        qbase::LogPrintHooked(6, form_log::kBaseForm, __LINE__, "net thread start failed");
    StartPollThread();
    if (!m_poll->IsRunning())
        qbase::LogPrintHooked(6, form_log::kBaseForm, __LINE__, "net poll thread start failed");
}

FormThreads::~FormThreads()
{
    Stop();
}

bool FormThreads::PostToNet(qbase::Task *task)
{
    if (m_net.IsRunning() && m_net.PostTask(task))
        return true;
    qbase::LogPrintHooked(6, form_log::kBaseForm, __LINE__,
                          "PostWorkToThread failed, net thread not running");
    return false;
}

bool FormThreads::PostDelayedToNet(qbase::Task *task, std::int64_t delay_ms)
{
    if (m_net.IsRunning() && m_net.PostDelayedTask(task, delay_ms))
        return true;
    qbase::LogPrintHooked(6, form_log::kBaseForm, __LINE__,
                          "PostDelayWorkToNetThread failed, net thread not running");
    return false;
}

bool FormThreads::PostToPoll(qbase::Task *task, std::int64_t delay_ms)
{
    if (m_poll && m_poll->IsRunning()
        && m_poll->PostDelayedTask(new PollTask(task, PollMark{m_pollState, m_pollState->current}),
                                   delay_ms)) {
        return true;
    }
    if (!m_poll || !m_poll->IsRunning())
        ReleaseUnrun(task);
    qbase::LogPrintHooked(6, form_log::kBaseForm, __LINE__,
                          "PostWorkToThread failed, net poll thread not running");
    return false;
}

bool FormThreads::CallerMayDeliver()
{
    return !t_mark || IsCurrent(*t_mark);
}

qbase::Task *FormThreads::GuardForCaller(qbase::Task *task)
{
    return t_mark ? new GuardedTask(task, *t_mark) : task;
}

void FormThreads::RestartPollThread()
{
    if (!m_poll)
        return;
    DiscardPollThread();
    StartPollThread();
}

// A net-thread request that waits for a web verification is woken first: the verification
// window needs the UI thread that joins here.
void FormThreads::Stop()
{
    // The net thread's waits for the UI thread end first: this thread joins it.
    const std::uint32_t net = m_net.thread_id();
    WebVerifyHandoff &handoff = WebVerifyHandoff::Instance();
    CTolvImp &core = CTolvImp::GetInstance();
    handoff.EndWaitsOf(net);
    core.EndStorageWaitsOf(net);
    m_net.Stop();
    handoff.AllowWaitsOf(net);
    core.AllowStorageWaitsOf(net);
    if (m_poll)
        DiscardPollThread();
}

void FormThreads::StartPollThread()
{
    m_poll = std::make_unique<qbase::FrameworkThread>("TOLV_FORM_NET_POLL_THREAD");
    m_poll->StartWithLoop(qbase::MessageLoop::kIO);
}

void FormThreads::DiscardPollThread()
{
    ++m_pollState->current;
    m_poll->Terminate();
    m_poll.reset();
}
