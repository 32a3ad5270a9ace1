#include "ProcessUtil.h"

#include "Locations.h"
#include "ProcessLayer.h"
#include "SystemInfoLayer.h"
#include "Runner.h"
#include "WindowBus.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <malloc.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace Util {
namespace {

using platform::ProcessEntry;
using platform::ProcessLayer;

quint32 ownPid()
{
    return static_cast<quint32>(::getpid());
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString absoluteClean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The matching rule of the process look-ups.
class ExecutableMatcher
{
public:
    ExecutableMatcher(const QString &executable, bool strict)
        : m_fileName(fileNameOf(executable))
        , m_strict(strict)
        , m_absolutePath(strict ? absoluteClean(executable) : QString())
    {}

    bool matches(const ProcessEntry &entry) const
    {
        // Another user's process is known by its name only. One of ours whose executable cannot
        // be read is ending: in strict mode it no longer runs the file.
        if (!entry.canBeOpened())
            return sameName(entry.exeName) && !(m_strict && entry.uid == ::getuid());
        return sameName(fileNameOf(entry.imagePath))
               && (!m_strict || QDir::cleanPath(entry.imagePath) == m_absolutePath);
    }

private:
    bool sameName(const QString &name) const
    {
        return name.compare(m_fileName, Qt::CaseInsensitive) == 0;
    }

    QString m_fileName;
    bool m_strict;
    QString m_absolutePath;
};

QList<ProcessEntry> snapshot()
{
    return ProcessLayer::instance()->snapshot().value_or(QList<ProcessEntry>());
}

// The entries of a fresh snapshot that `keep` accepts, in snapshot order.
QList<ProcessEntry> entriesWhere(const std::function<bool(const ProcessEntry &)> &keep)
{
    QList<ProcessEntry> entries = snapshot();
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const ProcessEntry &entry) { return !keep(entry); }),
                  entries.end());
    return entries;
}

QList<ProcessEntry> entriesOfExecutable(const QString &executable, bool strict)
{
    const ExecutableMatcher matcher(executable, strict);
    return entriesWhere([&](const ProcessEntry &entry) { return matcher.matches(entry); });
}

// A process opened for waiting and signalling, or why it could not be.
struct OpenedProcess
{
    quint32 pid = 0;
    int error = 0;
    std::unique_ptr<platform::ProcessHandle> handle;

    // Still running; the id then names this process and no other.
    bool running() const { return handle && !handle->wait(0); }
};

OpenedProcess openProcess(quint32 pid)
{
    OpenedProcess process{pid, 0, nullptr};
    process.handle = ProcessLayer::instance()->open(pid, &process.error);
    return process;
}

OpenedProcess openProcess(const ProcessEntry &entry)
{
    OpenedProcess process{entry.pid, 0, nullptr};
    process.handle = ProcessLayer::instance()->open(entry, &process.error);
    return process;
}

// Opened as soon as the list is read: a process that ends meanwhile leaves a handle that reports
// it ended, while its id may already belong to another program.
std::vector<OpenedProcess> openAll(const QList<ProcessEntry> &entries)
{
    std::vector<OpenedProcess> processes;
    processes.reserve(static_cast<std::size_t>(entries.size()));
    for (const ProcessEntry &entry : entries)
        processes.push_back(openProcess(entry));
    return processes;
}

// waitProcessExit's rule for a process opened beforehand.
bool waitForExit(const OpenedProcess &process, int waitMs, unsigned settleMs)
{
    if (!process.handle)
        return process.error != EPERM; // gone: true; there but out of reach: false
    if (!process.handle->wait(waitMs))
        process.handle->terminate();
    // The exit code can always be read here, which makes the result true.
    for (unsigned tries = settleMs / 100;
         tries > 0 && process.handle->exitCode() == platform::kStillActive; --tries)
        process.handle->wait(100);
    return true;
}

