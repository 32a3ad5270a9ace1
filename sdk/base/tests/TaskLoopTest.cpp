// Tasks, message loops and pumps.
#include "FakeClock.h"
#include "LogRecords.h"
#include "Probes.h"
#include "framework_thread.h"
#include "log_impl.h"
#include "message_loop.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>

namespace {

using qbase::MessageLoop;

// Runs `loop` on the calling thread until it is idle after everything posted so far.
void RunUntilIdle(MessageLoop &loop)
{
    // This task queues behind the tasks already posted. Quit() does not cut the queue short: work
    // those tasks post lands behind it and still runs before Run() returns.
    loop.PostTask(task([&loop] { loop.Quit(); }));
    loop.Run();
}

// Receiver for the method tasks. The sum and the joined labels show which calls arrived and with
// what arguments.
class Counter
{
public:
    void add(int amount, const std::string &label)
    {
        total += amount;
        labels += label;
    }
    int total = 0;
    std::string labels;
};

TEST(Task, MethodTaskRunsWithItsStoredArgumentsUnlessCancelled)
{
    Counter counter;
    qbase::CancelableTask *first = qbase::NewRunnableMethod(&counter, &Counter::add, 2, "a");
    qbase::CancelableTask *second = qbase::NewRunnableMethod(&counter, &Counter::add, 5, "b");
    // The holders keep both tasks alive across the direct Run() and Cancel() calls. The raw
    // pointers stay in use because Cancel() is called through CancelableTask, while the holders
    // are typed to Task.
    qbase::RefPtr<qbase::Task> hold1(first), hold2(second);
    first->Run();
    // Cancelling before the run turns Run() into a no-op, so the total stays 2 instead of reaching
    // 7.
    second->Cancel();
    second->Run();
    EXPECT_EQ(counter.total, 2);
    EXPECT_EQ(counter.labels, "a");
}

TEST(Task, FunctionTasks)
{
    qbase::RefPtr<qbase::Task> null(
        new qbase::RunnableFunction<void (*)(int), std::tuple<int>>(nullptr, std::tuple<int>(1)));
    null->Run(); // does nothing

    int calls = 0;
    // The use count tracks the closure's lifetime: one owner is this variable, the other is the
    // copy inside the task. It falls back to 1 once the task is gone.
    std::shared_ptr<int> captured = std::make_shared<int>(7);
    qbase::RefPtr<qbase::Task> closure(qbase::NewRunnableFunction([&calls, captured] { ++calls; }));
    EXPECT_EQ(captured.use_count(), 2);
    closure->Run();
    closure->Run();
    EXPECT_EQ(calls, 2) << "the stored closure stays intact after a run";
    EXPECT_EQ(captured.use_count(), 2);
    closure.reset();
    EXPECT_EQ(captured.use_count(), 1);
}

TEST(Task, ReleasedFromManyThreadsIsDestroyedOnce)
{
    Probe probe;
    auto *shared = new ProbeTask(probe);
    constexpr int kThreads = 8;
    // All eight references are taken before a thread starts. Otherwise an early Release() could
    // bring the count to zero and destroy the task while later threads still hold the pointer.
    for (int i = 0; i < kThreads; ++i)
        shared->AddRef();
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([shared] { shared->Release(); });
    for (std::thread &thread : threads)
        thread.join();
    EXPECT_EQ(probe.destructions, 1);
}

TEST(MessageLoop, PostedTaskRunsOnceOnTheLoopThreadAndIsThenDestroyed)
{
    qbase::FrameworkThread thread("loop");
    ASSERT_TRUE(thread.Start());
    Probe probe;
    std::thread::id loopThread;
    ASSERT_TRUE(thread.PostTask(new ProbeTask(probe, [&] {
        loopThread = std::this_thread::get_id();
        EXPECT_EQ(probe.destructions, 0);
    })));
    // Waiting for the destruction, not just the run, matters because the destructor writes
    // destroyThread and the count before it signals. The thread ids are plain fields, and the
    // event orders those writes before the reads below.
    probe.destroyed.Wait();
    thread.Stop();
    EXPECT_EQ(probe.runs, 1);
    EXPECT_EQ(probe.destructions, 1);
    EXPECT_EQ(probe.runThread, loopThread);
    EXPECT_EQ(probe.destroyThread, loopThread);
    EXPECT_NE(loopThread, std::this_thread::get_id());
}

TEST(MessageLoop, RunOrder)
{
    FakeClock clock;
    MessageLoop loop;
    RunOrder order;
    const auto named = [&order](const std::string &name) {
        return task([&order, name] { order.add(name); });
    };

    loop.PostDelayedTask(named("delay-negative"), -5);
    loop.PostDelayedTask(named("delay-zero"), 0);
    loop.PostTask(named("plain"));
    loop.PostTask(task([&] {
        order.add("poster");
        loop.PostTask(named("posted-by-task"));
    }));
    loop.PostTask(named("queued-before"));
    loop.PostDelayedTask(named("due-first"), 10);
    loop.PostDelayedTask(named("due-second"), 10); // the same run time: posting order
    // The fake clock moves only here, to exactly the run time of both delayed tasks, so a task
    // counts as due when the clock equals its run time.
    clock.advanceMilliseconds(10);
    loop.PostTask(named("immediate-after-due")); // may run before the due ones
    RunUntilIdle(loop);

    // Negative and zero delays keep their place among the immediate tasks. The immediate tasks
    // queued before the run go first, then the two due ones in posting order. The task posted by
    // "poster" joins the queue during the run and comes last.
    EXPECT_EQ(order.names(),
              (std::vector<std::string>{"delay-negative", "delay-zero", "plain", "poster",
                                        "queued-before", "immediate-after-due", "due-first",
                                        "due-second", "posted-by-task"}));
}

TEST(MessageLoop, QuitRunsTheImmediateTasksAndDeletesWhatIsNotDue)
{
    FakeClock clock;
    // The probes are declared outside the block because the loop's destructor deletes the delayed
    // task, whose own destructor writes to its probe.
    Probe later, remaining;
    {
        MessageLoop loop;
        loop.PostDelayedTask(new ProbeTask(later), 3600 * 1000);
        // Quit() is called before the second probe task is reached, so that task's run shows that
        // quitting still drains the immediate queue.
        loop.PostTask(task([&loop] { loop.Quit(); }));
        loop.PostTask(new ProbeTask(remaining));
        loop.Run();
        EXPECT_EQ(remaining.runs, 1);
        EXPECT_EQ(later.destructions, 0) << "still queued until the loop goes";
    }
    EXPECT_EQ(later.runs, 0);
    EXPECT_EQ(later.destructions, 1);
}

TEST(MessageLoop, QuitSkippingPendingRunsOnlyTheFinalTask)
{
    MessageLoop loop;
    Probe skipped, final, delayed;
    // The quit call comes from a running task, with the other two already queued behind it. The
    // final task it hands over runs, and those two are passed over.
    loop.PostTask(task([&] { loop.QuitSkippingPending(new ProbeTask(final)); }));
    loop.PostTask(new ProbeTask(skipped));
    loop.PostDelayedTask(new ProbeTask(delayed), 1);
    loop.Run();
    EXPECT_EQ(final.runs, 1);
    EXPECT_EQ(skipped.runs, 0);
    EXPECT_EQ(delayed.runs, 0);
}

// A task whose destruction posts another task to the same loop.
class RepostingTask : public qbase::Task
{
public:
    RepostingTask(MessageLoop &loop, Probe &next)
        : m_loop(loop)
        , m_next(next)
    {}
    // The post happens during destruction, so a loop that is emptying its queue gets a new entry
    // while it does so.
    ~RepostingTask() override { m_loop.PostTask(new ProbeTask(m_next)); }
    void Run() override {}

private:
    MessageLoop &m_loop;
    Probe &m_next;
};

TEST(MessageLoop, DestroyingDeletesTasksPostedByDestroyedTasks)
{
    Probe next;
    {
        MessageLoop loop;
        // The loop never runs, so its destructor deletes this task, and that adds a probe task to
        // the queue being emptied. The new task must be deleted too: zero runs, one destruction.
        loop.PostTask(new RepostingTask(loop, next));
    }
    EXPECT_EQ(next.runs, 0);
    EXPECT_EQ(next.destructions, 1);
}

TEST(MessageLoop, ThrowingTaskIsLoggedAndTheNextOneRuns)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    qbase::Log_Impl::Instance().SetFileDescriptor(pipeFds[1]);
    qbase::LogSetKey(kTestLogKey);
    qbase::LogSetLevel(6);

