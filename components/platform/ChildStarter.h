// Stand-in for CreateProcess: fork and exec of an argument list in a new process group.
//
// Every process the client starts goes through this one starter. A child gets its own process
// group, a working folder, the client's environment with the caller's changes (never the client's
// own environment changed; the messaging relay's token ZORVA_IPC_TOKEN only when the caller passes
// it), and standard output on the null device on request. A failed exec is
// reported with its errno. Job members (the download engines) also die with the client
// (PR_SET_PDEATHSIG); games do not, since they outlive the client.
//
// The started child is this process's own child: whoever holds its StartedChild reaps it through
// it and so always reads its exit status. A detached start hands the child to the job's watcher,
// which reaps it; so does a StartedChild dropped before its child was reaped.
#pragma once

#include "ProcessWideLayer.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QProcess;

namespace platform {

struct StartRequest
{
    // An absolute path, or a bare name looked up in the child's PATH.
    QString program;
    QStringList arguments;
    // Empty: the client's current folder.
    QString workingDirectory;
    // Variables set for this child only; a null value removes the variable.
    QMap<QString, QString> environmentChanges;
    bool nullStdout = false;
    // A job member dies with the client; it is forked on a thread that lives as long as the job.
    bool jobMember = false;
};

struct ExitStatus
{
    bool crashed = false; // ended by a signal
    int code = 0;         // exit code, or the signal number when crashed
};

// A started child. Reaps it on the first wait that sees it end.
class StartedChild
{
public:
    virtual ~StartedChild() = default;
    virtual qint64 pid() const = 0;
    // Waits at most `ms` milliseconds (0: just looks, -1: no limit); the status once it ended.
    virtual std::optional<ExitStatus> waitForExit(int ms) = 0;

    // True while the child still runs. Until it is reaped, through this object only, its id names
    // this child and no other process, so this is also "the id still runs the program started".
    bool running();
    // Ends the child at once (SIGKILL) while it runs; true when it had ended or was signalled,
    // false with errno set otherwise.
    bool terminate();
    // A descriptor that becomes readable when the child ends (its pidfd, owned by this object),
    // for waiting on it together with other descriptors; then waitForExit(0) reaps it. -1 when
    // there is none.
    virtual int descriptor() const { return -1; }
};

// The request that starts what `process` is set up for: its program, arguments, working folder
// and environment. The environment becomes changes to the client's own (an empty one means the
// client's); ZORVA_IPC_TOKEN is never passed on.
StartRequest startRequestOf(const QProcess &process);

class LinuxChildStarter;

class ChildStarter : public ProcessWideLayer<ChildStarter, LinuxChildStarter>
{
public:
    virtual ~ChildStarter() = default;

    // Starts the child; null with `error` (an errno) set when it could not be started, the
    // exec's errno included.
    virtual std::unique_ptr<StartedChild> start(const StartRequest &request, int *error) = 0;
    // Starts a child nobody waits for; the job's watcher reaps it. Its pid, or nothing with
    // `error` set.
    std::optional<qint64> startDetached(const StartRequest &request, int *error);
};

class LinuxChildStarter : public ChildStarter
{
public:
    std::unique_ptr<StartedChild> start(const StartRequest &request, int *error) override;
};

// For tests of the callers: records each request and answers with a scripted pid or error.
// Its children never run; their wait answers with the scripted status.
class ScriptedChildStarter : public ChildStarter
{
public:
    struct Answer
    {
        qint64 pid = 0;
        int error = 0; // non-zero: the start fails with this errno
        ExitStatus exit;
    };

    void script(const Answer &answer);
    QList<StartRequest> requests() const;

    std::unique_ptr<StartedChild> start(const StartRequest &request, int *error) override;

private:
    mutable std::mutex m_mutex;
    QList<Answer> m_answers;
    QList<StartRequest> m_requests;
};

namespace child {
// Forks and execs on the calling thread; used by the starter and the job's thread.
std::unique_ptr<StartedChild> forkExec(const StartRequest &request, int *error);
// A child whose pidfd `pidfd` (or -1) this object owns.
std::unique_ptr<StartedChild> adopt(qint64 pid, int pidfd);
} // namespace child

} // namespace platform
