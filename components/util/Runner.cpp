#include "Runner.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <mutex>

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

namespace {

// Sized by the processor count alone, a two-processor machine would run two tasks at a time and
// hold every other request, image and removal behind two slow replies (a request may wait 25 s).
constexpr int kLeastPoolThreads = 16;

} // namespace

QThreadPool *Runner::threadPool()
{
    QThreadPool *pool = QThreadPool::globalInstance();
    static std::once_flag sized;
    std::call_once(sized, [pool] {
        if (pool->maxThreadCount() < kLeastPoolThreads)
            pool->setMaxThreadCount(kLeastPoolThreads);
    });
    return pool;
}

void Runner::runInThreadPool(Task task)
{
    if (appQuitting.load())
        return; // `task` and its captures die here, on the calling thread
    threadPool()->start(new Runner(std::move(task)), 0);
}

void Runner::runInMainThread(Task task)
{
    Q_ASSERT(task);
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::AutoConnection);
}
