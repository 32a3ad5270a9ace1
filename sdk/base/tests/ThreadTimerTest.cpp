// Worker threads and timers.
#include "FakeClock.h"
#include "Probes.h"
#include "framework_thread.h"
#include "time_util.h"
#include "timer.h"

#include <gtest/gtest.h>

namespace {

using qbase::FrameworkThread;
using qbase::MessageLoop;

TEST(FrameworkThread, StartsOnceAndItsLoopIsTheWorkersCurrentLoop)
{
    FrameworkThread thread("worker");
    EXPECT_EQ(thread.thread_id(), 0u);
    ASSERT_TRUE(thread.StartWithLoop(MessageLoop::kIO));
    EXPECT_FALSE(thread.Start()) << "a second start";
    EXPECT_NE(thread.thread_id(), 0u);
    MessageLoop *seen = nullptr;
    std::uint32_t kind = 99;
    Probe probe;
    thread.PostTask(new ProbeTask(probe, [&] {
        seen = MessageLoop::current();
        kind = seen->kind();
    }));
    // The wait makes the worker's plain writes to seen and kind visible here before they are
    // compared.
    probe.destroyed.Wait();
    EXPECT_EQ(seen, thread.message_loop());
    EXPECT_EQ(kind, MessageLoop::kIO);
}

TEST(FrameworkThread, StopRunsQueuedTasksAndDeletesDelayedOnes)
{
    FakeClock clock;
    FrameworkThread thread("worker");
    ASSERT_TRUE(thread.Start());
    Probe queued, delayed;
    qbase::WaitableEvent release(true, false);
    // This task holds the worker until both probes are queued, so neither can be handled early.
    thread.PostTask(task([&release] { release.Wait(); }));
    thread.PostTask(new ProbeTask(queued));
    // The fake clock stands still, so the delay never runs out and the task can only be deleted.
    thread.PostDelayedTask(new ProbeTask(delayed), 1000);
    // The release has to come before Stop(), which waits for the worker and would otherwise wait
    // forever.
    release.Signal();
    thread.Stop();
    EXPECT_EQ(queued.runs, 1);
    EXPECT_EQ(delayed.runs, 0);
    EXPECT_EQ(delayed.destructions, 1);
    EXPECT_EQ(thread.thread_id(), 0u);
    EXPECT_EQ(thread.message_loop(), nullptr);

    Probe refused;
    // The task belongs to the thread object even when the post is refused, so a caller must not
    // delete it after a false result.
    EXPECT_FALSE(thread.PostTask(new ProbeTask(refused)));
    EXPECT_EQ(refused.destructions, 1) << "a refused post releases the task";
    thread.Stop(); // nothing the second time
}

TEST(FrameworkThread, StopSkippingPendingDeletesTheQueuedWork)
{
    FakeClock clock;
    FrameworkThread thread("worker");
    ASSERT_TRUE(thread.Start());
    Probe delayed;
    thread.PostDelayedTask(new ProbeTask(delayed), 1000);
    thread.StopSkippingPending(); // returns: the quit task ran
    EXPECT_EQ(delayed.runs, 0);
    EXPECT_EQ(delayed.destructions, 1);
    thread.StopSkippingPending();
    thread.Stop();
    EXPECT_FALSE(thread.IsRunning());
}

TEST(FrameworkThread, QuitSkippingPendingFromTheOwnerWhileATaskRuns)
{
    FrameworkThread thread("worker");
    ASSERT_TRUE(thread.Start());
    qbase::WaitableEvent started(true, false), release(true, false);
    Probe queued, final;
    thread.PostTask(task([&] {
        started.Signal();
        release.Wait();
    }));
    thread.PostTask(new ProbeTask(queued));
    started.Wait();
    // The quit request is made while the first task still blocks. After the release the worker
    // therefore meets the request before it can reach the queued task.
    thread.message_loop()->QuitSkippingPending(new ProbeTask(final));
    release.Signal();
    final.destroyed.Wait();
    thread.Stop();
    EXPECT_EQ(final.runs, 1);
    EXPECT_EQ(queued.runs, 0);
    EXPECT_EQ(queued.destructions, 1);
}

TEST(FrameworkThread, RestartsWithTheSameOrAnotherKind)
{
    FrameworkThread thread("worker");
    // The repeated kDefault covers a restart with the same kind; the later entries change it.
    for (std::uint32_t kind :
         {MessageLoop::kDefault, MessageLoop::kDefault, MessageLoop::kIO, MessageLoop::kUI}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(thread.StartWithLoop(kind));
        Probe probe;
        std::uint32_t seen = 99;
        thread.PostTask(new ProbeTask(probe, [&seen] { seen = MessageLoop::current()->kind(); }));
        // Stop() runs the queued task and waits for the worker to end, so probe and seen can be
        // read without a wait on the event.
        thread.Stop();
        EXPECT_EQ(probe.runs, 1);
        EXPECT_EQ(seen, kind);
    }
}

TEST(FrameworkThread, TerminateGivesTheThreadUpAndAllowsANewOne)
{
    FrameworkThread thread("poll");
    ASSERT_TRUE(thread.StartWithLoop(MessageLoop::kIO));
    qbase::WaitableEvent blocking(true, false), latch(true, false), finished(true, false);
    thread.PostTask(task([&] {
        blocking.Signal();
        latch.Wait();
        finished.Signal();
    }));
    Probe queued;
    thread.PostTask(new ProbeTask(queued));
    blocking.Wait();
    // The pointer is fetched before Terminate(), after which the thread object has given this loop
    // up. The loop itself still exists, because its thread is blocked inside one of its tasks.
    MessageLoop *old = thread.message_loop();

    thread.Terminate(); // returns while the task still blocks on the latch
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(thread.thread_id(), 0u);
    Probe late;
    EXPECT_FALSE(old->PostTask(new ProbeTask(late))) << "posts to the old loop are refused";
    EXPECT_EQ(late.destructions, 1);
    EXPECT_FALSE(thread.PostTask(task([] {})));

    // The new worker runs while the old one is still blocked, so the two must not share state.
    ASSERT_TRUE(thread.StartWithLoop(MessageLoop::kIO));
    Probe fresh;
    thread.PostTask(new ProbeTask(fresh));
    fresh.destroyed.Wait();
    EXPECT_EQ(fresh.runs, 1);

    // The old thread still uses these events and the queued probe, all locals of this test. Both
    // waits must finish before the test returns.
    latch.Signal();
    finished.Wait();         // the running task finishes
    queued.destroyed.Wait(); // and the old thread releases what was queued as it ends
    EXPECT_EQ(queued.runs, 0);
    thread.Stop();
}

// A timer owner on a worker thread; the test drives the fake clock and waits for the calls.
class Ticker
{
public:
    void start(std::uint64_t delay_us) { timer.Start(delay_us, this, &Ticker::tick); }
    void tick()
    {
        // The count goes up before the callback, so onTick sees 1 during the first call. The
        // restart test depends on that.
        ++calls;
        if (onTick)
            onTick();
    }