    MessageLoop loop;
    Probe next;
    loop.PostTask(task([] { throw std::runtime_error("out of range"); }));
    // This task's run shows that the exception neither escapes Run() nor stops the loop.
    loop.PostTask(new ProbeTask(next));
    RunUntilIdle(loop);
    EXPECT_EQ(next.runs, 1);

    std::string record;
    char c = 0;
    // Reading byte by byte up to the newline takes one record and stops. The write end is still
    // open, so asking for more would block instead of reporting the end.
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        record += c;
    const std::vector<std::string> lines = decipherLogRecords(record + '\n', kTestLogKey);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[ERROR]task ended with an exception: out of range\r\n"),
              std::string::npos)
        << lines[0];
}

TEST(TickClock, ReadingBelowThePreviousAddsTwoToTheThirtyTwoMilliseconds)
{
    FakeClock clock(0xFFFFFFF0);
    EXPECT_EQ(qbase::TickClock::Now(), std::int64_t(0xFFFFFFF0) * 1000);
    // 0x10 is below the previous reading, so 2^32 ms are added: 4294967296 + 16 = 4294967312 ms,
    // which is 32 ms after 0xFFFFFFF0.
    clock.setTick(0x10);
    EXPECT_EQ(qbase::TickClock::Now(), ((std::int64_t(1) << 32) + 0x10) * 1000);
    // This reading is above the last one, so the addition made before is kept and not repeated.
    clock.setTick(0x20);
    EXPECT_EQ(qbase::TickClock::Now(), ((std::int64_t(1) << 32) + 0x20) * 1000);
}

