/*
 * Checks process listing, memory figures and process handles from two sides. A made-up /proc tree
 * in the sandbox gives exact control over odd names, zombies and missing files, and the layer is
 * pointed at it through its root argument. A real child process then covers what plain files
 * cannot show: opening by id and start time, signalling, and a handle that stays valid after the
 * process is reaped.
 */
#include "ProcessLayer.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

using platform::LinuxProcessLayer;
using platform::ProcessEntry;

namespace {

// A /proc tree with one process of each kind the snapshot must tell apart.
class ProcessLayerFixture : public SandboxTest
{
protected:
    void SetUp() override
    {
        // The stat text begins with pid, name in parentheses, state and parent pid. The short
        // lines here stop before field 22, so their start time is expected as 0.
        addProcess(1, "1 (init) S 0 1 1", "/sbin/init");
        // A name with blanks and parentheses; a program replaced by an update.
        addProcess(42, "42 (my (odd) name) S 7 42 42", "/opt/game/bin/game (deleted)");
        // State Z marks a zombie: it has an executable link, yet it must be missing from the
        // snapshot and from a single lookup.
        addProcess(50, "50 (ended) Z 1 50 50", "/usr/bin/ended");
        // Another user's processes: no readable executable link.
        addProcess(60, "60 (other) S 1 60 60", {});
        // The length is passed because the text holds NUL bytes: 19 for the path, 1, 6 for the
        // flag, 1, which makes 27. Without it the array would end at the first NUL and lose the
        // flag.
        writeFile(QStringLiteral("proc/60/cmdline"),
                  QByteArray("/usr/bin/other-tool\0--flag\0", 27));
        addProcess(70, "70 (kworker/0:1-events) I 2 0 0", {});
        writeFile(QStringLiteral("proc/70/cmdline"), {});
        // The name expected later is this 15-character one, not the longer name in the stat line,
        // so comm is what counts when there is neither link nor command line.
        writeFile(QStringLiteral("proc/70/comm"), "kworker/0:1-eve\n");
        // A name that holds a line end and a ')'; its start time (field 22) is given.
        addProcess(80, "80 (a) b\nc) S 60 80 80 0 -1 4194560 0 0 0 0 0 0 0 0 20 0 1 0 12345", {});
        writeFile(QStringLiteral("proc/80/cmdline"), {});
        writeFile(QStringLiteral("proc/80/comm"), "a) b\nc\n");
        addProcess(100, "100 (late) R 42 100 100", "/usr/bin/late");
        // A folder in proc whose name is not a number must not turn up as a process.
        writeFile(QStringLiteral("proc/self/stat"), "not a pid folder");
    }

    void addProcess(int pid, const QByteArray &stat, const QString &exeTarget)
    {
        const QString folder = QStringLiteral("proc/%1/").arg(pid);
        // Adds three more fields and the line end. For pid 80 the given text ends exactly at field
        // 22, so the start time is followed by further fields as in a real stat line.
        writeFile(folder + QStringLiteral("stat"), stat + " 0 0 0\n");
        // An empty target leaves the link out, which is how a process without a readable
        // executable is set up. The target itself need not exist, as a link may dangle.
        if (!exeTarget.isEmpty())
            QFile::link(exeTarget, path(folder + QStringLiteral("exe")));
    }
};

TEST_F(ProcessLayerFixture, SnapshotListsLiveProcessesInPidOrder)
{
    const LinuxProcessLayer layer(path());
    const auto entries = layer.snapshot();
    ASSERT_TRUE(entries.has_value());

    struct Expected
    {
        quint32 pid;
        quint32 parentPid;
        QString exeName;
        QString imagePath;
        quint64 startTime;
    };
    // The name comes from the executable path if there is one: pid 42 gives "game", not "my (odd)
    // name", and the " (deleted)" mark is cut off. Pid 60 falls back to the first command line
    // argument, pids 70 and 80 to comm. Order is by number, so 100 comes last although it would
    // sort before 42 as text.
    const QList<Expected> expected = {
        {1, 0, "init", "/sbin/init", 0}, {42, 7, "game", "/opt/game/bin/game", 0},
        {60, 1, "other-tool", "", 0},    {70, 2, "kworker/0:1-eve", "", 0},
        {80, 60, "a) b\nc", "", 12345},  {100, 42, "late", "/usr/bin/late", 0},
    };
    ASSERT_EQ(entries->size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].pid);
        const ProcessEntry &entry = entries->at(i);
        EXPECT_EQ(entry.pid, expected[i].pid);
        EXPECT_EQ(entry.parentPid, expected[i].parentPid);
        EXPECT_EQ(entry.exeName, expected[i].exeName);
        EXPECT_EQ(entry.imagePath, expected[i].imagePath);
        EXPECT_EQ(entry.startTime, expected[i].startTime);
        EXPECT_EQ(entry.canBeOpened(), !expected[i].imagePath.isEmpty());
    }
}