    qbase::Timer<Ticker, true> timer;
    std::atomic<int> calls{0};
    std::function<void()> onTick;
};

class TimerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(thread.Start()); }
    // The ticker is declared after the thread and so destroyed before it. Stopping here ends the
    // worker while the ticker that timer tasks point to still exists.
    void TearDown() override { thread.Stop(); }

    // Runs the body on the worker and blocks until its task is destroyed, so captured locals stay
    // valid. Timers are started this way because they queue on the current thread's loop. Called
    // from the worker itself, it would wait forever.
    void onThread(std::function<void()> body)
    {
        Probe probe;
        thread.PostTask(new ProbeTask(probe, std::move(body)));
        probe.destroyed.Wait();
    }
    // Moves time on by `ms` and returns once everything that fell due has run.
    void advance(std::int64_t ms)
    {
        clock.advanceMilliseconds(ms);
        Probe marker;
        // The marker is due 1 ms after the new time, behind everything the step made due, so its
        // destruction means those tasks have run. A call therefore moves the clock by ms + 1:
        // advance(5'000) adds 5001.
        thread.PostDelayedTask(new ProbeTask(marker), 1);
        clock.advanceMilliseconds(1);
        thread.PostTask(task([] {})); // wakes the loop to see the new time
        marker.destroyed.Wait();
    }
    int calls() const { return ticker.calls; }

    FakeClock clock;
    FrameworkThread thread{"timers"};
    Ticker ticker;
};

