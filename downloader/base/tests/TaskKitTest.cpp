#include "base/task/BoundedQueue.h"
#include "base/task/Context.h"
#include "base/task/Go.h"
#include "base/task/Process.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

using namespace fetchrelay;
using namespace std::chrono_literals;

namespace {

TEST(ContextTest, CancelReachesChildrenOnceAndTellsWhy)
{
    auto [parent, cancelParent] = WithCancel(Context::background());
    auto [child, cancelChild] = WithCancel(parent);
    auto [grandChild, unused] = WithCancel(child);
    int callbacks = 0;
    CancelRegistration registration = grandChild->onCancel([&] { ++callbacks; });

    EXPECT_FALSE(grandChild->done());
    EXPECT_FALSE(grandChild->err());
    cancelParent();
    cancelParent();
    cancelChild();

    EXPECT_TRUE(child->done());
    EXPECT_TRUE(grandChild->done());
    EXPECT_EQ(grandChild->err().text(), "context canceled");
    EXPECT_TRUE(grandChild->err().is(kCanceled));
    EXPECT_EQ(callbacks, 1);

    int late = 0;
    CancelRegistration afterwards = grandChild->onCancel([&] { ++late; });
    EXPECT_EQ(late, 1) << "a callback on a cancelled context runs at once";
    EXPECT_FALSE(Context::background()->done());
}

TEST(ContextTest, ACancelledChildLeavesItsParentRunning)
{
    auto [parent, cancelParent] = WithCancel(Context::background());
    auto [child, cancelChild] = WithCancel(parent);
    cancelChild();
    EXPECT_TRUE(child->done());
    EXPECT_FALSE(parent->done());
}

TEST(ContextTest, RemovedCallbackNeverRuns)
{
    auto [ctx, cancel] = WithCancel(Context::background());
    bool ran = false;
    {
        CancelRegistration registration = ctx->onCancel([&] { ran = true; });
    }
    cancel();
    EXPECT_FALSE(ran);
}

TEST(BoundedQueueTest, BufferedQueueBlocksWhenFullAndDropsOnTryPush)
{
    BoundedQueue<int> queue(1);
    EXPECT_TRUE(queue.tryPush(1));
    EXPECT_FALSE(queue.tryPush(2)) << "a put without blocking is dropped when full";

    auto [ctx, cancel] = WithCancel(Context::background());
    auto blocked = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, 3); });
    EXPECT_EQ(queue.pop(Context::background()), 1);
    EXPECT_TRUE(blocked.get());
    EXPECT_EQ(queue.pop(Context::background()), 3);

    EXPECT_TRUE(queue.tryPush(4));
    auto abandoned = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, 5); });
    cancel();
    EXPECT_FALSE(abandoned.get()) << "a cancelled push gives up and leaves nothing behind";
    EXPECT_EQ(queue.pop(Context::background()), 4);
    EXPECT_FALSE(queue.tryPush(6) && queue.tryPush(7));
}

TEST(BoundedQueueTest, HandOverReturnsOnlyOnceATakerHasTheValue)
{
    BoundedQueue<std::string> queue(0);
    EXPECT_FALSE(queue.tryPush("nobody waits")) << "no taker, nothing handed over";

    auto [ctx, cancel] = WithCancel(Context::background());
    auto untaken = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, "lost"); });
    cancel();
    EXPECT_FALSE(untaken.get()) << "without a taker the push does not complete";

    auto taker = std::async(std::launch::async, [&] { return queue.pop(Context::background()); });
    EXPECT_TRUE(queue.push(Context::background(), "failure"));
    EXPECT_EQ(taker.get(), "failure");
}

TEST(BoundedQueueTest, CloseDrainsThenEnds)
{
    BoundedQueue<int> queue(3);
    queue.tryPush(1);
    queue.tryPush(2);
    queue.close();
    EXPECT_FALSE(queue.tryPush(3));
    EXPECT_FALSE(queue.push(Context::background(), 3));
    EXPECT_EQ(queue.pop(Context::background()), 1);
    EXPECT_EQ(queue.pop(Context::background()), 2);
    EXPECT_EQ(queue.pop(Context::background()), std::nullopt);
}

TEST(BoundedQueueTest, PopWakesOnCancelAndOnTimeout)
{
    BoundedQueue<int> queue(1);
    auto [ctx, cancel] = WithCancel(Context::background());
    auto waiting = std::async(std::launch::async, [&, c = ctx] { return queue.pop(c); });
    cancel();
    EXPECT_EQ(waiting.get(), std::nullopt);

    FakeClock clock;
    auto timed = std::async(std::launch::async,
                            [&] { return queue.popFor(Context::background(), clock, 2s); });
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(1s);
    EXPECT_EQ(clock.pendingTimers(), 1u) << "still waiting after half the time";
    clock.advance(1s);
    EXPECT_EQ(timed.get(), std::nullopt);
}

TEST(ClockTest, SleepEndsAtTheDeadlineOrAtOnceOnCancel)
{
    FakeClock clock;
    const TimePoint start = clock.now();
    auto sleeper
        = std::async(std::launch::async, [&] { return clock.sleepFor(Context::background(), 5s); });
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(5s);
    EXPECT_TRUE(sleeper.get());
    EXPECT_EQ(clock.now() - start, 5s);
    EXPECT_EQ(clock.pendingTimers(), 0u);

    auto [ctx, cancel] = WithCancel(Context::background());
    auto cancelled = std::async(std::launch::async, [&, c = ctx] { return clock.sleepFor(c, 1h); });
    ASSERT_TRUE(clock.waitForTimers(1));
    cancel();
    EXPECT_FALSE(cancelled.get());
    EXPECT_EQ(clock.pendingTimers(), 0u) << "the cancelled sleep stops its timer";
}

TEST(ClockTest, RealClockTimeoutCancelsWithDeadlineError)
{
    auto [ctx, cancel] = Clock::real().withTimeout(Context::background(), 1ms);
    ctx->wait();
    EXPECT_EQ(ctx->err().text(), "context deadline exceeded");
    cancel();
    EXPECT_TRUE(ctx->err().is(kDeadlineExceeded));
}

TEST(GoTest, WaitGroupCountsTasksAndProcessExitEndsATaskQuietly)
{
    std::promise<int> exitCode;
    Process::setExitHook([&](int code) { exitCode.set_value(code); });
    WaitGroup group;
    std::atomic<int> finished{0};
    for (int i = 0; i < 4; ++i)
        go(
            "worker", [&] { ++finished; }, &group);
    go(
        "exiting", [] { Process::exit(3); }, &group);
    group.wait();
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(exitCode.get_future().get(), 3);
    Process::setExitHook({});
}

} // namespace
