#include "Runner.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

class RunnerTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        QThreadPool::globalInstance()->waitForDone();
        appQuitting = false;
    }
};

TEST_F(RunnerTest, MainThreadTaskRunsAtOnceOnTheGuiThread)
{
    bool ran = false;
    Runner::runInMainThread([&ran] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST_F(RunnerTest, MainThreadTasksFromThePoolRunLaterOnTheGuiThreadInPostingOrder)
{
    std::vector<int> order;
    std::vector<QThread *> threads;
    Runner::runInThreadPool([&] {
        for (int i = 0; i < 5; ++i) {
            Runner::runInMainThread([&, i] {
                order.push_back(i);
                threads.push_back(QThread::currentThread());
            });
        }
    });
    // The GUI thread is blocked here, so nothing queued can have run yet.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(order.empty());

    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    for (QThread *thread : threads)
        EXPECT_EQ(thread, QCoreApplication::instance()->thread());
}

TEST_F(RunnerTest, PoolRunsTasksAndReleasesTheirCapturesAfterwards)
{
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = captured;
    std::atomic<int> seen{0};
    Runner::runInThreadPool([captured = std::move(captured), &seen] { seen = *captured; });
    Runner::runInThreadPool({}); // an empty task is a no-op
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(watch.expired());
}

TEST_F(RunnerTest, SixteenWaitingTasksRunSideBySideWhateverTheProcessorCount)
{
    // Each task waits until all have started, as requests wait on a slow server: a pool of
    // fewer threads holds the rest behind the first ones.
    constexpr int kTasks = 16;
    std::mutex mutex;
    std::condition_variable allStarted;
    int started = 0;
    std::atomic<int> metTheOthers{0};
    for (int i = 0; i < kTasks; ++i) {
        Runner::runInThreadPool([&] {
            std::unique_lock<std::mutex> lock(mutex);
            ++started;
            allStarted.notify_all();
            // A bound only so that a failure ends; the passing run never reaches it.
            if (allStarted.wait_for(lock, std::chrono::seconds(30),
                                    [&] { return started == kTasks; }))
                ++metTheOthers;
        });
    }
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(metTheOthers, kTasks);
}

TEST_F(RunnerTest, QuittingDropsPoolTasksAndReleasesTheirCapturesAtOnce)
{
    appQuitting = true;
    auto captured = std::make_shared<int>(7);
    const std::weak_ptr<int> watch = captured;
    std::atomic<bool> ran{false};
    Runner::runInThreadPool([captured = std::move(captured), &ran] { ran = true; });
    EXPECT_TRUE(watch.expired());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(ran);

    bool delivered = false;
    Runner::runInMainThread([&delivered] { delivered = true; });
    EXPECT_TRUE(delivered);
}

} // namespace