// closeProcessWindows's rule for a process opened beforehand. The window is found by id; it is
// used only when the process still runs after the look-up, since the id was then still its own.
bool closeOpened(const OpenedProcess &process, int waitMs, unsigned settleMs)
{
    const HWND window = findProcessWindow(process.pid);
    if (process.running()) {
        if (window) {
            platform::WindowBus::postMessage(window, WM_QUIT, 0, 0);
            QThread::msleep(100);
            platform::WindowBus::postMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
            QThread::msleep(100);
            platform::WindowBus::postMessage(window, WM_CLOSE, 0, 0);
        } else {
            process.handle->sendSignal(SIGTERM);
        }
    }
    return waitForExit(process, waitMs, settleMs);
}

// The processes a walk may end. In strict mode they are the current user's whose executable is
// the file itself: a process known only by its name, or another user's that root could reach, is
// left alone.
QList<ProcessEntry> entriesToEnd(const QString &executable, bool strict)
{
    if (!strict)
        return entriesOfExecutable(executable, false);
    const ExecutableMatcher matcher(executable, true);
    const qint64 user = ::getuid();
    return entriesWhere([&](const ProcessEntry &entry) {
        return entry.canBeOpened() && entry.uid == user && matcher.matches(entry);
    });
}

// Applies `step` to the executable's processes from the last to the first, the caller's own
// process left out; unless `all`, only to the first of them. A process `step` cannot end does not
// shield the ones before it.
void walkProcessesOfExecutable(const QString &executable, bool strict, bool all,
                               const std::function<void(const OpenedProcess &)> &step)
{
    const std::vector<OpenedProcess> processes = openAll(entriesToEnd(executable, strict));
    for (auto it = processes.crbegin(); it != processes.crend(); ++it) {
        if (it->pid == ownPid())
            continue;
        step(*it);
        if (!all)
            return;
    }
}

} // namespace

QList<quint32> getPidsOfExecutable(const QString &executable, bool strict)
{
    QList<quint32> pids;
    for (const ProcessEntry &entry : entriesOfExecutable(executable, strict))
        pids.append(entry.pid);
    return pids;
}

quint32 findProcessId(const QString &executable, bool strict, bool last)
{
    const QList<quint32> pids = getPidsOfExecutable(executable, strict);
    if (pids.isEmpty())
        return 0;
    return last ? pids.last() : pids.first();
}

bool isExecutableRunning(const QString &executable, bool strict)
{
    const ExecutableMatcher matcher(executable, strict);
    const QList<ProcessEntry> entries = snapshot();
    return std::any_of(entries.cbegin(), entries.cend(),
                       [&](const ProcessEntry &entry) { return matcher.matches(entry); });
}

QList<quint32> getPidList(const QString &name, const QString &folder)
{
    const QString inside = QDir::cleanPath(folder).toLower() + QLatin1Char('/');
    const QString expected = QDir::cleanPath(folder + QLatin1Char('/') + name).toLower();
    QList<quint32> pids;
    if (folder.isEmpty() || !expected.startsWith(inside))
        return pids;
    const qint64 user = ::getuid();
    for (const ProcessEntry &entry : snapshot()) {
        if (!entry.canBeOpened() || entry.uid != user
            || QDir::cleanPath(entry.imagePath).toLower() != expected)
            continue;
        pids.append(entry.pid);
        SPDLOG_INFO("exePath Match exePath={},gameExePath={},pid={}", entry.imagePath.toStdString(),
                    (folder + QLatin1Char('/') + name).toStdString(), entry.pid);
    }
    return pids;
}

bool isProcessRunning(quint32 pid)
{
    return ProcessLayer::instance()->process(pid).has_value();
}

bool isProcessAlive(quint32 pid)
{
    int error = 0;
    const auto handle = ProcessLayer::instance()->open(pid, &error);
    return handle && !handle->wait(0);
}

qint64 getParentProcessId(quint32 pid)
{
    const auto entry = ProcessLayer::instance()->process(pid);
    return entry ? static_cast<qint64>(entry->parentPid) : -1;
}

QString getProcessName(quint32 pid)
{
    const auto entry = ProcessLayer::instance()->process(pid);
    return entry && entry->canBeOpened() ? entry->exeName : QString();
}

