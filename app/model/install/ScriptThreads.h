// The install scripts that run now, each waited for on a thread of its own: a script and the
// children it leaves may run for as long as the player lets them, so they never hold a thread of
// the shared pool. A cancel or the client's exit ends a script's process group, which ends its
// thread's waits.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class ScriptThreads
{
public:
    // What one run ends with: the start's code (a platform start code), and once started, the
    // script's process id, its exit code and the codes of the children it left, in order.
    struct Outcome
    {
        int started = 0;
        qint64 pid = 0;
        quint32 scriptCode = 0;
        QList<quint32> childCodes;
    };
    using Check = std::function<bool()>;
    using Done = std::function<void(const Outcome &)>;

    ScriptThreads() = default;
    // Ends every script still running and joins every thread.
    ~ScriptThreads();
    ScriptThreads(const ScriptThreads &) = delete;
    ScriptThreads &operator=(const ScriptThreads &) = delete;

    // On a new thread: `check()` (false: not started, the not-found code), then the start of
    // `program` with `arguments`, the wait for it and for the children it passed on to this
    // process; then `done` on that thread, unless the run was ended by cancel() or stop().
    // Nothing starts once stop() was called.
    void run(int gameId, const QString &program, const QStringList &arguments, Check check,
             Done done);
    // Ends the game's scripts that still run (their whole process group); their `done` is not
    // called. True when one ran.
    bool cancel(int gameId);
    // Ends every script, joins every thread; later runs do nothing.
    void stop();
    // Runs whose thread has not finished yet.
    int running() const;

private:
    struct Run;
    struct Entry
    {
        int gameId;
        std::shared_ptr<Run> run;
        std::thread thread;
    };
    static void execute(const std::shared_ptr<Run> &run, const QString &program,
                        const QStringList &arguments, const Check &check, const Done &done);
    // Joins the threads whose run has finished; called with m_mutex held.
    void joinFinished();

    mutable std::mutex m_mutex;
    bool m_stopped = false;
    std::list<Entry> m_entries;
};
