/*
 * Tests how the event handler turns download and pause requests into calls on a ScriptedCmd. A
 * request is put from the test thread and taken by the handler's task, which then rests one second
 * of the fake clock before it takes another. The tests therefore wait for that rest's timer as a
 * sign that a request was handled, and advance the clock to let the next one through.
 */
#include "EventHandler.h"
#include "ScriptedCmd.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

using namespace fetchrelay;
using namespace fetchrelay::cmd;
using namespace std::chrono_literals;

namespace {

class EventHandlerTest : public ::testing::Test
{
protected:
    void start(bool blockingRuns)
    {
        ScriptedRun run;
        run.blockUntilCancelled = blockingRuns;
        cmd = std::make_unique<ScriptedCmd>(Script{{run}, false});
        // The records of the runs don't matter here, so they go to a callback that does nothing.
        cmd->InitCallback([](int, const std::string &) {});
        handler = std::make_unique<EventHandler>(clock, *cmd, process, tasks);
        handler->start();
    }
    void TearDown() override
    {
        // The tasks end when the process context is cancelled, so the wait has to come second.
        // Both come before the members used by the tasks are destroyed.
        stopProcess();
        tasks.wait();
    }

    LogCapture log;
    FakeClock clock;
    WaitGroup tasks;
    ContextPtr process;
    CancelFunc stopProcess;
    std::unique_ptr<ScriptedCmd> cmd;
    std::unique_ptr<EventHandler> handler;

public:
    // The context exists before start() hands it to the handler, and TearDown can cancel it even
    // if start() was not called.
    EventHandlerTest() { std::tie(process, stopProcess) = WithCancel(Context::background()); }
};

TEST_F(EventHandlerTest, APauseWithNoRunEverStartedDoesNothing)
{
    start(true);
    EXPECT_TRUE(handler->putPause());
    ASSERT_TRUE(clock.waitForTimers(1)) << "the request was taken; the handler rests a second";
    EXPECT_TRUE(cmd->calls().empty());
}

TEST_F(EventHandlerTest, TwoDownloadRequestsWithinASecondStartOneRun)
{
    start(true);
    EXPECT_TRUE(handler->putDownload());
    ASSERT_TRUE(cmd->waitForRuns(1));
    ASSERT_TRUE(clock.waitForTimers(1)) << "the handler rests a second after each request";
    EXPECT_TRUE(handler->putDownload());
    // The first request still waits for the rest to end, so the slot for downloads is taken.
    EXPECT_FALSE(handler->putDownload()) << "one request of a kind waits; the next is dropped";
    clock.advance(1s);
    ASSERT_TRUE(clock.waitForTimers(1))
        << "the waiting request was taken and found the run lock held";
    EXPECT_EQ(cmd->runs(), 1u);

    EXPECT_TRUE(handler->putPause());
    // The rest after the second request ends here, and the handler takes the pause, which cancels
    // the blocking run.
    clock.advance(1s);
    ASSERT_TRUE(cmd->waitForCall("cancelled 1"));
    EXPECT_EQ(cmd->calls(), (std::vector<std::string>{"download 1", "pause", "cancelled 1"}));
    EXPECT_TRUE(log.contains("start download"));
}

TEST_F(EventHandlerTest, APauseAfterAFinishedRunStillCallsPause)
{
    // The run ends by itself at once. Unlike a handler that never ran anything, this one still
    // passes the pause on.
    start(false);
    handler->putDownload();
    ASSERT_TRUE(cmd->waitForRuns(1));
    ASSERT_TRUE(clock.waitForTimers(1));
    handler->putPause();
    clock.advance(1s);
    ASSERT_TRUE(cmd->waitForCall("pause"));
    EXPECT_EQ(cmd->calls(), (std::vector<std::string>{"download 1", "pause"}));
}

} // namespace