bool isMutexExisting(const QByteArray &name)
{
    QByteArray fileName = name;
    fileName.replace('/', '_').replace('\\', '_');
    if (fileName.isEmpty() || fileName == "." || fileName == "..")
        return false;
    const QByteArray path = QFile::encodeName(platform::runtimeDir()) + "/mutex/" + fileName;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd); // also releases the lock when this call got it
    return held;
}

bool waitProcessExit(quint32 pid, int waitMs, unsigned settleMs)
{
    return waitForExit(openProcess(pid), waitMs, settleMs);
}

void killProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                               bool strict, bool all)
{
    walkProcessesOfExecutable(executable, strict, all, [&](const OpenedProcess &process) {
        waitForExit(process, waitMs, settleMs);
    });
}

quint64 findProcessWindow(quint32 pid)
{
    for (const platform::WindowInfo &window : platform::WindowBus::topLevelWindows()) {
        if (window.pid != static_cast<qint64>(pid))
            continue;
        const HWND root = platform::WindowBus::rootOwner(window.hwnd);
        const auto rootInfo = platform::WindowBus::windowInfo(root);
        if (rootInfo && rootInfo->visible)
            return root;
    }
    return 0;
}

bool closeProcessWindows(quint32 pid, int waitMs, unsigned settleMs)
{
    return closeOpened(openProcess(pid), waitMs, settleMs);
}

void closeProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                                bool strict, bool all)
{
    walkProcessesOfExecutable(executable, strict, all, [&](const OpenedProcess &process) {
        closeOpened(process, waitMs, settleMs);
    });
}

void closeAllProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                                   bool strict, bool all, int attempts)
{
    closeProcessesOfExecutable(executable, waitMs, settleMs, strict, all);
    if (!all)
        return;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const QList<ProcessEntry> entries = entriesToEnd(executable, strict);
        const auto last
            = std::find_if(entries.crbegin(), entries.crend(),
                           [](const ProcessEntry &entry) { return entry.pid != ownPid(); });
        if (last == entries.crend() || last->pid == 0
            || !closeOpened(openProcess(*last), waitMs, settleMs))
            return;
    }
}

void taskkill(const QString &name)
{
    Runner::runInThreadPool([name] {
        const QList<ProcessEntry> named = entriesWhere([&](const ProcessEntry &entry) {
            return entry.exeName.compare(name, Qt::CaseInsensitive) == 0;
        });
        for (const OpenedProcess &process : openAll(named)) {
            if (process.handle)
                process.handle->terminate();
        }
    });
}

void taskkillInFolder(const QString &name, const QString &folder)
{
    taskkillInFolder(QStringList{name}, folder, {});
}

void taskkillInFolder(const QStringList &names, const QString &folder, std::function<void()> ended)
{
    Runner::runInThreadPool([names, folder, ended = std::move(ended)] {
        const QString inside = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
        const qint64 user = ::getuid();
        const auto isListed = [&names](const QString &file) {
            return std::any_of(names.begin(), names.end(), [&file](const QString &name) {
                return !name.isEmpty() && file.compare(name, Qt::CaseInsensitive) == 0;
            });
        };
        QList<ProcessEntry> named;
        if (!inside.isEmpty()) {
            named = entriesWhere([&](const ProcessEntry &entry) {
                return entry.canBeOpened() && entry.uid == user
                       && isListed(fileNameOf(entry.imagePath))
                       && QFileInfo(entry.imagePath)
                              .canonicalFilePath()
                              .startsWith(inside + QLatin1Char('/'));
            });
        }
        const std::vector<OpenedProcess> opened = openAll(named);
        for (const OpenedProcess &process : opened) {
            if (process.handle)
                process.handle->terminate();
        }
        constexpr int kEndWaitMs = 5000;
        for (const OpenedProcess &process : opened) {
            if (process.handle)
                process.handle->wait(kEndWaitMs);
        }
        if (ended)
            ended();
    });
}

