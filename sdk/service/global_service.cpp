#include "global_service.h"

#include "posted_message.h"
#include "qlog.h"
#include "waitable_event.h"


namespace {
constexpr const char kGlobalServiceSource[] = "service\\global_service";
} // namespace

GlobalService &GlobalService::GetInstance()
{
    static GlobalService instance;
    return instance;
}

GlobalService::GlobalService()
{
    // The logger is made first, so it is destroyed after the threads whose tasks log.
    qbase::LogSetFlags(0);
}

GlobalService::~GlobalService()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_net.Stop();
    m_db.Stop();
}

bool GlobalService::Start()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_starter != 0)
        return true;
    m_starter = qbase::CurrentThreadId();
    m_net.StartWithLoop(qbase::MessageLoop::kIO);
    if (!m_db.IsRunning())
        m_db.StartWithLoop(qbase::MessageLoop::kIO);
    return true;
}

void GlobalService::Stop()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_net.Stop();
    m_starter = 0;
}

qbase::FrameworkThread *GlobalService::ThreadOf(int kind)
{
    switch (kind) {
    case kNet:
        return &m_net;
    case kDb:
        return &m_db;
    default:
        return nullptr;
    }
}

bool GlobalService::PostWorkToThread(int kind, qbase::Task *task, std::uint64_t window)
{
    if (kind == kWindow)
        return tkit::PostTaskMessage(window, task);
    qbase::FrameworkThread *thread = ThreadOf(kind);
    if (!thread) {
        qbase::RefPtr<qbase::Task> release(task); // nobody took it: released here
        return false;
    }
    if (thread->PostTask(task))
        return true;
    qbase::LogPrintHooked(6, kGlobalServiceSource, __LINE__, "post_work_to_thread failed, %s thread not running",
                    kind == kDb ? "db" : "net");
    return false;
}

bool GlobalService::RunAndWait(int kind, const std::function<bool()> &operation)
{
    if (IsOnThread(kind))
        return operation();
    qbase::WaitableEvent done(false, false);
    bool result = false;
    // The caller waits until the task has run, so the task may refer to its locals.
    if (!PostWorkToThread(kind, qbase::NewRunnableFunction([&operation, &result, &done] {
            result = operation();
            done.Signal();
        })))
        return false;
    done.Wait();
    return result;
}

bool GlobalService::IsOnThread(int kind) const
{
    const std::uint32_t id = ThreadId(kind);
    return id && id == qbase::CurrentThreadId();
}

std::uint32_t GlobalService::ThreadId(int kind) const
{
    const qbase::FrameworkThread *thread = kind == kNet ? &m_net : kind == kDb ? &m_db : nullptr;
    return thread ? thread->thread_id() : 0;
}
