#include "Go.h"

#include "Process.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <fmt/format.h>

#include <pthread.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace fetchrelay {
namespace {

// How long a thread whose task ended waits for the next task before it ends.
constexpr auto kIdleKeep = std::chrono::seconds(5);
// The most threads that wait for a next task at once; a thread whose task ended while as many
// wait ends at once, so that a burst of short tasks leaves no crowd of idle threads behind.
constexpr std::size_t kMaxIdle = 4;
// The name of a thread whose task ended, while it waits for the next or ends.
constexpr const char *kIdleName = "idle";

// The threads that run tasks. A run starts many short tasks (a file build, a fetch); a thread
// whose task ended takes the next one that is started within a few seconds, so that they do not
// each create a thread, fault in its stack and give it back. A task never waits for a thread:
// when none is idle, a new one starts.
class TaskThreads
{
public:
    // Never destroyed: idle threads may still wait when the process exits.
    static TaskThreads &instance()
    {
        static TaskThreads *const threads = new TaskThreads;
        return *threads;
    }

    // Throws std::system_error when a new thread is needed and cannot start.
    void run(std::function<void()> task)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_idle > m_queued.size()) {
                m_queued.push_back(std::move(task));
                m_wake.notify_one();
                return;
            }
        }
        std::thread([this, task = std::move(task)]() mutable { serve(std::move(task)); })
            .detach();
    }

private:
    void serve(std::function<void()> task)
    {
        for (;;) {
            task();
            task = nullptr;
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_idle >= kMaxIdle)
                return;
            ++m_idle;
            const bool taken
                = m_wake.wait_for(lock, kIdleKeep, [this] { return !m_queued.empty(); });
            --m_idle;
            if (!taken)
                return;
            task = std::move(m_queued.front());
            m_queued.pop_front();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::size_t m_idle = 0;
    // Tasks handed to idle threads that have not taken them yet; never more than m_idle.
    std::deque<std::function<void()>> m_queued;
};

void start(const std::string &name, std::function<void()> guarded, WaitGroup *group)
{
    if (group)
        group->add();
    try {
        TaskThreads::instance().run([name, guarded = std::move(guarded), group] {
            ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
            try {
                guarded();
            } catch (const ProcessExit &) {
                // the process "ended" under a test hook: the task just stops
            }
            // Named before the group hears of the end: whoever the end wakes may start the next
            // task on a new thread while this one is still on its way to wait or to end.
            ::pthread_setname_np(::pthread_self(), kIdleName);
            if (group)
                group->done();
        });
    } catch (const std::system_error &e) {
        // Out of threads or memory for a stack: the caller's task ends with a coded failure,
        // and nothing waits for the task that never ran.
        if (group)
            group->done();
        throw base::Exception(fmt::format("start task {} failed: {}", name, e.what()), 101);
    }
}

} // namespace

void go(const std::string &name, std::function<void()> body, WaitGroup *group)
{
    start(
        name, [body = std::move(body)] { base::ErrorHandle(body); }, group);
}

void goRecover(const std::string &name, const std::string &label, std::function<void()> body,
               WaitGroup *group)
{
    start(
        name,
        [label, body = std::move(body)] {
            try {
                body();
            } catch (const ProcessExit &) {
                throw;
            } catch (...) {
                FR_LOG.error(label, base::currentFailureText());
            }
        },
        group);
}

} // namespace fetchrelay
