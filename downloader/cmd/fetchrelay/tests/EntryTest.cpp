/*
 * Runs the whole entry inside the test process and checks its start, its heartbeats, its reaction
 * to commands and the ways it exits. The entry's main runs on a thread of its own, talks to
 * RelayClient over real sockets and gets a ScriptedCmd from the engine instead of a real download.
 * Time is a FakeClock, so the tests advance it by hand, and first wait until the expected number
 * of timers is pending; otherwise the clock could move before a task has begun its wait. An exit
 * reaches the fixture through the process exit hook, which stores the code and wakes the waiting
 * test.
 */
#include "Entry.h"
#include "QtPrinters.h"
#include "RelayClient.h"
#include "Sandbox.h"
#include "ScriptedCmd.h"
#include "ShellFakes.h"
#include "base/task/Process.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include <sys/stat.h>

using namespace fetchrelay;
using namespace fetchrelay::cmd;
using namespace std::chrono_literals;
using relayclient::LaunchOptions;
using relayclient::Message;
using relayclient::RelayClient;

namespace {

// A run that sends one record and then stays active until its context is cancelled, which gives a
// test time to act on it.
ScriptedRun blockingRun()
{
    ScriptedRun run;
    run.send = {{2, R"({"StateFlags":2})"}};
    run.blockUntilCancelled = true;
    return run;
}

// The entry in this process, with the fake clock, a scripted command and the stand-in client
// over real sockets. The exit hook records the code and ends the entry's tasks.
class EntryTest : public SandboxTest
{
protected:
    // The order matters: the tasks are told to stop, a pause scripted never to return is released,
    // and only then can main be joined. The entry is destroyed after its thread has ended, and the
    // hook, which points into this fixture, is cleared last.
    void TearDown() override
    {
        if (entry) {
            entry->stop();
            if (ScriptedCmd *made = engine->cmd())
                made->releasePause();
        }
        // A test that never called start() has no thread to join.
        if (m_main.joinable())
            m_main.join();
        entry.reset();
        Process::setExitHook({});
    }

    // Builds the signed command line, leaves out the options that start with one of the given
    // prefixes, and runs the entry with the rest. The hook is set before the thread starts, so
    // that even an immediate exit is caught.
    void start(const Script &script, const std::vector<std::string> &leaveOut = {})
    {
        LaunchOptions options;
        options.path = path("game");
        options.rateLimit = 2048;
        std::vector<std::string> args{"fetchrelay"};
        for (const QString &arg : client.signedArguments(options)) {
            bool skip = false;
            for (const std::string &prefix : leaveOut)
                skip = skip || arg.startsWith(QString::fromStdString(prefix));
            if (!skip)
                args.push_back(arg.toStdString());
        }
        engine = std::make_unique<ScriptedEngine>(script);
        m_started = clock.now();
        entry = std::make_unique<Entry>(args, clock, *engine, client.token().toStdString());
        // The hook runs on the exiting task and holds the entry it was made for: the entry
        // outlives its tasks, while `entry` is cleared as soon as the test sees the exit. The
        // entry stops before the exit is published, so the test never ends while the hook
        // still works on it.
        Process::setExitHook([this, made = entry.get()](int code) {
            made->stop();
            // The clock is read before the exit lock is taken: the test's waits hold the
            // clock's lock while they look at the exit, so the other order deadlocks.
            const TimePoint now = clock.now();
            {
                std::lock_guard<std::mutex> lock(m_exitMutex);
                // More than one task may ask to exit; the first code and its time are kept.
                if (m_exitCode == -1) {
                    m_exitedAfter = now - m_started;
                    m_exitCode = code;
                }
            }
            // Wakes a test that waits on the clock, since an exit alone moves no timer.
            clock.notify();
        });
        m_main = std::thread([this] { entry->main(); });
        // Commands sent before the entry's subscription reached the client would be lost.
        ASSERT_TRUE(client.waitForSubscriber("12", 20s));
    }

    // The process's exit code once it exited (-1 when it did not within the limit).
    int exitCode()
    {
        // The predicate ignores the number of pending timers: what ends this wait is the exit,
        // announced by the hook's notify().
        return clock.waitUntil([this](std::size_t) { return exited(); }) ? exitCodeNow() : -1;
    }
    bool exited() const { return exitCodeNow() != -1; }
    Duration exitedAfter() const
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        return m_exitedAfter;
    }
    int exitCodeNow() const
    {
        std::lock_guard<std::mutex> lock(m_exitMutex);
        return m_exitCode;
    }

