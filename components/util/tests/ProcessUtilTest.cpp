#include "ProcessUtil.h"

#include "FakeSystemInfoLayer.h"
#include "Locations.h"
#include "ProbeCopy.h"
#include "ProcessLayer.h"
#include "QtPrinters.h"
#include "Sandbox.h"
#include "TestLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <future>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using platform::ProcessEntry;

namespace {

const QString kProbe = QStringLiteral(ZG_TESTPROBE);
const QString kPidReuse = QStringLiteral(ZG_PIDREUSE);

// A file name no other test (nor anything else on the machine) uses: the tests end processes by
// name and must only ever hit their own.
QString uniqueName()
{
    return QStringLiteral("zg%1").arg(QRandomGenerator::global()->generate64() & 0xFFFFFFFFFFull,
                                      10, 16, QLatin1Char('0'));
}

// A process that drops to another user before it runs its program (only root may).
class UserProcess : public QProcess
{
public:
    explicit UserProcess(uid_t user)
        : m_user(user)
    {}

protected:
    void setupChildProcess() override
    {
        if (m_user == ::getuid())
            return;
        if (::setgroups(0, nullptr) != 0 || ::setgid(m_user) != 0 || ::setuid(m_user) != 0)
            ::_exit(126);
    }

private:
    uid_t m_user;
};

// The probe program started from `program` with `arguments` as `user`, ready once constructed.
class Probe
{
public:
    explicit Probe(const QString &program, const QStringList &arguments = {},
                   uid_t user = ::getuid())
        : m_process(user)
    {
        m_process.start(program, arguments);
        while (!m_process.canReadLine() && m_process.waitForReadyRead(30000)) {
        }
        EXPECT_EQ(m_process.readLine().trimmed(), QByteArray("ready")) << program.toStdString();
    }
    ~Probe()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }

    quint32 pid() const { return static_cast<quint32>(m_process.processId()); }
    // Lets the probe end on its own and waits for that.
    void finish()
    {
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(30000));
    }
    // True when the probe ended (by itself or killed) within the time-out.
    bool ended()
    {
        return m_process.waitForFinished(30000) || m_process.state() == QProcess::NotRunning;
    }
    QProcess &process() { return m_process; }

private:
    UserProcess m_process;
};

class FakeProcessLayer : public platform::ProcessLayer
{
public:
    std::optional<QList<ProcessEntry>> snapshot(int *) const override { return entries; }
    std::optional<ProcessEntry> process(quint32 pid) const override
    {
        for (const ProcessEntry &entry : entries) {
            if (entry.pid == pid)
                return entry;
        }
        return std::nullopt;
    }
    std::unique_ptr<platform::ProcessHandle> open(quint32, int *error) const override
    {
        *error = openError;
        return nullptr;
    }
    std::unique_ptr<platform::ProcessHandle> open(const ProcessEntry &entry,
                                                  int *error) const override
    {
        return open(entry.pid, error);
    }
    std::optional<qint64> privateWorkingSetKiB(quint32) const override { return std::nullopt; }
    std::optional<platform::ProcessMemoryKiB> memory(quint32) const override
    {
        return std::nullopt;
    }

    QList<ProcessEntry> entries;
    int openError = EPERM;
};

class ProcessUtilTest : public SandboxTest
{
protected:
    void TearDown() override
    {
        platform::ProcessLayer::setInstance(nullptr);
        QDir::setCurrent(m_startFolder);
    }

    // A copy of the probe program at `relative` in the sandbox.
    QString installProbe(const QString &relative)
    {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        EXPECT_TRUE(QFile::copy(kProbe, target));
        QFile::setPermissions(target, QFile::permissions(kProbe));
        return target;
    }

    std::shared_ptr<FakeProcessLayer> useFakeLayer()
    {
        auto layer = std::make_shared<FakeProcessLayer>();
        platform::ProcessLayer::setInstance(layer);
        return layer;
    }

private:
    QString m_startFolder = QDir::currentPath();
};