TEST_F(TimerTest, RepeatsEveryPeriodAndAStartWhileRunningChangesNothing)
{
    onThread([&] { ticker.start(10'000'000); });
    advance(5'000);
    onThread([&] { ticker.start(1'000'000); });
    // The clock is now 6002 ms past the start. A new one-second period begun at 5001 would have
    // ended at 6001, so zero calls show the second start was ignored.
    advance(1'000);
    EXPECT_EQ(calls(), 0);
    advance(4'000);
    EXPECT_EQ(calls(), 1) << "the first period ends when it was planned";
    // The clock goes from 10003 to 20004 ms. Even a period counted from the first call, at 10003
    // at the latest, has ended by then.
    advance(10'000);
    EXPECT_EQ(calls(), 2);
    onThread([&] { ticker.timer.Cancel(); });
    advance(20'000);
    EXPECT_EQ(calls(), 2);
}

TEST_F(TimerTest, CancelAndStartInsideTheMethodGiveANewFullPeriod)
{
    ticker.onTick = [this] {
        if (ticker.calls == 1) {
            // Cancel() has to come first, since a start while the timer runs changes nothing. Only
            // the first call restarts, so later ones keep the three-second period.
            ticker.timer.Cancel();
            ticker.start(3'000'000);
        }
    };
    onThread([&] { ticker.start(10'000'000); });
    advance(10'000);
    EXPECT_EQ(calls(), 1);
    advance(2'000);
    EXPECT_EQ(calls(), 1);
    advance(1'000);
    EXPECT_EQ(calls(), 2) << "three seconds after the restart";
    advance(3'000);
    EXPECT_EQ(calls(), 3);
    // The clock reaches 20005 ms. The three-second timer, due at about 19 s, makes the fourth
    // call; the old ten-second successor, due at about 20 s, would make a fifth if it were still
    // live.
    advance(4'000); // the successor queued before the restart falls due here too
    EXPECT_EQ(calls(), 4) << "that successor stayed inert";
}

TEST_F(TimerTest, CancelInsideTheMethodStops)
{
    ticker.onTick = [this] {
        ticker.timer.Cancel();
    };
    onThread([&] { ticker.start(1'000'000); });
    advance(1'000);
    advance(5'000);
    EXPECT_EQ(calls(), 1);
    onThread([&] { EXPECT_FALSE(ticker.timer.IsRunning()); });
}

TEST_F(TimerTest, DelaysRoundUpToMillisecondsAndZeroIsImmediate)
{
    onThread([&] { ticker.start(1); });
    // An empty round trip gives an immediate task queued by the start its turn, so the zero count
    // proves a real delay.
    onThread([] {});
    EXPECT_EQ(calls(), 0) << "1 us is posted as 1 ms";
    // Even a zero advance moves the clock by 1 ms, which is the rounded-up delay.
    advance(0);
    EXPECT_GE(calls(), 1);
    onThread([&] { ticker.timer.Cancel(); });

    Ticker immediate;
    // A repeating timer with no delay would be due again at once, so it cancels itself in its
    // first call.
    immediate.onTick = [&immediate] {
        immediate.timer.Cancel();
    };
    onThread([&] { immediate.start(0); });
    onThread([] {});
    EXPECT_EQ(immediate.calls, 1);
}

TEST(Timer, EndsAsStoppedWhenItsLoopEnds)
{
    FakeClock clock;
    // The ticker outlives the loop, so its state can be checked after the loop has deleted the
    // timer's queued task unrun.
    Ticker ticker;
    {
        MessageLoop loop;
        ticker.start(1'000'000);
        EXPECT_TRUE(ticker.timer.IsRunning());
        loop.PostTask(task([&loop] { loop.Quit(); }));
        loop.Run();
    }
    EXPECT_EQ(ticker.calls, 0);
    EXPECT_FALSE(ticker.timer.IsRunning());

    ticker.start(1'000'000); // no loop on this thread: nothing is queued
    EXPECT_FALSE(ticker.timer.IsRunning());
}

TEST(WallClock, ExplodeTime)
{
    FakeClock clock(0, 1'700'000'000'123'456);
    EXPECT_EQ(qbase::SystemTimeNow(),
              1'700'000'000'123'456 + qbase::kWindowsEpochOffsetMicroseconds);

    // Zero is the start of 1601, a Monday. Weekdays count from Sunday as 0, so the expected value
    // is 1.
    const qbase::TimeFields epoch = qbase::ExplodeTime(0, false);
    EXPECT_EQ(std::tie(epoch.year, epoch.month, epoch.day_of_month, epoch.day_of_week, epoch.hour,
                       epoch.minute, epoch.second, epoch.millisecond),
              std::make_tuple(1601, 1, 1, 1, 0, 0, 0, 0));
    // 1'700'000'000 s after the Unix epoch is Tuesday, 14 November 2023, 22:13:20 UTC. Of the
    // remaining 123'456 us, 123 whole milliseconds are kept.
    const qbase::TimeFields now = qbase::ExplodeTime(qbase::SystemTimeNow(), false);
    EXPECT_EQ(std::tie(now.year, now.month, now.day_of_month, now.day_of_week, now.hour, now.minute,
                       now.second, now.millisecond),
              std::make_tuple(2023, 11, 14, 2, 22, 13, 20, 123));
}

TEST(TimeSpans, Conversions)
{
    EXPECT_EQ(qbase::MicrosecondsToMilliseconds(1999), 1);
    EXPECT_DOUBLE_EQ(qbase::MicrosecondsToMillisecondsF(1500), 1.5);
    EXPECT_EQ(qbase::MicrosecondsToMillisecondsRoundedUp(1), 1);
    // An exact multiple stays as it is: 1000 us is 1 ms, not 2.
    EXPECT_EQ(qbase::MicrosecondsToMillisecondsRoundedUp(1000), 1);
    EXPECT_EQ(qbase::MicrosecondsToSeconds(5'999'999), 5);
}

TEST(WaitableEvent, TimedWaits)
{
    qbase::WaitableEvent event(false, false);
    EXPECT_FALSE(event.TimedWait(0));
    EXPECT_FALSE(event.TimedWait(1500));
    event.Signal();
    // A zero timeout only polls. This successful wait uses up the signal, so the next poll fails,
    // whereas the manual event below stays set through both waits.
    EXPECT_TRUE(event.TimedWait(0));
    EXPECT_FALSE(event.TimedWait(0)) << "auto-reset";
    qbase::WaitableEvent manual(true, true);
    EXPECT_TRUE(manual.Wait());
    EXPECT_TRUE(manual.TimedWait(0));
}

} // namespace
