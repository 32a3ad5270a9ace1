// The library's worker threads and its machine key.
#include "global_service.h"
#include "machine_id.h"

#include "qlog.h"
#include "waitable_event.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::mutex g_linesLock;
std::vector<std::string> g_lines;

void RecordLine(const char *line)
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    g_lines.emplace_back(line);
}

std::vector<std::string> Lines()
{
    std::lock_guard<std::mutex> lock(g_linesLock);
    return g_lines;
}

class CountingTask : public qbase::Task
{
public:
    CountingTask(std::atomic<int> &released, std::function<void()> body = {})
        : m_released(released)
        , m_body(std::move(body))
    {}
    ~CountingTask() override { ++m_released; }
    void Run() override
    {
        if (m_body)
            m_body();
    }

private:
    std::atomic<int> &m_released;
    std::function<void()> m_body;
};

class GlobalServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qbase::LogSetHook(&RecordLine);
        qbase::LogSetLevel(16);
    }
};

} // namespace

TEST_F(GlobalServiceTest, RefusedPostsAreReleasedAndLoggedForTheThreadsOnly)
{
    GlobalService &service = GlobalService::GetInstance();
    std::atomic<int> released{0};
    EXPECT_FALSE(service.PostWorkToThread(GlobalService::kNet, new CountingTask(released)));
    EXPECT_FALSE(service.PostWorkToThread(GlobalService::kDb, new CountingTask(released)));
    EXPECT_FALSE(service.PostWorkToThread(3, new CountingTask(released)));
    EXPECT_EQ(released, 3);
    const std::vector<std::string> expected = {
        "post_work_to_thread failed, net thread not running\r\n",
        "post_work_to_thread failed, db thread not running\r\n",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(GlobalServiceTest, DatabaseThreadRunsAfterStopAndNetThreadStartsAgain)
{
    GlobalService &service = GlobalService::GetInstance();
    service.Start();
    std::atomic<int> released{0};
    qbase::WaitableEvent ran(false, false);
    bool onDbThread = false;
    service.Stop();
    EXPECT_FALSE(service.PostWorkToThread(GlobalService::kNet, new CountingTask(released)));
    ASSERT_TRUE(service.PostWorkToThread(GlobalService::kDb, new CountingTask(released, [&] {
        onDbThread = service.IsOnThread(GlobalService::kDb);
        ran.Signal();
    })));
    ran.Wait();
    EXPECT_TRUE(onDbThread);

    service.Start();
    qbase::WaitableEvent netRan(false, false);
    ASSERT_TRUE(service.PostWorkToThread(GlobalService::kNet,
                                         new CountingTask(released, [&] { netRan.Signal(); })));
    netRan.Wait();
    service.Stop();
}

namespace {
std::vector<int> g_levels;
bool ReadLevel(std::string &id, int level)
{
    g_levels.push_back(level);
    id = "key-at-level-" + std::to_string(level);
    return true;
}
} // namespace

TEST(MachineId, ReadOnceAtLevelZeroUntilTheAlternateFormIsAskedFor)
{
    EXPECT_EQ(GetMachineIdDigest(), "") << "without a reader";
    SetMachineGuidReader(&ReadLevel);
    EXPECT_EQ(GetMachineIdDigest(), "key-at-level-0");
    EXPECT_EQ(GetMachineIdDigest(), "key-at-level-0");
    EXPECT_TRUE(RefreshMachineId());
    EXPECT_EQ(GetMachineIdDigest(), "key-at-level-1");
    EXPECT_EQ(g_levels, (std::vector<int>{0, 1}));
    SetMachineGuidReader(nullptr);
}
