/*
 * Exercises the task library: contexts, queues, clocks, tickers, tasks, serial passes and shared
 * listeners. Calls that block run in std::async or a thread while the test thread cancels, pushes
 * or advances a FakeClock. Before moving fake time for a blocked call, a test uses waitForTimers()
 * to be sure that the wait has begun, since time advanced too early would be lost to it. The last
 * case limits its address space and therefore runs in a child process.
 */
#include "base/ErrorCollector.h"
#include "base/task/BoundedQueue.h"
#include "base/task/Context.h"
#include "base/task/Go.h"
#include "base/task/Process.h"
#include "base/task/SerialPasses.h"
#include "base/task/SharedListeners.h"
#include "base/task/Ticker.h"
#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>

using namespace fetchrelay;
using namespace std::chrono_literals;

namespace {

TEST(ContextTest, CancelReachesChildrenOnceAndTellsWhy)
{
    auto [parent, cancelParent] = WithCancel(Context::background());
    auto [child, cancelChild] = WithCancel(parent);
    auto [grandChild, unused] = WithCancel(child);
    int callbacks = 0;
    // The registration has to stay in scope: destroying it removes the callback.
    CancelRegistration registration = grandChild->onCancel([&] { ++callbacks; });

    EXPECT_FALSE(grandChild->done());
    EXPECT_FALSE(grandChild->err());
    cancelParent();
    // Neither a second cancel nor the cancel of a child already ended from above may run the
    // callback again.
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
        // The registration dies at the end of this block, before cancel(), and takes the callback
        // with it.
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
    // A C++17 lambda cannot capture a structured binding by name, so the context is copied into c;
    // the same form is used below.
    auto blocked = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, 3); });
    // Frees the only slot, which lets the push of 3 complete whether or not it was already
    // waiting.
    EXPECT_EQ(queue.pop(Context::background()), 1);
    EXPECT_TRUE(blocked.get());
    EXPECT_EQ(queue.pop(Context::background()), 3);

    EXPECT_TRUE(queue.tryPush(4));
    auto abandoned = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, 5); });
    cancel();
    EXPECT_FALSE(abandoned.get()) << "a cancelled push gives up and leaves nothing behind";
    // Only 4 comes out: the abandoned 5 never entered the queue.
    EXPECT_EQ(queue.pop(Context::background()), 4);
    // The queue is empty with one slot, so 6 fits and 7 is dropped.
    EXPECT_FALSE(queue.tryPush(6) && queue.tryPush(7));
}

TEST(BoundedQueueTest, HandOverReturnsOnlyOnceATakerHasTheValue)
{
    // Capacity 0 means that nothing is stored: a value passes directly from a push to a waiting
    // pop.
    BoundedQueue<std::string> queue(0);
    EXPECT_FALSE(queue.tryPush("nobody waits")) << "no taker, nothing handed over";

    auto [ctx, cancel] = WithCancel(Context::background());
    auto untaken = std::async(std::launch::async, [&, c = ctx] { return queue.push(c, "lost"); });
    // It does not matter whether the push is already waiting when this runs; in both orders it
    // must answer false.
    cancel();
    EXPECT_FALSE(untaken.get()) << "without a taker the push does not complete";

    auto taker = std::async(std::launch::async, [&] { return queue.pop(Context::background()); });
    EXPECT_TRUE(queue.push(Context::background(), "failure"));
    EXPECT_EQ(taker.get(), "failure");
}

TEST(BoundedQueueTest, CloseDrainsThenEnds)
{
    // Room for three but only two values inside, so the refusals below come from the closing and
    // not from a full queue.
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
    // May come before or after the pop starts to wait; both orders must end it without a value.
    cancel();
    EXPECT_EQ(waiting.get(), std::nullopt);

    FakeClock clock;
    auto timed = std::async(std::launch::async,
                            [&] { return queue.popFor(Context::background(), clock, 2s); });
    // Without this, time could advance before popFor sets its timer, and its 2 s would then start
    // too late to be reached.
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
    // A timer that has fired must leave the queue, or later counts in this test would be off by
    // one.
    EXPECT_EQ(clock.pendingTimers(), 0u);

    auto [ctx, cancel] = WithCancel(Context::background());
    // An hour that the fake clock never advances through, so only the cancel can end this sleep.
    auto cancelled = std::async(std::launch::async, [&, c = ctx] { return clock.sleepFor(c, 1h); });
    ASSERT_TRUE(clock.waitForTimers(1));
    cancel();
    EXPECT_FALSE(cancelled.get());
    EXPECT_EQ(clock.pendingTimers(), 0u) << "the cancelled sleep stops its timer";
}