// The command that runs a program as the first process of a private pid namespace with its own
// /proc: directly when this user may, else inside a user namespace. Empty, with the reason, when
// the machine allows neither.
QStringList pidNamespaceCommand(QString &whyNot)
{
    const QStringList pidNamespace = {"--pid", "--fork", "--kill-child", "--mount-proc"};
    const QList<QStringList> variants
        = {pidNamespace, QStringList{"--user", "--map-root-user"} + pidNamespace};
    for (const QStringList &flags : variants) {
        QProcess unshare;
        unshare.start(QStringLiteral("unshare"), flags + QStringList{QStringLiteral("true")});
        if (!unshare.waitForFinished(60000)) {
            whyNot = unshare.errorString();
            continue;
        }
        if (unshare.exitStatus() == QProcess::NormalExit && unshare.exitCode() == 0)
            return QStringList{QStringLiteral("unshare")} + flags;
        whyNot = QString::fromLocal8Bit(unshare.readAllStandardError()).trimmed();
    }
    return {};
}

QList<quint32> sorted(QList<quint32> pids)
{
    std::sort(pids.begin(), pids.end());
    return pids;
}

TEST_F(ProcessUtilTest, MatchesByFileNameOrStrictPath)
{
    const QString name = uniqueName();
    Probe first(installProbe(QStringLiteral("a/") + name));
    Probe second(installProbe(QStringLiteral("b/") + name));
    QDir::setCurrent(path());

    struct Case
    {
        const char *name;
        QString designation;
        bool strict;
        QList<quint32> expected;
    };
    const QList<quint32> both = sorted({first.pid(), second.pid()});
    const QList<Case> cases = {
        {"bare name", name, false, both},
        {"name in other case", name.toUpper(), false, both},
        {"path of one, not strict", path(QStringLiteral("a/")) + name, false, both},
        {"strict absolute path", path(QStringLiteral("a/")) + name, true, {first.pid()}},
        {"strict relative path", QStringLiteral("b/") + name, true, {second.pid()}},
        {"strict path with dot segments",
         path(QStringLiteral("b/../a/")) + name,
         true,
         {first.pid()}},
        {"strict path in other case", path(QStringLiteral("a/")) + name.toUpper(), true, {}},
        {"bare name in strict mode", name, true, {}},
        {"other name", uniqueName(), false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Util::getPidsOfExecutable(c.designation, c.strict), c.expected);
        EXPECT_EQ(Util::isExecutableRunning(c.designation, c.strict), !c.expected.isEmpty());
    }
}

TEST_F(ProcessUtilTest, BinaryReplacedAfterStartStillMatchesItsPath)
{
    const QString name = uniqueName();
    const QString program = installProbe(QStringLiteral("c/") + name);
    Probe probe(program);
    installProbe(QStringLiteral("c/") + name); // removed and copied anew, as an update does

    EXPECT_EQ(Util::getPidsOfExecutable(program, true), QList<quint32>{probe.pid()});
    EXPECT_EQ(Util::getProcessName(probe.pid()), name);
}

TEST_F(ProcessUtilTest, UnopenableProcessesMatchBySnapshotNameInBothModes)
{
    const auto layer = useFakeLayer();
    layer->entries = {{10, 1, "game", "/x/game"},
                      {11, 1, "GAME", ""},
                      {12, 1, "Game", "/y/Game"},
                      {13, 1, "tool", ""}};
    EXPECT_EQ(Util::getPidsOfExecutable("game", false), (QList<quint32>{10, 11, 12}));
    EXPECT_EQ(Util::getPidsOfExecutable("/x/game", true), (QList<quint32>{10, 11}));
    EXPECT_EQ(Util::getPidsOfExecutable("/z/game", true), QList<quint32>{11});
    EXPECT_EQ(Util::findProcessId("game", false, false), 10u);
    EXPECT_EQ(Util::findProcessId("game", false, true), 12u);
    EXPECT_EQ(Util::findProcessId("none", false, true), 0u);
    EXPECT_EQ(Util::getProcessName(11), QString()); // cannot be opened
    EXPECT_EQ(Util::getProcessName(12), QStringLiteral("Game"));
}