void enumProcessesAsync(ProcessListCallback callback)
{
    if (!callback)
        return;
    Runner::runInThreadPool([callback = std::move(callback)] {
        int error = 0;
        const auto entries = ProcessLayer::instance()->snapshot(&error);
        QStringList names, paths, pids, parentPids;
        if (!entries) {
            callback(names, paths, pids, parentPids, static_cast<unsigned long>(error));
            return;
        }
        for (const ProcessEntry &entry : *entries) {
            names.append(entry.exeName);
            paths.append(entry.imagePath);
            pids.append(QString::number(entry.pid));
            parentPids.append(QString::number(entry.parentPid));
        }
        callback(names, paths, pids, parentPids, 0);
    });
}

bool releaseCefPhysicalMemory(const QString &executable)
{
    bool released = true;
    for (quint32 pid : getPidsOfExecutable(executable, true)) {
        int error = 0;
        if (!ProcessLayer::instance()->open(pid, &error)) {
            SPDLOG_ERROR("get cef process handle err: {}", error);
            released = false;
            continue;
        }
        released = emptyWorkingSet(pid) && released;
    }
    return released;
}

bool releaseOwnWorkingSet()
{
    return emptyWorkingSet(ownPid());
}

bool emptyWorkingSet(quint32 pid)
{
    if (pid != ownPid()) {
        qDebug() << "Failed to release working set memory. Error code:" << EPERM;
        return false;
    }
    ::malloc_trim(0);
    qDebug() << "Working set memory released successfully.";
    return true;
}

qint64 privateWorkingSet(quint32 pid)
{
    const auto kib = ProcessLayer::instance()->privateWorkingSetKiB(pid);
    if (!kib) {
        qDebug() << "QueryWorkingSet failed.";
        return -1;
    }
    const qint64 mib = *kib >> 10;
    qDebug() << "Private Working Set:" << mib << "MB";
    return mib;
}

bool isWindows10OrGreater()
{
    return platform::SystemInfoLayer::instance()->isWindows10OrGreater();
}

namespace {

// A test's replacement of a platform answer, one per signature.
template <typename Signature>
struct Answer
{
    std::mutex mutex;
    std::function<Signature> answer;
};

template <typename Signature>
Answer<Signature> &answerSlot()
{
    static Answer<Signature> instance;
    return instance;
}

template <typename Signature>
void setAnswer(std::function<Signature> answer)
{
    Answer<Signature> &slot = answerSlot<Signature>();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.answer = std::move(answer);
}

using VersionNumbers = void(quint32 &, quint32 &, quint32 &);
using UnderWine = bool();

} // namespace

void getWindowsVersionNumbers(quint32 &major, quint32 &minor, quint32 &build)
{
    Answer<VersionNumbers> &slot = answerSlot<VersionNumbers>();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.answer)
        slot.answer(major, minor, build);
}

void setWindowsVersionAnswer(std::function<void(quint32 &, quint32 &, quint32 &)> answer)
{
    setAnswer<VersionNumbers>(std::move(answer));
}

bool isRunningUnderWine()
{
    {
        Answer<UnderWine> &slot = answerSlot<UnderWine>();
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (slot.answer)
            return slot.answer();
    }
    static const bool underWine = [] {
        SPDLOG_INFO("[Wine] isRunningUnderWine={}", false);
        return false;
    }();
    return underWine;
}

void setRunningUnderWineAnswer(std::function<bool()> answer)
{
    setAnswer<UnderWine>(std::move(answer));
}

bool isAvxSupported()
{
    const auto layer = platform::SystemInfoLayer::instance();
    const auto features = layer->cpuid(1, 0);
    if (!features || !(features->ecx & (1u << 28)))
        return false;
    const auto saved = layer->extendedStateMask();
    return saved && (*saved & 0x6u) == 0x6u; // SSE and AVX state
}

bool isAvx2Supported()
{
    const auto layer = platform::SystemInfoLayer::instance();
    const auto highest = layer->cpuid(0, 0);
    if (!highest || highest->eax < 7)
        return false;
    const auto features = layer->cpuid(7, 0);
    return features && (features->ebx & (1u << 5));
}

} // namespace Util