    // Moves the clock on by `step` each time at least `timers` timers wait, until the entry exits.
    int driveUntilExit(std::size_t timers, Duration step)
    {
        // The count of timers has to fit the tasks alive in the test. Set too low, the clock runs
        // ahead of a task that has not begun its wait; set too high, the wait fails and the result
        // is -1.
        while (
            clock.waitUntil([&](std::size_t pending) { return exited() || pending >= timers; })) {
            // The wait ends for an exit or for enough timers, so the exit is looked at before the
            // clock moves.
            if (exited())
                return exitCodeNow();
            clock.advance(step);
        }
        return -1;
    }

    // The scripted command, once the entry made it.
    ScriptedCmd &cmd()
    {
        // The entry makes the command on its own thread, so this may have to wait. The throw turns
        // a command that never comes into a failed test instead of a null reference.
        ScriptedCmd *made = engine->waitForCmd();
        if (!made)
            throw std::runtime_error("the entry made no download command");
        return *made;
    }

    std::vector<int> codes() const
    {
        std::vector<int> codes;
        for (const Message &m : client.messages())
            codes.push_back(m.code());
        return codes;
    }

    // The entry refers to the clock and the engine. It is declared after them, so it is destroyed
    // before them.
    LogCapture log;
    FakeClock clock;
    RelayClient client;
    ShellFakes fakes;
    std::unique_ptr<ScriptedEngine> engine;
    std::unique_ptr<Entry> entry;

private:
    std::thread m_main;
    TimePoint m_started;
    mutable std::mutex m_exitMutex;
    // -1 stands for "still running", so an exit with that very code could not be told apart.
    int m_exitCode = -1;
    Duration m_exitedAfter{};
};

TEST_F(EntryTest, StartsARunAtOnceAndSendsAHeartbeatEveryFiveSeconds)
{
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1)) << "the first run needs no command";
    ASSERT_TRUE(client.waitForCode(2, 20s)) << "the run's records reach the client";
    EXPECT_EQ(engine->init()->contentId, 12);
    EXPECT_EQ(engine->init()->args.back().rfind("--sig:", 0), 0u);
    EXPECT_EQ(engine->ssd(), true);
    EXPECT_EQ(fakes.rateLimits(), std::vector<std::int64_t>{2048});
    EXPECT_TRUE(fakes.permissionFix);

    ASSERT_TRUE(clock.waitForTimers(2)); // the handler's rest and the heartbeat ticker
    clock.advance(5s);
    const std::optional<Message> first = client.waitForCode(10, 20s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frames, (relayclient::Frames{"12", "10", "heartbeat"}));
    // The handler's rest of one second is over, so the heartbeat ticker is the one timer left.
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(5s);
    ASSERT_TRUE(client.waitForCode(10, 20s, 2));
    EXPECT_EQ(cmd().runs(), 1u);
    EXPECT_TRUE(log.contains("Start Waiting For IPC Message ..."));
    EXPECT_FALSE(exited());
}