TEST_F(ProcessUtilTest, FindsFirstAndLastAndListsByFolder)
{
    const QString name = uniqueName();
    Probe first(installProbe(QStringLiteral("a/") + name));
    Probe second(installProbe(QStringLiteral("b/") + name));
    const QList<quint32> both = sorted({first.pid(), second.pid()});

    EXPECT_EQ(Util::findProcessId(name, false, false), both.first());
    EXPECT_EQ(Util::findProcessId(name, false, true), both.last());
    EXPECT_EQ(Util::getPidList(name, path(QStringLiteral("a"))), QList<quint32>{first.pid()});
    EXPECT_EQ(Util::getPidList(name.toUpper(), path(QStringLiteral("B")).toUpper()),
              QList<quint32>{second.pid()});
    EXPECT_EQ(Util::getPidList(name, path()), QList<quint32>{});
    EXPECT_EQ(Util::getPidList(QStringLiteral("../b/") + name, path(QStringLiteral("a"))),
              QList<quint32>{})
        << "a name that leads out of the folder finds nothing";
}

TEST_F(ProcessUtilTest, ParentNameAndLivenessFollowTheChild)
{
    const QString name = uniqueName();
    Probe probe(installProbe(name));
    const quint32 pid = probe.pid();
    EXPECT_EQ(Util::getParentProcessId(pid), static_cast<qint64>(::getpid()));
    EXPECT_EQ(Util::getProcessName(pid), name);
    EXPECT_TRUE(Util::isProcessRunning(pid));
    EXPECT_TRUE(Util::isProcessAlive(pid));

    probe.finish();
    EXPECT_EQ(Util::getParentProcessId(pid), -1);
    EXPECT_EQ(Util::getProcessName(pid), QString());
    EXPECT_FALSE(Util::isProcessRunning(pid));
    EXPECT_FALSE(Util::isProcessAlive(pid));
}

TEST_F(ProcessUtilTest, ZombieCountsAsEnded)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0); // not reaped
    const auto pid = static_cast<quint32>(child);
    EXPECT_FALSE(Util::getPidsOfExecutable(QCoreApplication::applicationFilePath(), true)
                     .contains(pid));
    EXPECT_FALSE(Util::getPidsOfExecutable(QFileInfo(QCoreApplication::applicationFilePath()).fileName(), false)
                     .contains(pid));
    EXPECT_FALSE(Util::isProcessRunning(pid));
    EXPECT_FALSE(Util::isProcessAlive(pid));
    EXPECT_TRUE(Util::waitProcessExit(pid, 0, 0));
    ::waitpid(child, nullptr, 0);
}

TEST_F(ProcessUtilTest, WaitProcessExitWithoutWaitKillsAtOnce)
{
    Probe probe(kProbe);
    EXPECT_TRUE(Util::waitProcessExit(probe.pid(), 0, 0));
    ASSERT_TRUE(probe.ended());
    EXPECT_EQ(probe.process().exitStatus(), QProcess::CrashExit);
}

TEST_F(ProcessUtilTest, WaitProcessExitLeavesAChildThatEndsInTime)
{
    Probe probe(kProbe);
    probe.process().closeWriteChannel(); // the probe ends by itself now
    EXPECT_TRUE(Util::waitProcessExit(probe.pid(), 600000, 0));
    ASSERT_TRUE(probe.ended());
    EXPECT_EQ(probe.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.process().exitCode(), 0);
}

TEST_F(ProcessUtilTest, WaitProcessExitSettlesUntilTheKilledProcessHasEnded)
{
    Probe probe(kProbe);
    const quint32 pid = probe.pid();
    EXPECT_TRUE(Util::waitProcessExit(pid, 0, 600000));
    EXPECT_FALSE(Util::isProcessAlive(pid));
    EXPECT_TRUE(Util::waitProcessExit(pid, 0, 0)) << "an ended process counts as ended";
}

TEST_F(ProcessUtilTest, WaitProcessExitOfGoneAndUntouchableProcesses)
{
    Probe probe(kProbe);
    const quint32 gone = probe.pid();
    probe.finish();
    EXPECT_TRUE(Util::waitProcessExit(gone, 0, 0));

    useFakeLayer()->openError = EPERM;
    EXPECT_FALSE(Util::waitProcessExit(4242, 600000, 600000));
}

