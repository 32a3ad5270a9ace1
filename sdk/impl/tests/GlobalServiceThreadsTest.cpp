// The global service's roads of work: its two threads across Start and Stop, and tasks posted
// to a window's thread as message 1025.
#include "global_service.h"

#include "LogPipe.h"
#include "fake_game.h"
#include "posted_message.h"
#include "task.h"
#include "waitable_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace {

class CountingTask : public qbase::Task
{
public:
    CountingTask(std::atomic<int> &runs, std::atomic<int> &released, std::function<void()> body = {})
        : m_runs(runs)
        , m_released(released)
        , m_body(std::move(body))
    {}
    ~CountingTask() override { ++m_released; }
    void Run() override
    {
        ++m_runs;
        if (m_body)
            m_body();
    }

private:
    std::atomic<int> &m_runs;
    std::atomic<int> &m_released;
    std::function<void()> m_body;
};

bool Pump(const std::function<bool()> &done)
{
    return pumpUntil([](int ms) { tkit::PumpPostedMessages(ms); }, done);
}

bool Contains(const std::vector<std::string> &lines, const std::string &text)
{
    for (const std::string &line : lines) {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

TEST(GlobalServiceThreads, StartKeepsTheFirstOwnerAndStopLeavesTheDatabaseThread)
{
    GlobalService &service = GlobalService::GetInstance();
    LogPipe log(16);
    ASSERT_TRUE(service.Start());
    const std::uint32_t owner = std::uint32_t(::syscall(SYS_gettid));
    EXPECT_EQ(service.owner_thread_id(), owner);
    std::thread([&] { EXPECT_TRUE(service.Start()); }).join();
    EXPECT_EQ(service.owner_thread_id(), owner) << "a second start keeps the owner";

    service.Stop();
    EXPECT_EQ(service.owner_thread_id(), 0u);
    std::atomic<int> runs{0};
    std::atomic<int> released{0};
    log.lines();
    EXPECT_FALSE(service.PostWorkToThread(GlobalService::kNet, new CountingTask(runs, released)));
    const std::vector<std::string> refused = log.lines();
    EXPECT_EQ(refused.size(), 1u);
    EXPECT_TRUE(Contains(refused, "post_work_to_thread failed, net thread not running"));
    EXPECT_FALSE(service.PostWorkToThread(3, new CountingTask(runs, released)));
    EXPECT_TRUE(log.lines().empty()) << "kind 3 logs nothing";
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(released, 2);

    qbase::WaitableEvent ran(false, false);
    bool onDbThread = false;
    ASSERT_TRUE(service.PostWorkToThread(GlobalService::kDb, new CountingTask(runs, released, [&] {
        onDbThread = service.IsOnThread(GlobalService::kDb);
        ran.Signal();
    })));
    ran.Wait();
    EXPECT_TRUE(onDbThread);
}

TEST(GlobalServiceThreads, WindowTasksRunOnceOnTheWindowsThread)
{
    GlobalService &service = GlobalService::GetInstance();
    auto *window = new tkit::MessageWindow; // on this thread; deleted by its close
    const tkit::WindowHandle handle = window->handle();
    std::atomic<int> runs{0};
    std::atomic<int> released{0};
    std::thread::id ranOn;
    std::thread([&] {
        EXPECT_TRUE(service.PostWorkToThread(GlobalService::kWindow, new CountingTask(runs, released, [&] {
            ranOn = std::this_thread::get_id();
        }), handle));
    }).join();
    EXPECT_TRUE(Pump([&] { return released.load() == 1; }));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());

    // Queued behind the close, and after it: released unrun.
    ASSERT_TRUE(tkit::PostMessage(handle, tkit::kWmClose, 0, 0));
    EXPECT_TRUE(service.PostWorkToThread(GlobalService::kWindow, new CountingTask(runs, released), handle));
    EXPECT_TRUE(Pump([&] { return released.load() == 2; }));
    EXPECT_FALSE(service.PostWorkToThread(GlobalService::kWindow, new CountingTask(runs, released), handle));
    EXPECT_EQ(released, 3);
    EXPECT_EQ(runs, 1);
}