TEST(TickerTest, TicksEveryPeriodUntilStoppedOrGone)
{
    FakeClock clock;
    // A plain int read right after advance(): the test relies on due ticks having finished when
    // that call returns.
    int ticks = 0;
    {
        Ticker ticker(clock, 3s, [&] { ++ticks; });
        clock.advance(2s);
        EXPECT_EQ(ticks, 0);
        for (int i = 1; i <= 3; ++i) {
            // 2 s of the first period are already gone, so 1 s completes it; the ticks come at 3,
            // 6 and 9 s.
            clock.advance(i == 1 ? 1s : 3s);
            EXPECT_EQ(ticks, i);
        }
        EXPECT_TRUE(ticker.stop());
        EXPECT_FALSE(ticker.stop()) << "only the first stop ends the ticking";
        // Time enough for three more ticks if the ticker were still running.
        clock.advance(9s);
        EXPECT_EQ(ticks, 3);
        EXPECT_EQ(clock.pendingTimers(), 0u);
    }
    {
        Ticker dropped(clock, 1s, [&] { ++ticks; });
        // Shows that a timer was pending, without which the zero after the block would prove
        // nothing.
        EXPECT_EQ(clock.pendingTimers(), 1u);
    }
    EXPECT_EQ(clock.pendingTimers(), 0u) << "a ticker that goes stops its timer";
}

TEST(TickerTest, StopWaitsForTheTickThatIsRunning)
{
    FakeClock clock;
    std::promise<void> entered;
    std::promise<void> release;
    std::atomic<bool> tickEnded{false};
    Ticker ticker(clock, 1s, [&] {
        // A promise can be set only once, so the clock is advanced by exactly one period in this
        // test.
        entered.set_value();
        // Holds the tick open, and with it the ticker's mutex, until the test thread lets go.
        release.get_future().wait();
        // Set as the last step, so reading true after stop() shows that the tick had run to its
        // end.
        tickEnded = true;
    });
    // The held tick keeps advance() from returning, so it needs a thread of its own; on the test
    // thread nobody could release the tick.
    std::thread advancing([&] { clock.advance(1s); });
    entered.get_future().wait();
    std::promise<void> stopping;
    auto stopped = std::async(std::launch::async, [&] {
        // Announces that stop() comes next, so that the tick is not released long before stop() is
        // called.
        stopping.set_value();
        ticker.stop();
        return tickEnded.load();
    });
    stopping.get_future().wait();
    release.set_value();
    EXPECT_TRUE(stopped.get()) << "stop returned while the tick still ran";
    advancing.join();
}

TEST(ClockTest, RealClockTimeoutCancelsWithDeadlineError)
{
    auto [ctx, cancel] = Clock::real().withTimeout(Context::background(), 1ms);
    // Blocks until the real 1 ms timer cancels the context, so the test needs no sleep of its own.
    ctx->wait();
    EXPECT_EQ(ctx->err().text(), "context deadline exceeded");
    // A cancel after the deadline must not replace the reason already recorded, as the next check
    // shows.
    cancel();
    EXPECT_TRUE(ctx->err().is(kDeadlineExceeded));
}

TEST(GoTest, WaitGroupCountsTasksAndProcessExitEndsATaskQuietly)
{
    std::promise<int> exitCode;
    // The hook receives the exit code in place of the process ending, which keeps the test program
    // alive.
    Process::setExitHook([&](int code) { exitCode.set_value(code); });
    WaitGroup group;
    std::atomic<int> finished{0};
    for (int i = 0; i < 4; ++i)
        go(
            "worker", [&] { ++finished; }, &group);
    go(
        "exiting", [] { Process::exit(3); }, &group);
    // Waits for five tasks, the exiting one included, so it returns only if Process::exit still
    // lets its task be counted as done.
    group.wait();
    EXPECT_EQ(finished, 4);
    EXPECT_EQ(exitCode.get_future().get(), 3);
    // The hook refers to the local exitCode and must be gone before that is destroyed.
    Process::setExitHook({});
}