TEST_F(ProcessUtilTest, KillWithoutAllEndsOnlyTheLastInPidOrder)
{
    const QString program = installProbe(uniqueName());
    Probe a(program), b(program), c(program);
    const quint32 last = std::max({a.pid(), b.pid(), c.pid()});

    Util::killProcessesOfExecutable(QFileInfo(program).fileName(), 0, 0, false, false);

    for (Probe *probe : {&a, &b, &c}) {
        SCOPED_TRACE(probe->pid());
        if (probe->pid() == last)
            EXPECT_TRUE(probe->ended());
        else
            EXPECT_TRUE(Util::isProcessAlive(probe->pid()));
    }
}

TEST_F(ProcessUtilTest, KillByOwnNameNeverEndsTheCaller)
{
    const QString program = installProbe(uniqueName());
    Probe a(program), b(program);

    QProcess caller;
    caller.start(program, {QStringLiteral("kill-own-name")});
    ASSERT_TRUE(caller.waitForFinished(60000));
    EXPECT_EQ(caller.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(caller.readAllStandardOutput().trimmed(), QByteArray("survived"));
    EXPECT_TRUE(a.ended());
    EXPECT_TRUE(b.ended());
}

// Strict mode ends this user's processes of the file itself and nothing else; another user's
// process (made when running as root) is left alone although root could end it.
TEST_F(ProcessUtilTest, StrictKillEndsOnlyThisUsersProcessesOfTheFile)
{
    // Another user must be able to run the copy: a folder everyone may enter.
    QTemporaryDir folder(QStringLiteral("/tmp/zgkill-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeOther
                                             | QFile::ReadOther | QFile::ExeGroup);
    const QString name = uniqueName();
    const QString target = copyProbe(folder.filePath(QStringLiteral("game/") + name));
    const QString elsewhere = copyProbe(folder.filePath(QStringLiteral("other/") + name));
    QFile::setPermissions(QFileInfo(target).absolutePath(), QFile::permissions(folder.path()));
    constexpr uid_t kNobody = 65534;

    struct Row
    {
        const char *name;
        QString program;
        bool anotherUser;
        bool ended;
    };
    const QList<Row> rows = {
        {"ours, the file itself", target, false, true},
        {"ours, same name elsewhere", elsewhere, false, false},
        {"another user's, the file itself", target, true, false},
        {"ours again, the file itself", target, false, true},
    };
    const bool root = ::getuid() == 0;
    std::vector<std::unique_ptr<Probe>> probes;
    for (const Row &row : rows) {
        if (row.anotherUser && !root)
            probes.push_back(nullptr); // only root can start another user's process
        else
            probes.push_back(std::make_unique<Probe>(row.program, QStringList(),
                                                     row.anotherUser ? kNobody : ::getuid()));
    }

    Util::killProcessesOfExecutable(target, 0, 0, true, true);

    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        if (!probes[i])
            continue;
        if (rows[i].ended)
            EXPECT_TRUE(probes[i]->ended());
        else
            EXPECT_TRUE(Util::isProcessAlive(probes[i]->pid()));
    }
}

// A process this user may not signal does not stop a walk over all: the earlier ones still end.
TEST_F(ProcessUtilTest, KillAllPassesOverAProcessItMayNotSignal)
{
    class RefusingLayer : public platform::LinuxProcessLayer
    {
    public:
        using LinuxProcessLayer::open;
        std::unique_ptr<platform::ProcessHandle> open(const ProcessEntry &entry,
                                                      int *error) const override
        {
            if (entry.pid == refused) {
                *error = EPERM;
                return nullptr;
            }
            return LinuxProcessLayer::open(entry, error);
        }
        quint32 refused = 0;
    };
    const QString program = installProbe(uniqueName());
    Probe a(program), b(program);
    const bool aIsLast = a.pid() > b.pid();
    auto layer = std::make_shared<RefusingLayer>();
    layer->refused = aIsLast ? a.pid() : b.pid(); // the walk meets it first
    platform::ProcessLayer::setInstance(layer);

    Util::killProcessesOfExecutable(QFileInfo(program).fileName(), 0, 0, false, true);

    EXPECT_TRUE((aIsLast ? b : a).ended());
    EXPECT_TRUE(Util::isProcessAlive(layer->refused));
}

TEST_F(ProcessUtilTest, AProcessNameWithALineEndIsFoundAndEnded)
{
    const QString name = uniqueName() + QStringLiteral("\n) x");
    const QString program = installProbe(name);
    Probe probe(program);

    EXPECT_EQ(Util::getPidsOfExecutable(name, false), QList<quint32>{probe.pid()});
    EXPECT_EQ(Util::getPidsOfExecutable(program, true), QList<quint32>{probe.pid()});
    EXPECT_EQ(Util::getProcessName(probe.pid()), name);
    Util::killProcessesOfExecutable(name, 0, 0, false, true);
    EXPECT_TRUE(probe.ended());
}

// The ended process's id goes to an innocent program after the list was read or after the
// process was opened (see pidreuse.cpp); only the listed process may be signalled.
TEST_F(ProcessUtilTest, AnIdGivenOutAgainLeavesItsNewProgramAlone)
{
    QString whyNot;
    const QStringList unshare = pidNamespaceCommand(whyNot);
    if (unshare.isEmpty())
        GTEST_SKIP() << "no private pid namespace on this machine: " << whyNot.toStdString();
    const QString target = installProbe(uniqueName());

    for (const char *operation : {"kill", "close", "close-all", "taskkill"}) {
        for (const char *moment : {"listed", "opened"}) {
            SCOPED_TRACE(std::string(operation) + ", id given out again once " + moment);
            QProcess run;
            run.start(unshare.first(),
                      unshare.mid(1)
                          + QStringList{kPidReuse, QString::fromLatin1(operation),
                                        QString::fromLatin1(moment), target, kProbe});
            ASSERT_TRUE(run.waitForFinished(60000));
            const QByteArray said = run.readAllStandardOutput().trimmed();
            if (run.exitCode() == 77)
                GTEST_SKIP() << said.toStdString();
            EXPECT_EQ(said, QByteArray("innocent survived"));
            EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        }
    }
}

TEST_F(ProcessUtilTest, EnumProcessesAsyncCallsBackOnAPoolThread)
{
    const QString name = uniqueName();
    const QString program = installProbe(name);
    Probe probe(program);

    struct Seen
    {
        QThread *thread = nullptr;
        QString name, path, parent;
        unsigned long error = 1;
    };
    std::promise<Seen> promise;
    const QString pid = QString::number(probe.pid());
    Util::enumProcessesAsync([&](const QStringList &names, const QStringList &paths,
                                 const QStringList &pids, const QStringList &parents,
                                 unsigned long error) {
        const int i = pids.indexOf(pid);
        promise.set_value(
            {QThread::currentThread(), names.value(i), paths.value(i), parents.value(i), error});
    });
    auto future = promise.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::minutes(1)), std::future_status::ready);
    const Seen seen = future.get();
    EXPECT_NE(seen.thread, QThread::currentThread());
    EXPECT_EQ(seen.name, name);
    EXPECT_EQ(seen.path, program);
    EXPECT_EQ(seen.parent, QString::number(::getpid()));
    EXPECT_EQ(seen.error, 0u);
}

