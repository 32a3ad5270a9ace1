// Stand-in for the Windows process functions: the Toolhelp32 process snapshot, OpenProcess,
// WaitForSingleObject, TerminateProcess, GetExitCodeProcess and the process memory counters.
//
// The snapshot is the /proc/<pid> folders in ascending pid order; zombies count as ended and are
// left out. A process "cannot be opened" when its executable link cannot be read (another user's
// process, a kernel thread): it is then known by its snapshot name only, as on Windows. Exit codes
// keep the Windows convention the callers test: 259 (STILL_ACTIVE) while the process runs and 0
// once it has ended, since only a parent can learn a process's real status (and QProcess reaps
// its own children). Termination is SIGKILL; the exit code 1 that TerminateProcess imposes cannot
// be. Errors are errno values.
//
// A process id is given out again once its process has ended, so an id read earlier may by now
// name an unrelated program. A snapshot entry therefore carries the process's start time, opening
// an entry checks it, and an opened process is signalled only through its handle (a pidfd), which
// keeps naming the process it was opened for.
#pragma once

#include "ProcessWideLayer.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace platform {

// GetExitCodeProcess's STILL_ACTIVE.
constexpr quint32 kStillActive = 259;

struct ProcessEntry
{
    quint32 pid = 0;
    quint32 parentPid = 0;
    // The image's file name; when the image cannot be read, the file name of the first word of
    // the command line, else the kernel's short name (at most 15 characters).
    QString exeName;
    // Absolute path of the executable, without the " (deleted)" mark of a replaced file; empty
    // when the process cannot be opened.
    QString imagePath;
    // When the process started, in clock ticks after boot (field 22 of /proc/<pid>/stat; 0 when
    // the file lacks it). Together with the id it names one process.
    quint64 startTime = 0;
    // The user the process runs as (the owner of its /proc folder: its effective user id); -1
    // when unknown.
    qint64 uid = -1;

    bool canBeOpened() const { return !imagePath.isEmpty(); }
};

// Memory of one process, in KiB, as /proc reports it.
struct ProcessMemoryKiB
{
    qint64 residentAnonymous = 0; // RssAnon
    qint64 swapped = 0;           // VmSwap
    qint64 resident = 0;          // VmRSS: the whole working set
};

// An opened process: a pidfd, or polling of /proc/<pid> where the kernel refuses pidfds.
class ProcessHandle
{
public:
    virtual ~ProcessHandle() = default;
    // Waits at most `ms` milliseconds (0: just looks); true once the process has ended.
    virtual bool wait(int ms) = 0;
    // Sends `signal` to the opened process; true when it was sent or the process had already
    // ended (errno otherwise). Never reaches a process that took over the id.
    virtual bool sendSignal(int signal) = 0;
    // Sends SIGKILL, as sendSignal does.
    bool terminate();
    // kStillActive while the process runs, 0 once it has ended.
    virtual quint32 exitCode() = 0;
    // A descriptor that becomes readable when the process ends (its pidfd, owned by the handle),
    // for waiting on it together with other descriptors; -1 where the handle polls /proc.
    virtual int descriptor() const { return -1; }
};

class LinuxProcessLayer;

class ProcessLayer : public ProcessWideLayer<ProcessLayer, LinuxProcessLayer>
{
public:
    virtual ~ProcessLayer() = default;

    // Every running process, in ascending pid order. Nothing, with `error` set, when the process
    // table cannot be read.
    virtual std::optional<QList<ProcessEntry>> snapshot(int *error = nullptr) const = 0;
    // One process as the snapshot would list it; nothing when it is not running.
    virtual std::optional<ProcessEntry> process(quint32 pid) const = 0;

    // Opens the process that has the id now, for waiting and signalling. Null, with `error` set,
    // when the process is gone (ESRCH) or may not be signalled by this user (EPERM).
    virtual std::unique_ptr<ProcessHandle> open(quint32 pid, int *error) const = 0;
    // Opens the process that `entry` describes, as open(pid) does; null with ESRCH also when the
    // id now belongs to a process with another start time.
    virtual std::unique_ptr<ProcessHandle> open(const ProcessEntry &entry, int *error) const = 0;

    // Private_Clean + Private_Dirty of the process (KiB); nothing when unreadable.
    virtual std::optional<qint64> privateWorkingSetKiB(quint32 pid) const = 0;
    // Nothing when unreadable.
    virtual std::optional<ProcessMemoryKiB> memory(quint32 pid) const = 0;
};

// Reads /proc below `root` (a fixture tree in tests); acts on the real processes by pid.
class LinuxProcessLayer : public ProcessLayer
{
public:
    explicit LinuxProcessLayer(QString root = QStringLiteral("/"));

    std::optional<QList<ProcessEntry>> snapshot(int *error = nullptr) const override;
    std::optional<ProcessEntry> process(quint32 pid) const override;
    std::unique_ptr<ProcessHandle> open(quint32 pid, int *error) const override;
    std::unique_ptr<ProcessHandle> open(const ProcessEntry &entry, int *error) const override;
    std::optional<qint64> privateWorkingSetKiB(quint32 pid) const override;
    std::optional<ProcessMemoryKiB> memory(quint32 pid) const override;

    // The start time in the process's stat, zombies included; nothing when it is gone.
    std::optional<quint64> startTime(quint32 pid) const;

private:
    QString procPath(quint32 pid, const char *entry) const;
    // Opens `pid`; with `expectedStart`, only while the process still started then.
    std::unique_ptr<ProcessHandle> openProcess(quint32 pid, std::optional<quint64> expectedStart,
                                               int *error) const;

    QString m_procRoot;
};

} // namespace platform
