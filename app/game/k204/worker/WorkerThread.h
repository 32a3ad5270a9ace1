// The thread of one worker run: it runs the worker's job and ends.
#pragma once

#include <QThread>

#include <atomic>

class WorkerBase;

class WorkerThread : public QThread
{
    Q_OBJECT

public:
    explicit WorkerThread(WorkerBase *worker);
    ~WorkerThread() override;

    // Detaches the worker: a thread that has not entered run yet then runs nothing.
    void clearWorker() { m_worker.store(nullptr); }

protected:
    void run() override;

private:
    std::atomic<WorkerBase *> m_worker;
};