TEST_F(ProcessUtilTest, TaskkillEndsOnlyProcessesOfThatName)
{
    const QString target = installProbe(uniqueName());
    const QString bystander = installProbe(uniqueName());
    Probe a(target), b(target), other(bystander);

    Util::taskkill(QFileInfo(target).fileName().toUpper());

    EXPECT_TRUE(a.ended());
    EXPECT_TRUE(b.ended());
    EXPECT_TRUE(Util::isProcessAlive(other.pid()));
}

// The confined form ends this user's copies inside the folder and nothing else: not the same
// name outside, not a link inside that leads out, not another user's copy inside (made when
// running as root), and nothing at all for an empty name or folder.
TEST_F(ProcessUtilTest, TaskkillInFolderEndsOnlyThisUsersProcessesInsideTheFolder)
{
    QTemporaryDir folder(QStringLiteral("/tmp/zgkill-XXXXXX"));
    ASSERT_TRUE(folder.isValid());
    QFile::setPermissions(folder.path(), QFile::permissions(folder.path()) | QFile::ExeOther
                                             | QFile::ReadOther | QFile::ExeGroup);
    const QString name = uniqueName();
    const QString game = folder.filePath(QStringLiteral("game"));
    const QString inside = copyProbe(game + QStringLiteral("/bin/") + name);
    const QString outside = copyProbe(folder.filePath(QStringLiteral("other/") + name));
    QDir().mkpath(game + QStringLiteral("/link"));
    const QString linkOut = game + QStringLiteral("/link/") + name;
    ASSERT_TRUE(QFile::link(outside, linkOut));
    QFile::setPermissions(game, QFile::permissions(folder.path()));
    QFile::setPermissions(game + QStringLiteral("/bin"), QFile::permissions(folder.path()));
    constexpr uid_t kNobody = 65534;
    const bool root = ::getuid() == 0;

    Probe ours(inside), sameNameOutside(outside), throughLink(linkOut);
    std::unique_ptr<Probe> anotherUser;
    if (root)
        anotherUser = std::make_unique<Probe>(inside, QStringList(), kNobody);

    Util::taskkillInFolder(name, QString());
    Util::taskkillInFolder(QString(), game);
    Util::taskkillInFolder(name.toUpper(), game + QStringLiteral("/"));

    EXPECT_TRUE(ours.ended());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(Util::isProcessAlive(sameNameOutside.pid()));
    EXPECT_TRUE(Util::isProcessAlive(throughLink.pid()));
    if (anotherUser)
        EXPECT_TRUE(Util::isProcessAlive(anotherUser->pid()));
}