TEST_F(ProcessLayerFixture, SingleProcessLeavesOutZombiesAndGoneIds)
{
    const LinuxProcessLayer layer(path());
    // If the process were not found, the default entry would stand in and its parent pid would be
    // compared with 7, so a miss fails the check without dereferencing an empty result.
    EXPECT_EQ(layer.process(42).value_or(ProcessEntry()).parentPid, 7u);
    EXPECT_FALSE(layer.process(50).has_value());
    EXPECT_FALSE(layer.process(51).has_value());
}

TEST_F(ProcessLayerFixture, UnreadableProcessTableReportsErrno)
{
    const LinuxProcessLayer layer(path(QStringLiteral("missing")));
    int error = 0;
    EXPECT_FALSE(layer.snapshot(&error).has_value());
    EXPECT_EQ(error, ENOENT);
}

TEST_F(ProcessLayerFixture, MemoryFiguresComeFromSmapsRollupAndStatus)
{
    writeFile(
        QStringLiteral("proc/42/smaps_rollup"),
        "00400000-7fff0000 ---p 00000000 00:00 0 [rollup]\n"
        "Rss:              20480 kB\nPrivate_Clean:      1024 kB\nPrivate_Dirty:      3072 kB\n");
    writeFile(QStringLiteral("proc/42/status"),
              "Name:\tgame\nVmRSS:\t   20480 kB\nRssAnon:\t    6144 kB\nVmSwap:\t    2048 kB\n");
    const LinuxProcessLayer layer(path());

    // Private clean and private dirty pages are added: 1024 + 3072 = 4096. The Rss line must not
    // be counted.
    EXPECT_EQ(layer.privateWorkingSetKiB(42).value_or(-1), 4096);
    const auto memory = layer.memory(42);
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->resident, 20480);
    EXPECT_EQ(memory->residentAnonymous, 6144);
    EXPECT_EQ(memory->swapped, 2048);

    // Pid 1 is a listed process but has neither memory file, so no value is given instead of a
    // zero.
    EXPECT_FALSE(layer.privateWorkingSetKiB(1).has_value());
    EXPECT_FALSE(layer.memory(1).has_value());
}

// A process as the real /proc shows it, with a child that waits for its standard input to close.
class ProcessLayerChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // With no arguments cat blocks on its open input pipe, so the process lives until the test
        // ends it.
        child.start(QStringLiteral("cat"), QStringList());
        ASSERT_TRUE(child.waitForStarted());
        pid = static_cast<quint32>(child.processId());
    }
    void TearDown() override
    {
        child.kill();
        child.waitForFinished();
    }

    QProcess child;
    quint32 pid = 0;
};

TEST_F(ProcessLayerChild, OpeningAnEntryRefusesAProcessWithAnotherStartTime)
{
    const LinuxProcessLayer layer;
    const auto entry = layer.process(pid);
    ASSERT_TRUE(entry.has_value());
    // Start time 0 stands for unknown. A positive value also keeps the "- 1" case below from
    // wrapping around, as the type is unsigned.
    ASSERT_GT(entry->startTime, 0u);

    struct Case
    {
        const char *name;
        quint64 startTime;
        bool opens;
    };
    // A pid may be reused, so only pid and start time together identify a process. Any difference,
    // earlier or later, is refused with ESRCH, and so is an unknown time.
    const Case cases[] = {
        {"started as listed", entry->startTime, true},
        {"id given out again since", entry->startTime + 1, false},
        {"listed start later than the process's", entry->startTime - 1, false},
        {"start time unknown", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProcessEntry listed = *entry;
        listed.startTime = c.startTime;
        int error = 0;
        const auto handle = layer.open(listed, &error);
        EXPECT_EQ(handle != nullptr, c.opens);
        EXPECT_EQ(error, c.opens ? 0 : ESRCH);
    }
    EXPECT_EQ(child.state(), QProcess::Running) << "a refused opening signals nothing";
}

TEST_F(ProcessLayerChild, AHandleOutlivesItsReapedProcess)
{
    const LinuxProcessLayer layer;
    int error = 0;
    const auto handle = layer.open(*layer.process(pid), &error);
    ASSERT_NE(handle, nullptr);
    // The handle is taken while the process runs; the same handle is used again after
    // waitForFinished has reaped the child.
    EXPECT_EQ(handle->exitCode(), platform::kStillActive);
    EXPECT_TRUE(handle->sendSignal(SIGTERM));
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit); // reaped: the id is free to be given out

    // A zero timeout only polls, so true means the end was already known without waiting.
    EXPECT_TRUE(handle->wait(0));
    // The process died from SIGTERM and was reaped by QProcess, not through the handle; the code
    // expected here is 0.
    EXPECT_EQ(handle->exitCode(), 0u);
    EXPECT_TRUE(handle->sendSignal(SIGKILL)) << "an ended process counts as signalled";
    EXPECT_TRUE(handle->terminate());
}

} // namespace
