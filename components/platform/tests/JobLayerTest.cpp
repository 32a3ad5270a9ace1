#include "ChildStarter.h"
#include "JobLayer.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QFile>
#include <QProcess>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using platform::ChildStarter;
using platform::ExitStatus;
using platform::Job;
using platform::LinuxChildStarter;
using platform::StartedChild;
using platform::StartRequest;

namespace joblayertest {

constexpr auto kDeadline = std::chrono::seconds(20);

// Polls `done` until it holds or the deadline passes.
template <class Predicate>
bool eventually(Predicate done)
{
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const char state = text.mid(text.lastIndexOf(')') + 2, 1).at(0);
    return state != 'Z' && state != 'X';
}

bool exists(qint64 pid)
{
    return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

char stateOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    return text.at(text.lastIndexOf(')') + 2);
}

// SIGKILL is pending for the process (sent, not yet acted on).
bool killPending(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigPnd:") || line.startsWith("ShdPnd:")) {
            const quint64 mask = line.mid(7).trimmed().toULongLong(nullptr, 16);
            if (mask & (quint64(1) << (SIGKILL - 1)))
                return true;
        }
    }
    return false;
}

StartRequest shell(const QString &script)
{
    StartRequest request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = QStringList{QStringLiteral("-c"), script};
    return request;
}

// The job's log, as the model writes it.
class JobEvents
{
public:
    Job::Listener listener()
    {
        return [this](Job::Event event, const QString &path) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.append(QString(event == Job::Event::Created ? "Created " : "Exit ") + path);
            m_changed.notify_all();
        };
    }
    bool waitForCount(const QString &line, int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kDeadline, [&] { return m_lines.count(line) >= count; });
    }
    QStringList lines() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_lines;
};

class JobFixture : public SandboxTest
{
protected:
    void SetUp() override { Job::instance().init(m_events.listener()); }
    void TearDown() override { Job::instance().close(); }

    // A job member that runs until it is signalled.
    StartRequest waiting() const
    {
        StartRequest request;
        request.program = m_sleep;
        request.arguments = QStringList{QStringLiteral("600")};
        request.jobMember = true;
        return request;
    }
    std::unique_ptr<StartedChild> start(StartRequest request, int *error = nullptr)
    {
        return m_starter.start(request, error);
    }
    qint64 readPid(const QString &file)
    {
        qint64 pid = 0;
        eventually([&] {
            QFile f(file);
            if (f.open(QIODevice::ReadOnly))
                pid = f.readAll().trimmed().toLongLong();
            return pid > 0;
        });
        return pid;
    }

    JobEvents m_events;
    LinuxChildStarter m_starter;
    const QString m_sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
};

