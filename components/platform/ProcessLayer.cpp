#include "ProcessLayer.h"

#include "ProcFiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <dirent.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

// This glibc's header declares the pidfd calls without C linkage.
extern "C" {
#include <sys/pidfd.h>
}

namespace platform {
namespace {

const QString kDeletedMark = QStringLiteral(" (deleted)");

// Indexes into procfs::statFields: the fields 4 (parent id) and 22 (start time) of the file.
constexpr int kParentField = 1;
constexpr int kStartTimeField = 19;

std::optional<QList<QByteArray>> statFieldsOf(const QString &statPath)
{
    const auto stat = procfs::readFile(statPath);
    return stat ? procfs::statFields(*stat) : std::nullopt;
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// Milliseconds left of a wait of `ms` (negative: without limit, which stays -1).
int remainingMs(int ms, const QElapsedTimer &timer)
{
    return ms < 0 ? -1 : static_cast<int>(std::max<qint64>(0, ms - timer.elapsed()));
}

// Runs `poll` on one descriptor until it reports or `ms` have passed, across interruptions.
bool pollReadable(int fd, int ms)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        const int remaining = remainingMs(ms, timer);
        const int result = ::poll(&entry, 1, remaining);
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

class PidfdHandle : public ProcessHandle
{
public:
    explicit PidfdHandle(int fd)
        : m_fd(fd)
    {}
    ~PidfdHandle() override { ::close(m_fd); }

    bool wait(int ms) override { return pollReadable(m_fd, ms); }

    bool sendSignal(int signal) override
    {
        return ::pidfd_send_signal(m_fd, signal, nullptr, 0) == 0 || errno == ESRCH;
    }

    quint32 exitCode() override { return wait(0) ? 0 : kStillActive; }

    int descriptor() const override { return m_fd; }

private:
    int m_fd;
};

// For kernels without pidfds: looks at /proc/<pid> every 100 ms. The process is the one with the
// start time seen at opening; the id is signalled only after a look that it still has it, which
// leaves a window that only a pidfd closes.
class PollingHandle : public ProcessHandle
{
public:
    PollingHandle(const LinuxProcessLayer &layer, quint32 pid, quint64 startTime)
        : m_layer(layer)
        , m_pid(pid)
        , m_startTime(startTime)
    {}

    bool wait(int ms) override
    {
        QElapsedTimer timer;
        timer.start();
        while (!ended()) {
            const int remaining = remainingMs(ms, timer);
            if (remaining == 0)
                return false;
            QThread::msleep(remaining < 0 ? 100
                                          : static_cast<unsigned long>(std::min(100, remaining)));
        }
        return true;
    }

    bool sendSignal(int signal) override
    {
        return ended() || ::kill(static_cast<pid_t>(m_pid), signal) == 0 || errno == ESRCH;
    }

    quint32 exitCode() override { return ended() ? 0 : kStillActive; }

private:
    bool ended() const
    {
        const auto entry = m_layer.process(m_pid);
        return !entry || entry->startTime != m_startTime;
    }

    const LinuxProcessLayer &m_layer;
    quint32 m_pid;
    quint64 m_startTime;
};

} // namespace

bool ProcessHandle::terminate()
{
    return sendSignal(SIGKILL);
}

LinuxProcessLayer::LinuxProcessLayer(QString root)
    : m_procRoot(QDir::cleanPath(root + QStringLiteral("/proc")))
{}

QString LinuxProcessLayer::procPath(quint32 pid, const char *entry) const
{
    return m_procRoot + QLatin1Char('/') + QString::number(pid) + QLatin1Char('/')
           + QLatin1String(entry);
}

std::optional<ProcessEntry> LinuxProcessLayer::process(quint32 pid) const
{
    const auto fields = statFieldsOf(procPath(pid, "stat"));
    if (!fields || fields->size() <= kParentField || fields->at(0) == "Z" || fields->at(0) == "X")
        return std::nullopt;

    ProcessEntry entry;
    entry.pid = pid;
    entry.parentPid = fields->at(kParentField).toUInt();
    entry.startTime = fields->value(kStartTimeField).toULongLong();
    struct stat folder {};
    if (::stat(QFile::encodeName(procPath(pid, "")).constData(), &folder) == 0)
        entry.uid = folder.st_uid;
    entry.imagePath = procfs::readLink(procPath(pid, "exe"));
    if (entry.imagePath.endsWith(kDeletedMark))
        entry.imagePath.chop(kDeletedMark.size());
    if (entry.canBeOpened()) {
        entry.exeName = fileNameOf(entry.imagePath);
        return entry;
    }
    const QByteArray commandLine
        = procfs::readFile(procPath(pid, "cmdline")).value_or(QByteArray());
    entry.exeName = fileNameOf(QString::fromLocal8Bit(commandLine.left(commandLine.indexOf('\0'))));
    if (entry.exeName.isEmpty()) {
        // The kernel ends the name with a line end; the name itself may hold more.
        QByteArray name = procfs::readFile(procPath(pid, "comm")).value_or(QByteArray());
        if (name.endsWith('\n'))
            name.chop(1);
        entry.exeName = QString::fromLocal8Bit(name);
    }
    return entry;
}

std::optional<QList<ProcessEntry>> LinuxProcessLayer::snapshot(int *error) const
{
    DIR *proc = ::opendir(QFile::encodeName(m_procRoot).constData());
    if (!proc) {
        if (error)
            *error = errno;
        return std::nullopt;
    }
    QList<quint32> pids;
    while (const dirent *item = ::readdir(proc)) {
        bool ok = false;
        const quint32 pid = QByteArray(item->d_name).toUInt(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    ::closedir(proc);
    std::sort(pids.begin(), pids.end());

    QList<ProcessEntry> entries;
    for (quint32 pid : pids) {
        if (auto entry = process(pid)) // a process may end while the table is read
            entries.append(*entry);
    }
    return entries;
}

std::optional<quint64> LinuxProcessLayer::startTime(quint32 pid) const
{
    const auto fields = statFieldsOf(procPath(pid, "stat"));
    bool ok = false;
    const quint64 ticks = fields ? fields->value(kStartTimeField).toULongLong(&ok) : 0;
    return ok ? std::optional<quint64>(ticks) : std::nullopt;
}

std::unique_ptr<ProcessHandle> LinuxProcessLayer::open(quint32 pid, int *error) const
{
    return openProcess(pid, std::nullopt, error);
}

std::unique_ptr<ProcessHandle> LinuxProcessLayer::open(const ProcessEntry &entry, int *error) const
{
    return openProcess(entry.pid, entry.startTime, error);
}

std::unique_ptr<ProcessHandle>
LinuxProcessLayer::openProcess(quint32 pid, std::optional<quint64> expectedStart, int *error) const
{
    if (pid == 0 || pid > static_cast<quint32>(INT_MAX)) {
        *error = ESRCH;
        return nullptr;
    }
    std::unique_ptr<ProcessHandle> handle;
    const int fd = ::pidfd_open(static_cast<pid_t>(pid), 0);
    if (fd >= 0) {
        handle = std::make_unique<PidfdHandle>(fd);
    } else if (errno == ENOSYS) {
        const auto started = startTime(pid);
        if (!started) {
            *error = ESRCH;
            return nullptr;
        }
        handle = std::make_unique<PollingHandle>(*this, pid, *started);
    } else {
        *error = errno;
        return nullptr;
    }
    // Signal 0 only asks whether this user may signal the process.
    if (!handle->sendSignal(0)) {
        *error = errno;
        return nullptr;
    }
    // Read after opening: when the process that has the id now started as the entry says, it
    // held the id all along, so the handle is that process's.
    if (expectedStart && startTime(pid) != expectedStart) {
        *error = ESRCH;
        return nullptr;
    }
    return handle;
}

std::optional<qint64> LinuxProcessLayer::privateWorkingSetKiB(quint32 pid) const
{
    const auto content = procfs::readFile(procPath(pid, "smaps_rollup"));
    if (!content)
        return std::nullopt;
    const auto clean = procfs::kibField(*content, "Private_Clean");
    const auto dirty = procfs::kibField(*content, "Private_Dirty");
    if (!clean || !dirty)
        return std::nullopt;
    return *clean + *dirty;
}

std::optional<ProcessMemoryKiB> LinuxProcessLayer::memory(quint32 pid) const
{
    const auto content = procfs::readFile(procPath(pid, "status"));
    if (!content)
        return std::nullopt;
    const auto resident = procfs::kibField(*content, "VmRSS");
    if (!resident)
        return std::nullopt;
    ProcessMemoryKiB memory;
    memory.resident = *resident;
    memory.residentAnonymous = procfs::kibField(*content, "RssAnon").value_or(0);
    memory.swapped = procfs::kibField(*content, "VmSwap").value_or(0);
    return memory;
}

} // namespace platform