// A pump that counts the wake-ups its loop asks for.
class CountingPump : public qbase::DefaultMessagePump
{
public:
    void ScheduleWork() override
    {
        // Posting threads reach this method, hence the atomic counter. The call is forwarded so
        // that the loop really wakes.
        ++wakeUps;
        DefaultMessagePump::ScheduleWork();
    }
    std::atomic<int> wakeUps{0};
};

class CountedLoop : public MessageLoop
{
public:
    explicit CountedLoop(CountingPump *pump)
        : MessageLoop(kIO, pump)
    {}
};

TEST(MessagePump, BurstOfPostsFromAnotherThreadWakesTheLoopOnce)
{
    qbase::RefPtr<CountingPump> pump(new CountingPump);
    qbase::WaitableEvent ready(true, false), blocked(true, false), release(true, false);
    MessageLoop *loop = nullptr;
    std::thread worker([&] {
        CountedLoop counted(pump.get());
        // The loop lives on the worker's stack. The pointer is set before the signal, so the test
        // thread may read it after the wait and use it until the quit task runs.
        loop = &counted;
        ready.Signal();
        counted.Run();
    });
    ready.Wait();
    // This task holds the loop busy, so none of the hundred posts below can be taken up while the
    // wake-ups are counted.
    loop->PostTask(task([&] {
        blocked.Signal();
        release.Wait();
    }));
    blocked.Wait();
    const int before = pump->wakeUps;
    std::atomic<int> ran{0};
    for (int i = 0; i < 100; ++i)
        loop->PostTask(task([&ran] { ++ran; }));
    // The first of the hundred posts asks for a wake-up and the other 99 find it still
    // outstanding.
    EXPECT_EQ(pump->wakeUps - before, 1);
    release.Signal();
    loop->PostTask(task([loop] { loop->Quit(); }));
    worker.join();
    EXPECT_EQ(ran, 100);
}

TEST(MessagePump, PostedTaskWakesTheLoopToRunWhatFellDue)
{
    FakeClock clock;
    qbase::FrameworkThread thread("delays");
    ASSERT_TRUE(thread.StartWithLoop(MessageLoop::kIO));
    Probe due;
    qbase::WaitableEvent ran(true, false);
    ASSERT_TRUE(thread.PostDelayedTask(new ProbeTask(due, [&ran] { ran.Signal(); }), 3600 * 1000));
    Probe noOp;
    ASSERT_TRUE(thread.PostTask(new ProbeTask(noOp)));
    // Once this later post has been run and destroyed, the loop has had its chance to run the
    // delayed task, so the zero below means something.
    noOp.destroyed.Wait();
    EXPECT_EQ(due.runs, 0) << "not due yet";
    clock.advanceMilliseconds(3600 * 1000);
    // Moving the fake clock does not wake a sleeping loop. The empty task does, and the loop then
    // compares the delayed task's run time with the new time.
    ASSERT_TRUE(thread.PostTask(task([] {})));
    ran.Wait();
    thread.Stop();
    EXPECT_EQ(due.runs, 1);
}

} // namespace
