/*
 * Runs a child with fork and execv and reaps it with wait4, which delivers the resource usage
 * together with the exit status. spawn and waitFor do this for both entry points: runMeasured
 * returns the figures directly, while measureChildMain, in a process of its own, leaves them in a
 * file for readMeasured. That file holds two numbers with a space between them, so its writer and
 * its reader must change together.
 */
#include "MeasuredProcess.h"

#include <QFile>

#include <algorithm>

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
    // The signal comes only for a parent that dies after this call. If it died before, getppid()
    // no longer gives the id taken ahead of the fork, and the child ends itself.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    if (outputFd >= 0) {
        // The copies made by dup2 stay open across execv, while `outputFd` itself, opened with
        // O_CLOEXEC, closes there.
        dup2(outputFd, STDOUT_FILENO);
        dup2(outputFd, STDERR_FILENO);
    }
    // execv returns only on failure. _exit then skips the exit handlers and stdio buffers that
    // fork copied from the parent.
    execv(argv[0], argv);
    _exit(127);
}

struct Waited
{
    int exitCode = -1;
    long maxRssKiB = 0;
    int peakThreads = 0;
};

// The "Threads:" line of /proc/<pid>/status; 0 once the process is gone.
int threadsOf(pid_t pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", int(pid));
    std::FILE *status = std::fopen(path, "re");
    if (!status)
        return 0;
    int threads = 0;
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "Threads: %d", &threads) == 1)
            break;
    }
    std::fclose(status);
    return threads;
}

// Waits for the child, sampling its thread count every millisecond meanwhile.
Waited waitFor(pid_t pid)
{
    int status = 0;
    rusage usage{};
    int peakThreads = 0;
    for (;;) {
        // WNOHANG makes this return 0 while the child runs, which leads on to the next sample.
        // `usage` is filled once the child is reaped; on Linux its peak also covers descendants
        // the child has waited for.
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return {};
        // A peak shorter than the pause between samples can go unseen, and a child that ends
        // before the first sample leaves 0.
        peakThreads = std::max(peakThreads, threadsOf(pid));
        usleep(1000);
    }
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss, peakThreads};
}

} // namespace

Measured runMeasured(const QStringList &argv, const QString &logFile)
{
    std::vector<QByteArray> storage;
    for (const QString &argument : argv)
        storage.push_back(argument.toLocal8Bit());
    // `pointers` refers to bytes that `storage` owns, so `storage` is complete before this pass
    // and has to live until spawn returns. The closing null pointer ends the list for execv.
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
    return {waited.exitCode, elapsed.count(), waited.maxRssKiB, waited.peakThreads};
}

int measureChildMain(int argc, char **argv)
{
    // argv[1] is the switch, so the two files are argv[2] and argv[3] and the program is argv[4].
    // argv itself ends with a null pointer, which makes argv + 4 a ready list for execv.
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s RSSFILE LOGFILE PROGRAM [ARGS...]\n", kMeasureChildSwitch);
        return 2;
    }
    // Appends, where runMeasured truncates, so several runs with one log file gather their output
    // there.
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
        rss.write(QByteArray::number(static_cast<qlonglong>(waited.maxRssKiB)) + ' '
                  + QByteArray::number(waited.peakThreads));
    // A child ended by a signal has no exit code and is reported as 128.
    return waited.exitCode < 0 ? 128 : waited.exitCode;
}

Measured readMeasured(const QString &rssFile)
{
    QFile rss(rssFile);
    if (!rss.open(QIODevice::ReadOnly))
        return {};
    // A missing field reads as 0, so an empty file gives zeros. The exit code stays -1 and the
    // seconds 0, as the file holds neither.
    const QList<QByteArray> fields = rss.readAll().trimmed().split(' ');
    Measured measured;
    measured.maxRssKiB = fields.value(0).toLong();
    measured.peakThreads = fields.value(1).toInt();
    return measured;
}
