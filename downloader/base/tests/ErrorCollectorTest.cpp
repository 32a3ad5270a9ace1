/*
 * Follows failures from where they arise to the queue that a forwarder reads, with the test thread
 * playing the forwarder. A task started by go() fails, the failure becomes a code and a message,
 * is logged, and waits on the queue until taken; NotifyClientError uses the same queue. Further
 * cases cover running without a forwarder, recognising the pause error and judging clock skew. The
 * collector is global, so the fixture must close its queue after each case.
 */
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <stdexcept>

using namespace fetchrelay;
using namespace fetchrelay::base;

namespace {

// The failure forwarder's end: takes failures one at a time, and closes its queue when the case
// ends, as the program's entry does when it stops.
class ForwarderTest : public ::testing::Test
{
protected:
    // NotifyClientError waits for a taker, so a queue left open would hold up a later case that
    // has none.
    void TearDown() override { queue->close(); }

    // Blocks until a failure arrives; if the queue is closed instead, value() throws
    // std::bad_optional_access.
    Exception takeFailure() { return queue->pop(Context::background()).value(); }

    LogCapture log;
    std::shared_ptr<FailureQueue> queue = ErrorCollector.failureQueue();
};

TEST_F(ForwarderTest, TaskFailuresReachTheForwarderAsCodeAndMessage)
{
    // A coded failure keeps its own code and message, a panic-level log line becomes 100 with a
    // fixed text, and a standard exception becomes 101 with its what().
    const struct
    {
        const char *name;
        std::function<void()> body;
        int code;
        // Empty where the standard library words the message; then only the word "vector" is
        // looked for.
        std::string msg;
    } cases[] = {
        {"coded-failure",
         [] { ErrorCollector.Panic(Error("disk gone"), "initByVersion failed", 302); }, 302,
         "initByVersion failed"},
        {"panic-level-log-line", [] { FR_LOG.panic("publisher connect failed:", "tcp://x"); }, 100,
         "Quaylight Runtime error"},
        {"standard-exception", [] { std::vector<int>().at(3); }, 101, ""},
        {"runtime-error", [] { throw std::runtime_error("bad state"); }, 101, "bad state"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        go("failing", c.body);
        // Taken before the next task starts, so the failure can only belong to this row.
        const Exception failure = takeFailure();
        EXPECT_EQ(failure.Code, c.code);
        if (!c.msg.empty())
            EXPECT_EQ(failure.Msg, c.msg);
        else
            EXPECT_NE(failure.Msg.find("vector"), std::string::npos) << failure.Msg;
    }
    EXPECT_TRUE(log.contains("code: 302, msg: initByVersion failed"));
    EXPECT_TRUE(log.contains("panic exception, send code and msg: {initByVersion failed 302}"));
    EXPECT_TRUE(log.contains("panic log entry, send runtime error"));
    EXPECT_TRUE(log.contains("panic default, send unknown mistake"));
    EXPECT_TRUE(log.contains("Traceback [")) << "the recovered failure is logged with its stack";
}

TEST_F(ForwarderTest, AFailureCancelsTheRegisteredRunOnlyWhileItIsRegistered)
{
    auto [run, cancel] = WithCancel(Context::background());
    // Hands the collector the cancel function that the recovery of a failed task will call.
    SetCurrentContext(run, cancel);
    go("worker", [] { throw std::runtime_error("index out of range"); });
    // Also the synchronisation point: the run is cancelled before its failure can be taken, so
    // done() may be read right after.
    takeFailure();
    EXPECT_TRUE(run->done());
    EXPECT_TRUE(log.contains("recover from panic, cancel context"));

    auto [next, cancelNext] = WithCancel(Context::background());
    SetCurrentContext(next, cancelNext);
    // The second run was registered like the first, so only this call explains why it survives the
    // failure.
    UnsetCurrentContext();
    go("late", [] { throw std::runtime_error("after the run"); });
    takeFailure();
    EXPECT_FALSE(next->done());
}

TEST_F(ForwarderTest, NotifyClientErrorWaitsUntilTheForwarderTakesIt)
{
    // Needs a thread of its own: the call returns only when the failure is taken, and the test
    // thread is the one that takes it.
    auto notified = std::async(std::launch::async,
                               [] { ErrorCollector.NotifyClientError("disk full", 206); });
    const Exception failure = takeFailure();
    notified.get();
    EXPECT_EQ(failure.Code, 206);
    EXPECT_EQ(failure.Msg, "disk full");
    EXPECT_TRUE(log.contains("notify client error, code: 206, msg: disk full"));
}

// A forwarder that starts after the last one stopped (another entry in the same process) gets a
// queue of its own: a closed one would take no failure.
TEST_F(ForwarderTest, AForwarderStartedAfterTheLastOneStoppedGetsTheFailures)
{
    queue->close();
    // Stored in the fixture's member so that TearDown closes the new queue as well.
    queue = ErrorCollector.failureQueue();
    auto notified = std::async(std::launch::async,
                               [] { ErrorCollector.NotifyClientError("disk full", 206); });
    // Popped directly instead of through takeFailure(), because a closed queue gives an empty
    // optional that the assertion below can report.
    const std::optional<Exception> failure = queue->pop(Context::background());
    notified.get();
    ASSERT_TRUE(failure) << "the new forwarder's queue was already closed";
    EXPECT_EQ(failure->Code, 206);
    EXPECT_EQ(failure->Msg, "disk full");
}

TEST(ErrorCollectorWithoutForwarder, FailureOnlyReachesTheLog)
{
    LogCapture log;
    // Called on the test thread on purpose: if it waited for a taker, the test would hang.
    ErrorCollector.NotifyClientError("lost", 203);
    EXPECT_TRUE(log.contains("notify client error, code: 203, msg: lost"));
}

TEST(PauseErrorTest, IsRecognisedThroughWrapping)
{
    // Recognition goes by the kPauseError mark that wrapping preserves, not by wording: the plain
    // Error at the end has the same text and does not match.
    const Error wrapped = Error::wrap("request failed: " + PauseError().text(), PauseError());
    EXPECT_EQ(PauseError().text(), "receive pause, request canceled");
    EXPECT_TRUE(wrapped.is(kPauseError));
    EXPECT_FALSE(Error("receive pause, request canceled").is(kPauseError));
}

TEST(ServerTimeTest, MoreThanTenMinutesOfSkewIsALocalTimeError)
{
    LogCapture log;
    // Read once. The test's own running time shifts the skews only slightly, well inside the
    // minute left on either side of the limit.
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    const std::int64_t minute = 60'000;
    EXPECT_FALSE(IsLocalTimeError()) << "nothing recorded yet";
    // The result is the verdict on this one time, and the latest verdict replaces the one before:
    // +11 and -11 minutes are errors, then +9 clears the state.
    EXPECT_TRUE(RecordServerTime(nowMs + 11 * minute));
    EXPECT_TRUE(IsLocalTimeError());
    EXPECT_TRUE(RecordServerTime(nowMs - 11 * minute));
    EXPECT_FALSE(RecordServerTime(nowMs + 9 * minute));
    EXPECT_FALSE(IsLocalTimeError());
    // Zero is not judged as a time; as one it would lie decades back and count as skew.
    EXPECT_FALSE(RecordServerTime(0));
    EXPECT_TRUE(log.contains(", is error: true"));
}

} // namespace
