#include "ChildStarter.h"

#include "JobLayer.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <linux/close_range.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// This glibc's header declares the pidfd calls without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace platform {
namespace {

ExitStatus statusOf(int waitStatus)
{
    if (WIFSIGNALED(waitStatus))
        return {true, WTERMSIG(waitStatus)};
    return {false, WEXITSTATUS(waitStatus)};
}

class LinuxStartedChild final : public StartedChild
{
public:
    LinuxStartedChild(qint64 pid, int pidfd) : m_pid(pid), m_pidfd(pidfd) { Job::instance().claim(pid); }

    ~LinuxStartedChild() override
    {
        if (m_status) {
            closeFd();
            return;
        }
        // Nobody reaps it through this handle any more: the job's thread takes it over.
        Job &job = Job::instance();
        if (job.isOpen()) {
            job.reapWhenEnded(m_pid, m_pidfd);
            m_pidfd = -1;
        } else {
            const pid_t pid = static_cast<pid_t>(m_pid);
            std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
            closeFd();
        }
        job.release(m_pid);
    }

    qint64 pid() const override { return m_pid; }
    int descriptor() const override { return m_pidfd; }

    std::optional<ExitStatus> waitForExit(int ms) override
    {
        if (m_status)
            return m_status;
        if (m_pidfd >= 0) {
            pollfd fd{m_pidfd, POLLIN, 0};
            int ready;
            do
                ready = ::poll(&fd, 1, ms);
            while (ready < 0 && errno == EINTR);
            if (ready <= 0)
                return std::nullopt;
        }
        int status = 0;
        pid_t reaped;
        const int flags = (m_pidfd >= 0 || ms == 0) ? WNOHANG : 0;
        do
            reaped = ::waitpid(static_cast<pid_t>(m_pid), &status, flags);
        while (reaped < 0 && errno == EINTR);
        if (reaped != m_pid)
            return std::nullopt;
        m_status = statusOf(status);
        Job::instance().release(m_pid);
        closeFd();
        return m_status;
    }

private:
    void closeFd()
    {
        if (m_pidfd >= 0)
            ::close(m_pidfd);
        m_pidfd = -1;
    }

    qint64 m_pid;
    int m_pidfd;
    std::optional<ExitStatus> m_status;
};

class ScriptedChild final : public StartedChild
{
public:
    ScriptedChild(qint64 pid, ExitStatus exit) : m_pid(pid), m_exit(exit) {}
    qint64 pid() const override { return m_pid; }
    std::optional<ExitStatus> waitForExit(int) override { return m_exit; }

private:
    qint64 m_pid;
    ExitStatus m_exit;
};

// The program's path as the child's PATH finds it; empty when it is not there.
QString resolveProgram(const QString &program, const QProcessEnvironment &environment)
{
    if (program.contains(QLatin1Char('/')))
        return program;
    const QStringList paths =
        environment.value(QStringLiteral("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return paths.isEmpty() ? QString() : QStandardPaths::findExecutable(program, paths);
}

std::vector<char *> pointers(std::vector<QByteArray> &texts)
{
    std::vector<char *> result;
    result.reserve(texts.size() + 1);
    for (QByteArray &text : texts)
        result.push_back(text.data());
    result.push_back(nullptr);
    return result;
}

// Only async-signal-safe calls from here on: the parent has other threads.
[[noreturn]] void runChild(const char *path, char *const argv[], char *const envp[],
                           const char *workingDirectory, int nullFd, bool jobMember,
                           pid_t parent, int errorFd)
{
    sigset_t none;
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    struct sigaction standard = {};
    standard.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal)
        ::sigaction(signal, &standard, nullptr);
    ::setpgid(0, 0);
    if (jobMember) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent)
            ::_exit(127);
    }
    int error = 0;
    if (workingDirectory && ::chdir(workingDirectory) != 0)
        error = errno;
    if (!error && nullFd >= 0 && ::dup2(nullFd, STDOUT_FILENO) < 0)
        error = errno;
    if (!error) {
        ::syscall(SYS_close_range, 3U, ~0U, CLOSE_RANGE_CLOEXEC);
        ::execve(path, argv, envp);
        error = errno;
    }
    [[maybe_unused]] const ssize_t written = ::write(errorFd, &error, sizeof error);
    ::_exit(127);
}

} // namespace