// A request made while a pass runs (from inside it, or from another thread) makes that pass run
// once more instead of running beside it; a pass that fails does not block the next request.
TEST(SerialPassesTest, ARequestDuringAPassRunsItOnceMoreAndAFailureFreesTheNext)
{
    SerialPasses passes;
    int runs = 0;
    int depth = 0;
    int deepest = 0;
    std::function<void()> pass = [&] {
        ++runs;
        // A pass started inside another would raise depth to 2; passes that run one after the
        // other keep it at 1.
        deepest = std::max(deepest, ++depth);
        // Runs 1 and 2 each ask for another and run 3 does not, which gives three runs for one
        // outside request.
        if (runs < 3)
            passes.request(pass); // returns at once: this pass runs again afterwards
        --depth;
    };
    passes.request(pass);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(deepest, 1);

    // The failure reaches the caller who made the request, and the request after it must still
    // run.
    EXPECT_THROW(passes.request([] { throw std::runtime_error("failed pass"); }),
                 std::runtime_error);
    bool ran = false;
    passes.request([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// Listeners of one queue take its values in turn, on the thread that queued them (none of their
// own); a value queued while nobody listens waits for the next listener; a closed queue lets its
// listeners go.
TEST(SharedListenersTest, ValuesGoToTheListenersInTurnOnTheQueuingThread)
{
    auto queue = std::make_shared<BoundedQueue<bool>>(10);
    std::vector<std::string> takers;
    std::vector<std::thread::id> threads;
    bool bAnswers = true;
    // The answer is passed by pointer so that it can change while the listener is registered; null
    // stands for a constant true.
    const auto listener = [&](const std::string &name, const bool *answer) {
        return [&, name, answer] {
            takers.push_back(name);
            threads.push_back(std::this_thread::get_id());
            return answer ? *answer : true;
        };
    };
    // Queued before there is a listener, so it waits and goes to the first one during
    // listenShared.
    ASSERT_TRUE(queue->tryPush(true));
    auto [a, stopA] = WithCancel(Context::background());
    listenShared(queue, a, listener("a", nullptr));
    EXPECT_EQ(takers, std::vector<std::string>{"a"}) << "the waiting value goes to the newcomer";
    auto [b, stopB] = WithCancel(Context::background());
    listenShared(queue, b, listener("b", &bAnswers));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(queue->tryPush(true));
    // The first a is the value that waited; the four queued with both listening go a, b, a, b.
    EXPECT_EQ(takers, (std::vector<std::string>{"a", "a", "b", "a", "b"}));

    // With a gone, b takes the next value and stays, takes the second, answers false and leaves;
    // the third finds nobody.
    stopA();
    ASSERT_TRUE(queue->tryPush(true));
    bAnswers = false; // b takes this one and listens no more
    ASSERT_TRUE(queue->tryPush(true));
    ASSERT_TRUE(queue->tryPush(true));
    EXPECT_EQ(takers, (std::vector<std::string>{"a", "a", "b", "a", "b", "b", "b"}));
    EXPECT_EQ(queue->size(), 1u) << "nobody listens: the value waits";

    auto [c, stopC] = WithCancel(Context::background());
    listenShared(queue, c, listener("c", nullptr));
    EXPECT_EQ(takers.back(), "c");
    EXPECT_EQ(queue->size(), 0u);
    // Covers values taken during listenShared as well as those taken during tryPush: both ran on
    // this thread.
    for (const std::thread::id &thread : threads)
        EXPECT_EQ(thread, std::this_thread::get_id());

    queue->close();
    // Only the test's own pointer is left. The contexts of b and c are not yet cancelled, so it is
    // the closing that released the queue.
    EXPECT_EQ(queue.use_count(), 1) << "the listeners of a closed queue are let go";
    stopB();
    stopC();
}

// The address space held at its current size plus `extraBytes`, so that no thread stack of
// 8 MiB can be mapped any more.
void limitAddressSpace(std::uint64_t extraBytes)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    std::uint64_t sizeKb = 0;
    while (std::getline(status, line)) {
        // The value follows the 7 characters of "VmSize:"; stoull skips the blanks before the
        // number and stops at the unit after it.
        if (line.rfind("VmSize:", 0) == 0)
            sizeKb = std::stoull(line.substr(7));
    }
    // The size is in kB: 100000 kB plus 1 MiB gives 102400000 + 1048576 = 103448576 bytes. The
    // hard limit is lowered too, and an unprivileged process cannot raise it again.
    const rlimit limit{sizeKb * 1024 + extraBytes, sizeKb * 1024 + extraBytes};
    ::setrlimit(RLIMIT_AS, &limit);
}

// A task that cannot get a thread ends its starter with a coded failure, and the wait group
// that counted it does not wait for it; tasks that did start are waited for. Runs in a child
// process, whose address space it limits.
TEST(GoTest, ATaskThatCannotStartIsACodedFailureAndIsNotWaitedFor)
{
    // This style runs the test program anew for the child instead of continuing from a plain fork,
    // which is unreliable once threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            WaitGroup group;
            std::promise<void> gate;
            std::shared_future<void> opened = gate.get_future().share();
            limitAddressSpace(1024 * 1024);
            int code = 0;
            std::string message;
            for (int i = 0; i < 64 && code == 0; ++i) {
                // The first starts may still succeed. Those tasks stay blocked and keep their
                // stacks, so a later start finds no room and ends the loop.
                try {
                    // A failed start must take back its count in the group, or the wait after the
                    // gate opens would never end.
                    go("held", [opened] { opened.wait(); }, &group);
                } catch (const base::Exception &e) {
                    // The failure is thrown in the starting thread, and its code, no longer 0,
                    // also stops the loop.
                    code = e.Code;
                    message = e.Msg;
                }
            }
            gate.set_value();
            group.wait();
            std::fprintf(stderr, "code %d: %s\n", code, message.c_str());
            std::_Exit(code == 101 && message.rfind("start task held failed: ", 0) == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "code 101: start task held failed");
}

} // namespace
