// The base of the K204 pipeline's workers: one job on a thread of its own, which reports to the
// state that owns the worker only through a locked queue of WorkerMessage records. The state
// drains one message per tick with takeMessage.
//
// start, stop, takeMessage and clearMessages are called on the owning state's thread; run runs on
// the worker's WorkerThread. A job's loop tests status() for Stopped between its units of work
// and ends on its own; stop neither waits nor ends the thread. A stop that comes after start but
// before the thread has entered run is kept, so the job ends at its first test.
#pragma once

#include "worker/WorkerMessage.h"

#include <QMutex>
#include <QPointer>
#include <QString>

#include <atomic>
#include <deque>
#include <memory>

class LauncherConfig;
class LauncherTools;
class WorkerThread;

class WorkerBase
{
public:
    enum Status : int { Created = 0, Started = 1, Running = 2, Stopped = 3 };

    // `name` is the concrete worker's class name, part of every log line and report.
    explicit WorkerBase(int edition, const QString &name = QStringLiteral("WorkerBase"));
    // Stops the job and waits for its thread when one still runs: the thread must not outlive
    // the worker.
    virtual ~WorkerBase();
    WorkerBase(const WorkerBase &) = delete;
    WorkerBase &operator=(const WorkerBase &) = delete;

    // Starts the job on a new WorkerThread, which deletes itself once it has ended.
    virtual void start();
    // Asks the job to end at its next status test.
    virtual void stop();
    // Keeps `worker` until the thread of its run has ended, then lets it go on the thread that
    // started it; a worker whose run has ended goes at once. For a state that is deleted while
    // its stopped worker still finishes a unit of work. The starting thread only.
    static void releaseAfterRun(std::shared_ptr<WorkerBase> worker);
    // The job. An override calls the base first, then tests status() between units of work.
    virtual void run();

    int status() const { return m_status.load(); }
    const QString &name() const { return m_name; }
    int edition() const { return m_edition; }
    LauncherTools *tools() const { return m_tools; }
    // The edition's configuration.
    LauncherConfig *config() const { return m_config; }

    // Appends a copy of the record to the queue. Any thread.
    void postMessage(int code, float value = 0, const QString &msg = {}, const QString &param = {},
                     const QString &reason = {});
    // Moves the oldest record into `out`; false, with `out` untouched, when there is none.
    bool takeMessage(WorkerMessage &out);
    void clearMessages();

protected:
    void setStatus(Status status) { m_status.store(status); }
    // Starts the job's thread and leaves the status as it is: for a start that marks the worker
    // Started itself, before work of its own whose end may already stop it.
    void startThread();
    // Stops the job and waits for its thread when one still runs. A worker whose job uses
    // members of its own calls it first in its destructor, before those members go.
    void stopAndWait();

private:
    void report(const char *step);

    LauncherTools *m_tools;
    LauncherConfig *m_config;
    std::atomic<int> m_status{Created};
    QString m_name;
    std::deque<WorkerMessage> m_queue;
    QMutex m_queueLock; // guards m_queue only
    QPointer<WorkerThread> m_thread;
    int m_edition;
};