TEST_F(ProcessUtilTest, MutexExistsWhileItsHolderRuns)
{
    const QString folder = platform::runtimeDir() + QStringLiteral("/mutex");
    QDir().mkpath(folder);
    {
        Probe holder(kProbe, {QStringLiteral("lock"), folder + QStringLiteral("/Global_game")});
        EXPECT_TRUE(Util::isMutexExisting("Global/game"));
        EXPECT_TRUE(Util::isMutexExisting("Global\\game"));
        EXPECT_FALSE(Util::isMutexExisting("Global/other"));
        holder.finish();
    }
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Global_game")));
    EXPECT_FALSE(Util::isMutexExisting("Global/game"));
}

TEST_F(ProcessUtilTest, MutexNamesStayInsideTheMutexFolder)
{
    const QString outside = platform::runtimeDir() + QStringLiteral("/escaped");
    Probe holder(kProbe, {QStringLiteral("lock"), outside});
    EXPECT_FALSE(Util::isMutexExisting("../escaped"));
    EXPECT_FALSE(Util::isMutexExisting(".."));
    EXPECT_FALSE(Util::isMutexExisting(""));
}

TEST_F(ProcessUtilTest, WorkingSetsOfOwnAndOtherProcesses)
{
    {
        std::vector<char> touched(16 << 20, 1); // 16 MiB of private, resident memory
        EXPECT_GE(Util::privateWorkingSet(static_cast<quint32>(::getpid())), 16);
        EXPECT_EQ(touched.back(), 1);
    }
    EXPECT_TRUE(Util::releaseOwnWorkingSet());

    const QString program = installProbe(uniqueName());
    EXPECT_TRUE(Util::releaseCefPhysicalMemory(program)) << "no process: nothing failed";
    Probe probe(program);
    EXPECT_FALSE(Util::emptyWorkingSet(probe.pid()));
    EXPECT_FALSE(Util::releaseCefPhysicalMemory(program));
    probe.finish();
    EXPECT_EQ(Util::privateWorkingSet(probe.pid()), -1);
}

