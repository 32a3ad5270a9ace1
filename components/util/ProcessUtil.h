// Finding, ending and listing the processes of an executable, and the platform checks.
//
// An executable is designated by a path or a bare file name; its last component is the file name
// that processes are matched by, without regard to case. In strict mode the designation, made
// absolute against the current folder, must also equal the process's executable path, with
// regard to case. A process whose executable cannot be read matches by its snapshot name when it
// is another user's, and in loose mode also when it is ours (in strict mode one of ours that
// cannot be read is ending). The functions compare the names they are given: callers name the
// platform's own programs through platform::programFileName. Process ids keep the snapshot's
// order (ascending). Everything runs through platform::ProcessLayer::instance().
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace Util {

// Ids of the processes running the executable, in snapshot order; empty when the process table
// cannot be read.
QList<quint32> getPidsOfExecutable(const QString &executable, bool strict);
// The first id of that list, or the last with `last`; 0 when there is none. The caller's own
// process counts.
quint32 findProcessId(const QString &executable, bool strict, bool last);
// Whether that list would be non-empty (stops at the first match).
bool isExecutableRunning(const QString &executable, bool strict);

// Ids of the current user's processes whose executable path equals folder + "/" + name (`name`
// may be a path relative to the folder), compared without regard to case, and lies inside the
// folder: a name that leads out of it (through "..", or an absolute one) finds nothing. Processes
// that cannot be opened are skipped. Each match is logged.
QList<quint32> getPidList(const QString &name, const QString &folder);

// True when the id is in a fresh process snapshot (zombies are not).
bool isProcessRunning(quint32 pid);
// True when the process can be opened and has not ended.
bool isProcessAlive(quint32 pid);
// The parent's id, or -1 when the process is not running.
qint64 getParentProcessId(quint32 pid);
// The executable's file name; empty when the process cannot be opened or is not running.
QString getProcessName(quint32 pid);

// True while another holder has the named mutex: the lock file <runtime dir>/mutex/<name>
// ('/' and '\' become '_') exists and is held with flock(LOCK_EX).
bool isMutexExisting(const QByteArray &name);

// Waits up to `waitMs` (negative: without limit) for the process to end and kills it (SIGKILL)
// when it has not; then, while it still reports itself active, looks again every 100 ms, at most
// settleMs / 100 times. True when the process has ended, was killed or never existed; false,
// without waiting, when it exists but this user may not signal it. (pid, 0, 0) kills at once.
bool waitProcessExit(quint32 pid, int waitMs, unsigned settleMs);

// Runs waitProcessExit on the executable's processes from the last to the first, skipping the
// caller's own process; unless `all`, only on the first of them. One this user may not signal is
// passed over. In strict mode only the current user's processes whose executable is the file
// itself are ended, never one known by its name only nor, when run as root, another user's. Each
// process is opened when the list is read, so one that ends meanwhile counts as ended and
// whatever program gets its id later is never touched.
void killProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                               bool strict, bool all);

// The window of a process as the message bus knows it: for the first top-level bus window of the
// process, its root owner when that is visible; 0 when there is none. Programs that do not speak
// the bus have no window here.
quint64 findProcessWindow(quint32 pid);

// Asks the process to close: to its window WM_QUIT, WM_SYSCOMMAND with SC_CLOSE and WM_CLOSE,
// 100 ms apart; a process without a bus window gets SIGTERM, Linux's request to close. Then
// waitProcessExit(pid, waitMs, settleMs), which kills it when it has not ended in time. The
// process is opened first; nothing is sent once it has ended.
bool closeProcessWindows(quint32 pid, int waitMs, unsigned settleMs);

// killProcessesOfExecutable with closeProcessWindows in place of waitProcessExit (each process
// opened when the list is read).
void closeProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                                bool strict, bool all);
// closeProcessesOfExecutable; then, with `all`, up to `attempts` more rounds that each close the
// last remaining process other than the caller's, until none is left or a close fails.
void closeAllProcessesOfExecutable(const QString &executable, int waitMs, unsigned settleMs,
                                   bool strict, bool all, int attempts);

// Kills (SIGKILL), on the thread pool, every process whose executable file name equals `name`
// without regard to case, as the system's task-kill tool would. Returns at once; reports nothing.
// The processes are opened when the list is read and signalled through those handles.
void taskkill(const QString &name);
// taskkill confined to one program's processes: only the current user's processes whose
// executable file name equals `name` without regard to case and whose executable lies inside
// `folder` (symbolic links resolved on both sides). Nothing for an empty name or folder.
void taskkillInFolder(const QString &name, const QString &folder);
// taskkillInFolder for every one of `names` in one task; once the processes it signalled have
// ended (each waited for at most 5 s), `ended` runs on the pool thread, also when there was
// nothing to end.
void taskkillInFolder(const QStringList &names, const QString &folder, std::function<void()> ended);

// Executable file names, image paths (empty for a process that cannot be opened), ids and
// parent ids in snapshot order, and 0 or the errno of an unreadable process table.
using ProcessListCallback = std::function<void(const QStringList &names, const QStringList &paths,
                                               const QStringList &pids,
                                               const QStringList &parentPids, unsigned long error)>;
// Lists every process on the thread pool and calls `callback` there (when it is set).
void enumProcessesAsync(ProcessListCallback callback);

// Releases the working set of every process of the executable (strict match). Only the own
// process's can be released here, so any other process makes the result false.
bool releaseCefPhysicalMemory(const QString &executable);
// Gives the heap's free memory back to the system (malloc_trim). True.
bool releaseOwnWorkingSet();
// releaseOwnWorkingSet for the own process; false for any other, which an unprivileged process
// cannot trim. Both outcomes go to the toolkit's debug output.
bool emptyWorkingSet(quint32 pid);
// Private_Clean + Private_Dirty of the process in MiB; -1 when unreadable.
qint64 privateWorkingSet(quint32 pid);

// The Windows version checks the callers make: this platform counts as Windows 10 or later (the
// system-information layer's answer, which a test's fake may change), gives no Windows version
// numbers (the outputs stay as they were, unless a test installed an answer) and is not Wine.
bool isWindows10OrGreater();
void getWindowsVersionNumbers(quint32 &major, quint32 &minor, quint32 &build);
// Replaces getWindowsVersionNumbers' answer for the whole process (tests: an old Windows build);
// an empty function restores the platform's. Callable from any thread.
void setWindowsVersionAnswer(std::function<void(quint32 &major, quint32 &minor, quint32 &build)> answer);
// False, logged once per process, unless a test installed an answer.
bool isRunningUnderWine();
// Replaces isRunningUnderWine's answer for the whole process (tests: the Wine branches); an empty
// function restores the platform's. Callable from any thread.
void setRunningUnderWineAnswer(std::function<bool()> answer);
// True when the processor reports AVX and the system has enabled the SSE and AVX register state.
bool isAvxSupported();
// True when the processor's highest standard CPUID leaf is at least 7 and leaf 7, subleaf 0
// reports AVX2 (bit 5 of EBX); the leaves come through platform::SystemInfoLayer.
bool isAvx2Supported();

} // namespace Util
