#include "framework_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <system_error>

namespace qbase {

Thread::~Thread()
{
    Join();
}

bool Thread::Create()
{
    try {
        m_thread = std::thread([this] { ThreadMain(); });
    } catch (const std::system_error &) {
        m_threadId = 0;
        return false;
    }
    return true;
}

void Thread::Join()
{
    if (m_thread.joinable())
        m_thread.join();
    m_threadId = 0;
}

void Thread::Detach()
{
    if (m_thread.joinable())
        m_thread.detach();
    m_threadId = 0;
}

void ThreadQuitTask::Run()
{
    if (MessageLoop *loop = MessageLoop::current())
        loop->Quit();
}

FrameworkThread::FrameworkThread(std::string name)
    : m_name(std::move(name))
{}

FrameworkThread::~FrameworkThread()
{
    Stop();
}

bool FrameworkThread::Start()
{
    return StartWithLoop(MessageLoop::kDefault);
}

bool FrameworkThread::StartWithLoop(std::uint32_t kind)
{
    if (m_running || Joinable())
        return false;
    m_kind = kind;
    m_abandonment = std::make_shared<Abandonment>();
    if (!Create()) {
        m_abandonment.reset();
        return false;
    }
    m_started.Wait();
    m_running = true;
    return true;
}

std::uint32_t CurrentThreadId()
{
    return std::uint32_t(::syscall(SYS_gettid));
}

void FrameworkThread::ThreadMain()
{
    // The object lives on until the started event is signalled (the starter waits for it) and,
    // after that, for as long as the thread was not given up.
    const std::shared_ptr<Abandonment> abandonment = m_abandonment;
    m_threadId = CurrentThreadId();
    MessageLoop *loop = m_kind == MessageLoop::kIO   ? new IOMessageLoop
                        : m_kind == MessageLoop::kUI ? new UIMessageLoop
                                                     : new MessageLoop;
    {
        std::lock_guard<std::mutex> lock(m_loopLock);
        m_loop = loop;
    }
    Init();
    m_started.Signal();

    loop->Run();

    {
        std::lock_guard<std::mutex> lock(abandonment->mutex);
        if (!abandonment->abandoned) {
            Cleanup();
            std::lock_guard<std::mutex> loopLock(m_loopLock);
            m_loop = nullptr;
        }
    }
    delete loop; // queued tasks are released unrun
    std::lock_guard<std::mutex> lock(abandonment->mutex);
    if (!abandonment->abandoned)
        m_threadId = 0;
}

void FrameworkThread::PostQuit()
{
    if (m_quitPosted)
        return;
    if (WithLoop(new ThreadQuitTask,
                 [](MessageLoop *loop, Task *task) { return loop->PostTask(task); }))
        m_quitPosted = true;
}

void FrameworkThread::Stop()
{
    if (!m_running)
        return;
    PostQuit();
    Join();
    m_abandonment.reset();
    m_running = false;
    m_quitPosted = false;
}

void FrameworkThread::StopSkippingPending()
{
    if (!m_running || m_quitPosted)
        return;
    m_quitPosted = true;
    WithLoop(new ThreadQuitTask, [](MessageLoop *loop, Task *task) {
        loop->QuitSkippingPending(task);
        return true;
    });
    Join();
    m_abandonment.reset();
    m_running = false;
    m_quitPosted = false;
}

void FrameworkThread::Terminate()
{
    if (!Joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_abandonment->mutex);
        m_abandonment->abandoned = true;
        std::lock_guard<std::mutex> loopLock(m_loopLock);
        if (m_loop)
            m_loop->Abandon();
        m_loop = nullptr;
    }
    Detach();
    m_abandonment.reset();
    m_running = false;
    m_quitPosted = false;
}

template<typename Post>
bool FrameworkThread::WithLoop(Task *task, Post post)
{
    {
        std::lock_guard<std::mutex> lock(m_loopLock);
        if (m_loop)
            return post(m_loop, task);
    }
    RefPtr<Task> refused(task); // released here, outside the lock
    return false;
}

bool FrameworkThread::PostTask(Task *task)
{
    return WithLoop(task, [](MessageLoop *loop, Task *t) { return loop->PostTask(t); });
}

bool FrameworkThread::PostDelayedTask(Task *task, std::int64_t delay_ms)
{
    return WithLoop(task, [delay_ms](MessageLoop *loop, Task *t) {
        return loop->PostDelayedTask(t, delay_ms);
    });
}

MessageLoop *FrameworkThread::message_loop() const
{
    std::lock_guard<std::mutex> lock(m_loopLock);
    return m_loop;
}

} // namespace qbase
