// Hands a process id to an innocent program while a process utility works on a list that still
// names the id's earlier holder. Runs as the first process of a private pid namespace with its own
// /proc (started by the pid-reuse test through unshare), where it can choose the next id.
//
//   util_pidreuse <operation> <moment> <target program> <innocent program>
//
// operation: kill, close, close-all or taskkill, run on the target's file name over two target
// processes. moment: "listed" gives the first target's id to the innocent program right after the
// process list was read, "opened" right after that target was opened. Prints one line and exits
// 0 when the innocent program was left alone and the targets ended, 1 when the innocent program
// was signalled, 2 when a target was not ended, 3 when the id was not handed over, 77 when this
// namespace does not let the next id be chosen.
#include "ProcessLayer.h"
#include "ProcessUtil.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kCannotChooseIds = 77;

// A started program whose standard input is a pipe: it runs until the pipe is closed.
struct Child
{
    pid_t pid = -1;
    int input = -1;

    // Closes the input and waits: the child's own end, or the signal that had already ended it.
    int finish()
    {
        if (pid < 0)
            return 0;
        ::close(input);
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

Child start(const char *program)
{
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[0], STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char *argv[] = {const_cast<char *>(program), nullptr};
    Child child;
    if (::posix_spawn(&child.pid, program, &actions, nullptr, argv, environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[0]);
    child.input = pipe[1];
    return child;
}

// Makes `pid` the next id this namespace gives out.
bool giveOutNext(pid_t pid)
{
    const int fd = ::open("/proc/sys/kernel/ns_last_pid", O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray last = QByteArray::number(pid - 1);
    const bool written = ::write(fd, last.constData(), static_cast<size_t>(last.size()))
                         == static_cast<ssize_t>(last.size());
    ::close(fd);
    return written;
}

// Waits until a process started now would show a later start time than `pid`, whose start time
// is kept in clock ticks: a successor started within the same tick would pass for it.
void waitForTheNextTick(pid_t pid)
{
    const auto started = platform::LinuxProcessLayer().startTime(static_cast<quint32>(pid));
    const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
    for (;;) {
        timespec now{};
        ::clock_gettime(CLOCK_BOOTTIME, &now);
        const auto ticks = static_cast<quint64>(now.tv_sec) * static_cast<quint64>(ticksPerSecond)
                           + static_cast<quint64>(now.tv_nsec / (1000000000L / ticksPerSecond));
        if (!started || ticks > *started)
            return;
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
}

// The Linux layer, with `handOver` run once at the chosen moment.
class HandingOverLayer : public platform::LinuxProcessLayer
{
public:
    HandingOverLayer(bool afterListing, pid_t watched, std::function<void()> handOver)
        : m_afterListing(afterListing)
        , m_watched(static_cast<quint32>(watched))
        , m_handOver(std::move(handOver))
    {}

    std::optional<QList<platform::ProcessEntry>> snapshot(int *error) const override
    {
        auto entries = LinuxProcessLayer::snapshot(error);
        if (m_afterListing)
            handOverOnce();
        return entries;
    }
    std::unique_ptr<platform::ProcessHandle> open(quint32 pid, int *error) const override
    {
        auto handle = LinuxProcessLayer::open(pid, error);
        if (!m_afterListing && pid == m_watched)
            handOverOnce();
        return handle;
    }
    std::unique_ptr<platform::ProcessHandle> open(const platform::ProcessEntry &entry,
                                                  int *error) const override
    {
        auto handle = LinuxProcessLayer::open(entry, error);
        if (!m_afterListing && entry.pid == m_watched)
            handOverOnce();
        return handle;
    }

private:
    void handOverOnce() const { std::call_once(m_once, m_handOver); }

    bool m_afterListing;
    quint32 m_watched;
    std::function<void()> m_handOver;
    mutable std::once_flag m_once;
};

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s operation moment target innocent\n", argv[0]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    if (::getpid() != 1) {
        std::puts("not the first process of a pid namespace");
        return kCannotChooseIds;
    }
    const QByteArray operation = argv[1];
    const bool afterListing = std::strcmp(argv[2], "listed") == 0;
    const QString target = QFileInfo(QString::fromLocal8Bit(argv[3])).fileName();

    Child first = start(argv[3]);
    Child second = start(argv[3]);
    // Written by the hand-over, which may run on a pool thread.
    std::mutex mutex;
    Child innocent;
    bool idsChosen = false;
    auto layer = std::make_shared<HandingOverLayer>(afterListing, first.pid, [&] {
        waitForTheNextTick(first.pid);
        ::kill(first.pid, SIGKILL);
        first.finish();
        std::lock_guard<std::mutex> lock(mutex);
        idsChosen = giveOutNext(first.pid);
        innocent = start(argv[4]);
    });
    platform::ProcessLayer::setInstance(layer);

    if (operation == "kill") {
        Util::killProcessesOfExecutable(target, 0, 0, false, true);
    } else if (operation == "close") {
        Util::closeProcessesOfExecutable(target, 60000, 0, false, true);
    } else if (operation == "close-all") {
        Util::closeAllProcessesOfExecutable(target, 60000, 0, false, true, 3);
    } else if (operation == "taskkill") {
        Util::taskkill(target);
        // Ids are handled in ascending order, so the first target's id has been passed once the
        // second target is seen ending.
        siginfo_t info{};
        while (::waitid(P_PID, static_cast<id_t>(second.pid), &info, WEXITED | WNOWAIT) < 0
               && errno == EINTR) {
        }
    } else {
        std::fprintf(stderr, "unknown operation %s\n", argv[1]);
        return 2;
    }

    const int targetSignal = second.finish();
    std::lock_guard<std::mutex> lock(mutex);
    if (innocent.pid < 0) {
        std::puts("id not handed over: the moment never came");
        return 3;
    }
    if (!idsChosen) {
        std::puts("ns_last_pid cannot be written");
        innocent.finish();
        return kCannotChooseIds;
    }
    if (innocent.pid != first.pid) {
        std::printf("id not handed over: the innocent program got %d, not %d\n", innocent.pid,
                    first.pid);
        innocent.finish();
        return 3;
    }
    if (const int signal = innocent.finish()) {
        std::printf("innocent killed by signal %d\n", signal);
        return 1;
    }
    if (targetSignal == 0) {
        std::puts("target not ended");
        return 2;
    }
    std::puts("innocent survived");
    return 0;
}