TEST_F(JobFixture, StartReportsExitCodeSignalAndExecErrno)
{
    auto exits = start(shell(QStringLiteral("exit 3")));
    ASSERT_TRUE(exits);
    const auto code = exits->waitForExit(-1);
    ASSERT_TRUE(code);
    EXPECT_FALSE(code->crashed);
    EXPECT_EQ(code->code, 3);

    auto killed = start(shell(QStringLiteral("kill -9 $$")));
    ASSERT_TRUE(killed);
    const auto signal = killed->waitForExit(-1);
    ASSERT_TRUE(signal);
    EXPECT_TRUE(signal->crashed);
    EXPECT_EQ(signal->code, SIGKILL);

    const QString notExecutable = writeFile(QStringLiteral("plain.txt"), "text");
    struct Case
    {
        const char *name;
        StartRequest request;
        int error;
    };
    StartRequest missingFolder = shell(QStringLiteral("exit 0"));
    missingFolder.workingDirectory = path(QStringLiteral("missing"));
    const Case cases[] = {
        {"missing-program", {path(QStringLiteral("none")), {}, {}, {}, false, false}, ENOENT},
        {"bare-name-not-on-path", {QStringLiteral("zorva-no-such-tool"), {}, {}, {}, false, false},
         ENOENT},
        {"not-executable", {notExecutable, {}, {}, {}, false, false}, EACCES},
        {"missing-working-folder", missingFolder, ENOENT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int error = 0;
        EXPECT_EQ(start(c.request, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(JobFixture, ChildGetsItsOwnGroupFolderEnvironmentAndNullOutput)
{
    qputenv("ZORVA_IPC_TOKEN", "relay-token");
    const QString script = QStringLiteral(
        "o=$(readlink /proc/$$/fd/1); { pwd; printf '%s\\n' \"${ZORVA_IPC_TOKEN-unset}\" "
        "\"${EXTRA-unset}\" \"${HOME-unset}\" \"$o\"; ps -o pgid= -p $$; } > \"$OUT\"");

    StartRequest game = shell(script);
    game.workingDirectory = path();
    game.nullStdout = true;
    game.environmentChanges = {{QStringLiteral("OUT"), path(QStringLiteral("game.txt"))},
                               {QStringLiteral("EXTRA"), QStringLiteral("x y")},
                               {QStringLiteral("HOME"), QString()}};
    auto child = start(game);
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->waitForExit(-1));
    QFile out(path(QStringLiteral("game.txt")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = out.readAll().split('\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(QFileInfo(QString(lines[0])).canonicalFilePath(), QFileInfo(path()).canonicalFilePath());
    EXPECT_EQ(lines[1], "unset");
    EXPECT_EQ(lines[2], "x y");
    EXPECT_EQ(lines[3], "unset");
    EXPECT_EQ(lines[4], "/dev/null");
    EXPECT_EQ(lines[5].trimmed().toLongLong(), child->pid());

    // The downloader program's start passes the token in its own environment.
    StartRequest downloader = shell(QStringLiteral("printf %s \"$ZORVA_IPC_TOKEN\" > \"$OUT\""));
    downloader.environmentChanges = {
        {QStringLiteral("OUT"), path(QStringLiteral("downloader.txt"))},
        {QStringLiteral("ZORVA_IPC_TOKEN"), QStringLiteral("relay-token")}};
    auto second = start(downloader);
    ASSERT_TRUE(second);
    ASSERT_TRUE(second->waitForExit(-1));
    QFile token(path(QStringLiteral("downloader.txt")));
    ASSERT_TRUE(token.open(QIODevice::ReadOnly));
    EXPECT_EQ(token.readAll(), "relay-token");

    EXPECT_EQ(qgetenv("ZORVA_IPC_TOKEN"), "relay-token");
    EXPECT_FALSE(qEnvironmentVariableIsSet("EXTRA"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("OUT"));
    qunsetenv("ZORVA_IPC_TOKEN");
}

// A start set up on a QProcess: its program, arguments and folder, and exactly its environment.
TEST_F(JobFixture, RequestOfAProcessGivesTheChildExactlyItsEnvironment)
{
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments({QStringLiteral("-c"),
                          QStringLiteral("printf '%s|%s|%s|%s' \"${HOME-unset}\" \"${EMPTY-unset}\" "
                                         "\"$GAME\" \"${ZORVA_IPC_TOKEN-unset}\" > \"$OUT\"")});
    process.setWorkingDirectory(path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("HOME"));
    environment.insert(QStringLiteral("EMPTY"), QString());
    environment.insert(QStringLiteral("GAME"), QStringLiteral("a b"));
    environment.insert(QStringLiteral("OUT"), path(QStringLiteral("env.txt")));
    environment.insert(QStringLiteral("ZORVA_IPC_TOKEN"), QStringLiteral("never"));
    process.setProcessEnvironment(environment);

    const StartRequest request = platform::startRequestOf(process);
    EXPECT_EQ(request.program, process.program());
    EXPECT_EQ(request.arguments, process.arguments());
    EXPECT_EQ(request.workingDirectory, path());
    EXPECT_FALSE(request.environmentChanges.contains(QStringLiteral("PATH"))) << "unchanged";
    auto child = start(request);
    ASSERT_TRUE(child);
    ASSERT_GE(child->descriptor(), 0);
    pollfd ended{child->descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&ended, 1, 20000), 1) << "the descriptor tells the end";
    ASSERT_TRUE(child->waitForExit(0));
    QFile out(path(QStringLiteral("env.txt")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), "unset||a b|unset");

    // No environment of its own: the client's.
    EXPECT_TRUE(platform::startRequestOf(QProcess()).environmentChanges.isEmpty());
}

TEST_F(JobFixture, AssignedProcessIsLoggedAtStartAndExit)
{
    StartRequest request = waiting();
    auto child = start(request);
    ASSERT_TRUE(child);
    EXPECT_EQ(Job::instance().assignProcess(child->pid()), 0);
    EXPECT_EQ(Job::instance().assignProcess(child->pid()), 0);
    const QString sleep = QFileInfo(m_sleep).canonicalFilePath();
    ASSERT_TRUE(m_events.waitForCount("Created " + sleep, 1));
    ::kill(static_cast<pid_t>(child->pid()), SIGTERM);
    ASSERT_TRUE(m_events.waitForCount("Exit " + sleep, 1));
    ASSERT_TRUE(child->waitForExit(-1));
    EXPECT_EQ(m_events.lines(), QStringList({"Created " + sleep, "Exit " + sleep}));

    EXPECT_EQ(Job::instance().assignProcess(child->pid()), ESRCH);
    EXPECT_EQ(Job::instance().assignProcess(0), ESRCH);
}

TEST_F(JobFixture, MembersGrandchildJoinsAndBothEndWithTheJob)
{
    StartRequest request = shell(QStringLiteral("\"$SLEEP\" 600 & echo $! > \"$OUT\"; wait"));
    request.jobMember = true;
    request.environmentChanges = {{QStringLiteral("SLEEP"), m_sleep},
                                  {QStringLiteral("OUT"), path(QStringLiteral("pid"))}};
    auto driver = start(request);
    ASSERT_TRUE(driver);
    Job::instance().assignProcess(driver->pid());
    const qint64 grandchild = readPid(path(QStringLiteral("pid")));
    ASSERT_GT(grandchild, 0);
    ASSERT_TRUE(m_events.waitForCount("Created " + QFileInfo(m_sleep).canonicalFilePath(), 1));

    Job::instance().close();
    EXPECT_FALSE(exists(grandchild)) << "the grandchild is neither running nor a zombie";
    const auto status = driver->waitForExit(-1);
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->crashed);
    EXPECT_EQ(status->code, SIGKILL);
}

TEST_F(JobFixture, MemberInTheClientsOwnGroupIsKilledAlone)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(child, 0);
    ASSERT_EQ(::getpgid(child), ::getpgrp());
    EXPECT_EQ(Job::instance().assignProcess(child), 0);
    Job::instance().close();
    EXPECT_FALSE(exists(child));
    EXPECT_EQ(::kill(0, 0), 0) << "the test's own group was not signalled";
}

TEST_F(JobFixture, WatcherReapsDetachedAndUnclaimedOrphansButNeverAHeldChild)
{
    Job::instance().setOrphanGrace(std::chrono::hours(1));

    // A waited child that has ended stays the holder's until it reads the status.
    auto held = start(shell(QStringLiteral("exit 3")));
    ASSERT_TRUE(held);
    ASSERT_TRUE(eventually([&] { return stateOf(held->pid()) == 'Z'; }));

    // Two orphans come back to the client as zombies; one is claimed.
    StartRequest orphans = shell(QStringLiteral(
        "sh -c 'echo $$ > \"$A\"; read x' < /dev/null & sh -c 'echo $$ > \"$B\"' & exit 0"));
    orphans.environmentChanges = {{QStringLiteral("A"), path(QStringLiteral("a"))},
                                  {QStringLiteral("B"), path(QStringLiteral("b"))}};
    auto orphanParent = start(orphans);
    ASSERT_TRUE(orphanParent);
    ASSERT_TRUE(orphanParent->waitForExit(-1));
    const qint64 claimed = readPid(path(QStringLiteral("a")));
    const qint64 unclaimed = readPid(path(QStringLiteral("b")));
    ASSERT_GT(claimed, 0);
    ASSERT_GT(unclaimed, 0);
    Job::instance().claim(claimed);
    ASSERT_TRUE(eventually([&] { return stateOf(claimed) == 'Z' && stateOf(unclaimed) == 'Z'; }));

    Job::instance().setOrphanGrace(std::chrono::milliseconds(0));
    EXPECT_TRUE(eventually([&] { return !exists(unclaimed); }));
    EXPECT_EQ(stateOf(claimed), 'Z');
    EXPECT_EQ(::waitpid(static_cast<pid_t>(claimed), nullptr, 0), claimed);
    Job::instance().release(claimed);

    const auto status = held->waitForExit(0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->code, 3);

    int error = 0;
    const auto detached = m_starter.startDetached(shell(QStringLiteral("exit 0")), &error);
    ASSERT_TRUE(detached) << error;
    EXPECT_TRUE(eventually([&] { return !exists(*detached); }));
}

TEST_F(JobFixture, MemberStartedOnAPassingThreadOutlivesThatThread)
{
    // The parent-death signal follows the forking thread, so a member asked for on a thread
    // that then ends is forked on the job's thread.
    StartRequest request = waiting();
    std::unique_ptr<StartedChild> child;
    pid_t passing = 0;
    std::thread([&] {
        passing = ::gettid();
        child = start(request);
    }).join();
    ASSERT_TRUE(child);
    // A thread's task is released only after its exit sent the signal.
    ASSERT_TRUE(eventually(
        [&] { return !QFileInfo::exists(QStringLiteral("/proc/self/task/%1").arg(passing)); }));
    EXPECT_FALSE(killPending(child->pid()));
    EXPECT_TRUE(isRunning(child->pid()));
    ::kill(static_cast<pid_t>(child->pid()), SIGKILL);
    ASSERT_TRUE(child->waitForExit(-1));
}

TEST(ScriptedChildStarter, AnswersWithTheScriptedPidOrError)
{
    platform::ScriptedChildStarter starter;
    starter.script({4242, 0, {false, 7}});
    starter.script({0, EACCES, {}});
    int error = 0;
    auto child = starter.start(shell(QStringLiteral("a")), &error);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->pid(), 4242);
    EXPECT_EQ(child->waitForExit(-1)->code, 7);
    EXPECT_EQ(starter.start(shell(QStringLiteral("b")), &error), nullptr);
    EXPECT_EQ(error, EACCES);
    ASSERT_EQ(starter.requests().size(), 2);
    EXPECT_EQ(starter.requests().at(1).arguments.at(1), QStringLiteral("b"));
}

} // namespace joblayertest
