#include "worker/WorkerThread.h"

#include "worker/WorkerBase.h"

WorkerThread::WorkerThread(WorkerBase *worker)
    : m_worker(worker)
{}

WorkerThread::~WorkerThread()
{
    clearWorker();
}

void WorkerThread::run()
{
    if (WorkerBase *worker = m_worker.load())
        worker->run();
    quit();
}
