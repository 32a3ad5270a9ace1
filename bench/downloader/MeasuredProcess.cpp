#include "MeasuredProcess.h"

#include <QFile>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Forks and executes `argv`; the child dies with its parent and writes its output to
// `outputFd` when that is not -1. Returns the child's id, or -1.
pid_t spawn(char *const *argv, int outputFd)
{
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    if (outputFd >= 0) {
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
    }
    execv(argv[0], argv);
    _exit(127);
}

struct Waited
{
    int exitCode = -1;
    long maxRssKiB = 0;
};

Waited waitFor(pid_t pid)
{
    int status = 0;
    rusage usage{};
    pid_t done;
    do {
        done = wait4(pid, &status, 0, &usage);
    } while (done < 0 && errno == EINTR);
    if (done != pid)
        return {};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

} // namespace

Measured runMeasured(const QStringList &argv, const QString &logFile)
{
    std::vector<QByteArray> storage;
    for (const QString &argument : argv)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> pointers;
    for (QByteArray &argument : storage)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    const int outputFd = open(QFile::encodeName(logFile).constData(),
                              O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = spawn(pointers.data(), outputFd);
    if (outputFd >= 0)
        close(outputFd);
    if (pid < 0)
        return {};
    const Waited waited = waitFor(pid);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {waited.exitCode, elapsed.count(), waited.maxRssKiB};
}

int measureChildMain(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RSSFILE LOGFILE PROGRAM [ARGS...]\n", kMeasureChildSwitch);
        return 2;
    }
    const int outputFd = open(argv[3], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    // The wrapper's parent stops it with a signal at most; the child then dies with it.
    const pid_t pid = spawn(argv + 4, outputFd);
    if (outputFd >= 0)
        close(outputFd);
    if (pid < 0)
        return 127;
    const Waited waited = waitFor(pid);
    QFile rss(QFile::decodeName(argv[2]));
    if (rss.open(QIODevice::WriteOnly | QIODevice::Truncate))
        rss.write(QByteArray::number(static_cast<qlonglong>(waited.maxRssKiB)));
    return waited.exitCode < 0 ? 128 : waited.exitCode;
}

long readMeasuredRss(const QString &rssFile)
{
    QFile rss(rssFile);
    if (!rss.open(QIODevice::ReadOnly))
        return 0;
    return rss.readAll().trimmed().toLong();
}