// The process has no usable options but keeps telling the client why, once a second: 600 reports,
// then exit code 1 one second after the last.
TEST_F(EntryTest, MissingOptionIsReportedEverySecondForTenMinutesThenExitCodeOne)
{
    start(Script{{blockingRun()}, false}, {"--gameid"});
    for (std::size_t report = 1; report <= 600; ++report) {
        ASSERT_TRUE(client.waitForCode(101, 20s, report)) << report;
        // The last report is left without an advance, so that the check below can show the process
        // still running after report 600.
        if (report < 600) {
            ASSERT_TRUE(clock.waitForTimers(1));
            clock.advance(1s);
        }
    }
    ASSERT_TRUE(clock.waitForTimers(1));
    EXPECT_FALSE(exited());
    clock.advance(1s);
    EXPECT_EQ(exitCode(), 1);

    const std::vector<Message> messages = client.messages();
    // No heartbeat is sent in this state, although ten minutes pass.
    EXPECT_EQ(messages.size(), 600u) << "nothing but the reports";
    const std::string &report = messages.front().data();
    EXPECT_EQ(
        report.rfind("[parse cmd args] get option value failed gameid: [fetchrelay --contentid:12 ",
                     0),
        0u)
        << report;
    // The report joins its parts with " || ": first the parse errors, then the process lock, the
    // disk and the arguments.
    EXPECT_NE(report.find("]\n || [parse cmd args] get int value failed, gameid: \n || {no process "
                          "lock} || {Path: "
                          + path("game").toStdString()
                          + ", Disk Size: 2199023255552, AvailableSize: 1099511627776, Drive: "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find(" exists, Error: <nil>} || {Arguments: [fetchrelay --contentid:12 "),
              std::string::npos);
    EXPECT_EQ(engine->cmd(), nullptr) << "no download command was made";
    QFile raw(QStringLiteral("packferRaw.log"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        raw.readAll().startsWith("send msg: [parse cmd args] get option value failed gameid"));
}

TEST_F(EntryTest, TheRawLogIsMadeWritableByItsOwnerOnly)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path()));
    // With a umask of 0 nothing is trimmed from the mode of a new file, so the 0644 checked below
    // has to come from the code itself.
    const mode_t umaskBefore = ::umask(0);
    start(Script{{blockingRun()}, false}, {"--gameid"});
    const bool reported = client.waitForCode(101, 20s).has_value();
    ::umask(umaskBefore);
    struct stat st = {};
    // The results are kept and checked after the umask and the directory are restored. Both belong
    // to the whole process, and a failing ASSERT would return before the restore.
    const int statResult = ::stat("packferRaw.log", &st);
    QDir::setCurrent(before);
    ASSERT_TRUE(reported);
    ASSERT_EQ(statResult, 0);
    // The mask keeps the permission bits and drops the file type, which st_mode also holds.
    EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(EntryTest, MissingOptionOnAFullDiskReportsDiskFull)
{
    // With so little space free, code 206 and the space needed replace the parse error report of
    // code 101.
    fakes.freeBytes = 1000;
    start(Script{{blockingRun()}, false}, {"--gameid"});
    const std::optional<Message> first = client.waitForCode(206, 20s);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->data(), R"({"NeedSpaceSize":1048576})");
    ASSERT_TRUE(clock.waitForTimers(1));
    clock.advance(1s);
    ASSERT_TRUE(client.waitForCode(206, 20s, 2));
    EXPECT_EQ(codes(), (std::vector<int>{206, 206}));
}

TEST_F(EntryTest, PauseDuringARunCancelsItsContext)
{
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1));
    client.sendCommand(12, 1);
    // The log line shows that the request has arrived. Moving the clock earlier could end the
    // handler's rest with nothing to take.
    ASSERT_TRUE(log.waitFor("receive pause command"));
    ASSERT_TRUE(clock.waitForTimers(2));
    clock.advance(1s);
    ASSERT_TRUE(cmd().waitForCall("cancelled 1"));
    EXPECT_EQ(cmd().calls(), (std::vector<std::string>{"download 1", "pause", "cancelled 1"}));
    // The scripted command sends this record once its pause is complete, that is, after the run
    // has ended.
    ASSERT_TRUE(client.waitForCode(6, 20s));
    EXPECT_FALSE(exited());
}

TEST_F(EntryTest, CancelPausesTheRunAndExitsWithZeroWithoutAQuitNotice)
{
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1));
    client.sendCommand(12, 3);
    ASSERT_TRUE(log.waitFor("start pause and wait"));
    // Three timers: the handler's rest, the heartbeat ticker and the wait for the pause. Small
    // steps let the rest end and the pause be noticed soon after.
    EXPECT_EQ(driveUntilExit(3, 10ms), 0);
    EXPECT_TRUE(log.contains("receive cancel command, try pause and exit"));
    EXPECT_TRUE(log.contains("check pause complete, current not downloading or pausing"));
    EXPECT_TRUE(log.contains("download cancel, exit"));
    EXPECT_EQ(cmd().calls(), (std::vector<std::string>{"download 1", "pause", "cancelled 1"}));
    const std::vector<int> sent = codes();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), -1), 0);
}