namespace child {

std::unique_ptr<StartedChild> adopt(qint64 pid, int pidfd)
{
    return std::make_unique<LinuxStartedChild>(pid, pidfd);
}

std::unique_ptr<StartedChild> forkExec(const StartRequest &request, int *error)
{
    auto fail = [error](int code) -> std::unique_ptr<StartedChild> {
        if (error)
            *error = code;
        return nullptr;
    };

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The relay's channel token reaches only the child whose start passes it.
    environment.remove(QStringLiteral("ZORVA_IPC_TOKEN"));
    for (auto change = request.environmentChanges.cbegin();
         change != request.environmentChanges.cend(); ++change) {
        if (change.value().isNull())
            environment.remove(change.key());
        else
            environment.insert(change.key(), change.value());
    }
    const QString program = resolveProgram(request.program, environment);
    if (program.isEmpty())
        return fail(ENOENT);

    std::vector<QByteArray> argTexts{QFile::encodeName(program)};
    for (const QString &argument : request.arguments)
        argTexts.push_back(argument.toLocal8Bit());
    std::vector<QByteArray> envTexts;
    for (const QString &entry : environment.toStringList())
        envTexts.push_back(entry.toLocal8Bit());
    const std::vector<char *> argv = pointers(argTexts);
    const std::vector<char *> envp = pointers(envTexts);
    const QByteArray workingDirectory = QFile::encodeName(request.workingDirectory);

    int nullFd = -1;
    if (request.nullStdout) {
        nullFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nullFd < 0)
            return fail(errno);
    }
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        const int code = errno;
        if (nullFd >= 0)
            ::close(nullFd);
        return fail(code);
    }

    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0)
        runChild(argTexts.front().constData(), argv.data(), envp.data(),
                 workingDirectory.isEmpty() ? nullptr : workingDirectory.constData(), nullFd,
                 request.jobMember, parent, errorPipe[1]);
    const int forkError = errno;
    ::close(errorPipe[1]);
    if (nullFd >= 0)
        ::close(nullFd);
    if (pid < 0) {
        ::close(errorPipe[0]);
        return fail(forkError);
    }
    // Both sides set the group, so it exists before anyone signals it.
    ::setpgid(pid, pid);
    auto child = adopt(pid, ::pidfd_open(pid, 0));

    int execError = 0;
    ssize_t got;
    do
        got = ::read(errorPipe[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        child->waitForExit(-1);
        return fail(execError);
    }
    return child;
}

} // namespace child

bool StartedChild::running()
{
    return !waitForExit(0).has_value();
}

bool StartedChild::terminate()
{
    return !running() || ::kill(static_cast<pid_t>(pid()), SIGKILL) == 0 || errno == ESRCH;
}

StartRequest startRequestOf(const QProcess &process)
{
    StartRequest request;
    request.program = process.program();
    request.arguments = process.arguments();
    request.workingDirectory = process.workingDirectory();
    const QProcessEnvironment wanted = process.processEnvironment();
    if (wanted.isEmpty())
        return request;
    const QString token = QStringLiteral("ZORVA_IPC_TOKEN");
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    for (const QString &name : wanted.keys()) {
        const QString value = wanted.value(name);
        if (name != token && (!own.contains(name) || own.value(name) != value))
            request.environmentChanges.insert(name, value.isNull() ? QStringLiteral("") : value);
    }
    for (const QString &name : own.keys()) {
        if (!wanted.contains(name))
            request.environmentChanges.insert(name, QString());
    }
    return request;
}

std::optional<qint64> ChildStarter::startDetached(const StartRequest &request, int *error)
{
    const std::unique_ptr<StartedChild> child = start(request, error);
    if (!child)
        return std::nullopt;
    return child->pid();
}

std::unique_ptr<StartedChild> LinuxChildStarter::start(const StartRequest &request, int *error)
{
    Job &job = Job::instance();
    if (!request.jobMember || job.isJobThread() || !job.isOpen())
        return child::forkExec(request, error);
    // The parent-death signal follows the forking thread: fork on the job's own.
    std::unique_ptr<StartedChild> started;
    int startError = 0;
    if (!job.runOnJobThread([&] { started = child::forkExec(request, &startError); }))
        return child::forkExec(request, error);
    if (!started && error)
        *error = startError;
    return started;
}

void ScriptedChildStarter::script(const Answer &answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.append(answer);
}

QList<StartRequest> ScriptedChildStarter::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::unique_ptr<StartedChild> ScriptedChildStarter::start(const StartRequest &request, int *error)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.append(request);
    const Answer answer = m_answers.isEmpty() ? Answer{} : m_answers.takeFirst();
    if (answer.error != 0) {
        if (error)
            *error = answer.error;
        return nullptr;
    }
    return std::make_unique<ScriptedChild>(answer.pid, answer.exit);
}

} // namespace platform