TEST(PlatformChecks, AnswerForThisPlatform)
{
    TestLog log;
    EXPECT_TRUE(Util::isWindows10OrGreater());
    const auto older = std::make_shared<platform::FakeSystemInfoLayer>();
    older->setWindows10OrGreater(false);
    platform::SystemInfoLayer::setInstance(older);
    EXPECT_FALSE(Util::isWindows10OrGreater()) << "the system layer answers";
    platform::SystemInfoLayer::setInstance(nullptr);
    quint32 major = 7, minor = 8, build = 9;
    Util::getWindowsVersionNumbers(major, minor, build);
    EXPECT_EQ(QList<quint32>({major, minor, build}), QList<quint32>({7, 8, 9}));
    EXPECT_FALSE(Util::isRunningUnderWine());
    EXPECT_FALSE(Util::isRunningUnderWine());
    EXPECT_EQ(log.count("[Wine] isRunningUnderWine=false"), 1);

    Util::setRunningUnderWineAnswer([] { return true; });
    EXPECT_TRUE(Util::isRunningUnderWine()) << "a test's answer";
    Util::setRunningUnderWineAnswer({});
    EXPECT_FALSE(Util::isRunningUnderWine()) << "the platform's again";
}

// The processor flags the kernel lists for the first processor.
QList<QByteArray> kernelCpuFlags()
{
    QFile cpuinfo(QStringLiteral("/proc/cpuinfo"));
    EXPECT_TRUE(cpuinfo.open(QIODevice::ReadOnly));
    for (const QByteArray &line : cpuinfo.readAll().split('\n')) {
        if (line.startsWith("flags"))
            return line.split(':').value(1).split(' ');
    }
    return {};
}

TEST(PlatformChecks, AvxAgreesWithTheKernel)
{
    EXPECT_EQ(Util::isAvxSupported(), kernelCpuFlags().contains("avx"));
}

TEST(PlatformChecks, AvxNeedsTheProcessorsBitAndTheSystemsSavedState)
{
    constexpr quint32 kAvx = 1u << 28;
    const struct
    {
        const char *name;
        std::optional<quint32> leaf1Ecx;
        std::optional<quint64> savedState;
        bool avx;
    } rows[] = {
        {"no leaf 1", std::nullopt, 0x7, false},
        {"no AVX bit", ~kAvx, 0x7, false},
        {"XSAVE not enabled", kAvx, std::nullopt, false},
        {"AVX state not saved", kAvx, 0x3, false},
        {"SSE state not saved", kAvx, 0x5, false},
        {"both saved", kAvx, 0x7, true},
        {"with more state", kAvx, 0xe7, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
        if (row.leaf1Ecx)
            layer->setCpuid(1, 0, {0, 0, *row.leaf1Ecx, 0});
        layer->setExtendedStateMask(row.savedState);
        platform::SystemInfoLayer::setInstance(layer);
        EXPECT_EQ(Util::isAvxSupported(), row.avx);
    }
    platform::SystemInfoLayer::setInstance(nullptr);
}

TEST(PlatformChecks, Avx2NeedsLeafSevenAndItsBit)
{
    const struct
    {
        std::optional<quint32> highestLeaf; // leaf 0's EAX; nothing: no standard leaves
        std::optional<quint32> leaf7Ebx;
        bool avx2;
    } rows[] = {
        {std::nullopt, std::nullopt, false},
        {6, 1u << 5, false},
        {7, std::nullopt, false},
        {7, 0, false},
        {7, ~(1u << 5), false},
        {7, 1u << 5, true},
        {0x20, (1u << 5) | (1u << 3), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.highestLeaf.value_or(0));
        auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
        if (row.highestLeaf)
            layer->setCpuid(0, 0, {*row.highestLeaf, 0, 0, 0});
        if (row.leaf7Ebx)
            layer->setCpuid(7, 0, {0, *row.leaf7Ebx, 0, 0});
        platform::SystemInfoLayer::setInstance(layer);
        EXPECT_EQ(Util::isAvx2Supported(), row.avx2);
    }
    platform::SystemInfoLayer::setInstance(nullptr);
}

TEST(PlatformChecks, Avx2AgreesWithTheKernel)
{
    EXPECT_EQ(Util::isAvx2Supported(), kernelCpuFlags().contains("avx2"));
}

} // namespace
