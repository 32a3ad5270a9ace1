#include "Runner.h"

#include <QCoreApplication>
#include <QThreadPool>

std::atomic<bool> appQuitting{false};

Runner::Runner(Task task)
    : m_task(std::move(task))
{}

Runner::~Runner() = default;

void Runner::run()
{
    if (m_task)
        m_task();
}

void Runner::runInThreadPool(Task task)
{
    if (appQuitting.load())
        return; // `task` and its captures die here, on the calling thread
    QThreadPool::globalInstance()->start(new Runner(std::move(task)), 0);
}

void Runner::runInMainThread(Task task)
{
    Q_ASSERT(task);
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::AutoConnection);
}