TEST_F(EntryTest, CancelWhosePauseNeverEndsExitsAfterTenSeconds)
{
    start(Script{{blockingRun()}, true});
    ASSERT_TRUE(cmd().waitForRuns(1));
    client.sendCommand(12, 3);
    ASSERT_TRUE(log.waitFor("start pause and wait"));
    // After this second the handler takes the pause and stays stuck in it. Its rest is then gone,
    // which leaves two timers for the drive below.
    ASSERT_TRUE(clock.waitForTimers(3));
    clock.advance(1s);
    EXPECT_EQ(driveUntilExit(2, 1s), 0);
    EXPECT_TRUE(log.contains("check pause state timeout，10 seconds passed"));
    EXPECT_GE(exitedAfter(), 10s);
    EXPECT_LE(exitedAfter(), 12s);
}

TEST_F(EntryTest, AnsweredHeartbeatsKeepTheProcessRunning)
{
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1));
    ASSERT_TRUE(clock.waitForTimers(2));
    // Twelve ticks are 60 seconds, twice the time after which a silent client ends the process.
    for (std::size_t tick = 1; tick <= 12; ++tick) {
        clock.advance(5s);
        // The answer has to be handled before the clock moves on, or the next tick would still see
        // the older one.
        ASSERT_TRUE(log.waitFor("receive heartbeat, time:", tick)) << tick;
        ASSERT_TRUE(clock.waitForTimers(1));
    }
    EXPECT_FALSE(exited());
    EXPECT_EQ(cmd().runs(), 1u);
}

TEST_F(EntryTest, ASilentClientMakesTheProcessPauseAndExitAtTheSixthTick)
{
    client.setAnswerHeartbeats(false);
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1));
    ASSERT_TRUE(clock.waitForTimers(2));
    for (std::size_t tick = 1; tick <= 5; ++tick) {
        clock.advance(5s);
        ASSERT_TRUE(client.waitForCode(10, 20s, tick));
        ASSERT_TRUE(clock.waitForTimers(1));
    }
    // The sixth tick comes at 6 x 5 s = 30 s. It leads to a pause and to exit code 1, where a
    // cancel command exits with 0.
    clock.advance(5s);
    EXPECT_EQ(driveUntilExit(2, 10ms), 1); // the handler's rest and the pause wait
    EXPECT_GE(exitedAfter(), 30s);
    EXPECT_LT(exitedAfter(), 31s);
    EXPECT_TRUE(log.contains("detect heartbeat timeout, has wait for 20 seconds\n"));
    EXPECT_TRUE(log.contains("heartbeat timout, exit"));
    EXPECT_TRUE(cmd().waitForCall("pause"));
}

TEST_F(EntryTest, RateLimitCommandsKeepTheOldLimitOnABadText)
{
    start(Script{{blockingRun()}, false});
    ASSERT_TRUE(cmd().waitForRuns(1));
    client.sendCommand(12, 5, "abc");
    client.sendCommand(12, 5, "100000");
    // One limit comes from the command line and one from the second command. Commands are handled
    // in order, so by then the bad text has been dealt with too.
    ASSERT_TRUE(fakes.waitForRateLimits(2));
    EXPECT_TRUE(log.contains("parse rate limit failed: abc"));
    EXPECT_EQ(log.count("receive rate limit command"), 2u);
    EXPECT_EQ(fakes.rateLimits(), (std::vector<std::int64_t>{2048, 100000}));
}

TEST_F(EntryTest, AFailedRunIsReportedAndALaterRequestStartsANewRun)
{
    ScriptedRun failing;
    failing.raise.emplace(302, "initByVersion failed");
    start(Script{{failing, blockingRun()}, false});
    const std::optional<Message> failure = client.waitForCode(302, 20s);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->frames, (relayclient::Frames{"12", "302", "initByVersion failed"}));
    client.sendCommand(12, 2);
    // The second such line belongs to the client's command; the first comes from the run that the
    // entry starts by itself.
    ASSERT_TRUE(log.waitFor("receive download command", 2));
    ASSERT_TRUE(clock.waitForTimers(2));
    clock.advance(1s);
    // Run 2 takes the second script, the blocking one, so the failure of run 1 has not ended the
    // process.
    ASSERT_TRUE(cmd().waitForRuns(2));
    EXPECT_FALSE(exited());
}

} // namespace
