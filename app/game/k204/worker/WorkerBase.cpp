/*
 * Runs a worker's job on a thread of its own and links the two sides through an atomic status and
 * a mutex-guarded queue. start stores Started and launches the thread; run raises that to Running
 * unless a stop came first. Log steps go both to spdlog and to the launcher report.
 */
#include "worker/WorkerBase.h"

#include "LauncherConfig.h"
#include "LauncherReport.h"
#include "LauncherTools.h"
#include "worker/WorkerThread.h"

#include <QMutexLocker>

#include <spdlog/spdlog.h>

WorkerBase::WorkerBase(int edition, const QString &name)
    : m_tools(LauncherTools::instance())
    , m_config(LauncherConfig::instanceOf(edition))
    , m_name(name)
    , m_edition(edition)
{}

WorkerBase::~WorkerBase()
{
    stopAndWait();
}

void WorkerBase::stopAndWait()
{
    // The status is stored before the wait because the job ends by its own status test; the other
    // way round, this would block until the job had done all its work.
    if (m_thread && m_thread->isRunning()) {
        m_status.store(Stopped);
        m_thread->wait();
    }
    if (m_thread)
        m_thread->clearWorker();
}

void WorkerBase::start()
{
    // Before the thread starts, so that its run (status 2) or an early stop (3) is never undone.
    m_status.store(Started);
    startThread();
}

void WorkerBase::startThread()
{
    auto *thread = new WorkerThread(this);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    thread->start(QThread::InheritPriority);
    report("start");
}

void WorkerBase::releaseAfterRun(std::shared_ptr<WorkerBase> worker)
{
    if (!worker)
        return;
    // Taken before the lambda's capture moves worker away, which leaves the parameter empty.
    const QPointer<WorkerThread> thread = worker->m_thread;
    if (!thread || thread->isFinished())
        return;
    // The thread object deletes itself once finished, and the connection's copy goes with it.
    QObject::connect(thread, &QThread::finished, thread, [kept = std::move(worker)] {});
}

void WorkerBase::stop()
{
    m_status.store(Stopped);
    report("stop");
}

void WorkerBase::run()
{
    // Running, unless a stop came first: that one is kept.
    int current = m_status.load();
    // A failed exchange reloads current, so a stop that lands between the load and the exchange is
    // seen by the next loop test and not overwritten.
    while (current != Stopped && !m_status.compare_exchange_weak(current, Running)) {
    }
    report("run");
}

void WorkerBase::postMessage(int code, float value, const QString &msg, const QString &param,
                             const QString &reason)
{
    QMutexLocker lock(&m_queueLock);
    m_queue.push_back(WorkerMessage{code, value, msg, param, reason});
}

bool WorkerBase::takeMessage(WorkerMessage &out)
{
    QMutexLocker lock(&m_queueLock);
    if (m_queue.empty())
        return false;
    out = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

void WorkerBase::clearMessages()
{
    QMutexLocker lock(&m_queueLock);
    m_queue.clear();
}

void WorkerBase::report(const char *step)
{
    SPDLOG_INFO("[Worker] {} {}", m_name.toStdString(), step);
    postLauncherReport(m_edition, QStringLiteral("LAUNCHER_WORKER"),
                       QStringLiteral("[Worker] %1 %2").arg(m_name, QLatin1String(step)));
}
