#include "UpgradeModel.h"

#include "Runner.h"

#include <QtConcurrent>

#include <algorithm>

namespace {

std::atomic<bool> exiting{false};

} // namespace

bool UpgradeModel::isExiting()
{
    return exiting;
}

void UpgradeModel::uninit()
{
    QList<QFuture<void>> jobs;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        exiting = true;
        jobs.swap(m_jobs);
    }
    m_resumed.notify_all();
    for (QFuture<void> &job : jobs)
        job.waitForFinished();
}

CheckUpgradeData UpgradeModel::upgradeInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_info;
}

void UpgradeModel::setUpgradeInfo(const CheckUpgradeData &info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_info = info;
}

bool UpgradeModel::mayContinue()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_resumed.wait(lock, [this] { return !m_paused || m_cancelled || exiting; });
    return !m_cancelled && !exiting;
}

void UpgradeModel::pauseAll()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_paused = true;
}

void UpgradeModel::resumeAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_paused = false;
    }
    m_resumed.notify_all();
}

void UpgradeModel::cancelAll()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (std::none_of(m_jobs.begin(), m_jobs.end(),
                         [](const QFuture<void> &job) { return !job.isFinished(); }))
            return;
        m_cancelled = true;
    }
    m_resumed.notify_all();
}

bool UpgradeModel::startJob(std::function<void()> job)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (exiting)
        return false;
    for (const QFuture<void> &running : m_jobs) {
        if (!running.isFinished())
            return false;
    }
    m_jobs.clear();
    m_cancelled = false;
    m_jobs.append(QtConcurrent::run(Runner::threadPool(), std::move(job)));
    return true;
}

bool UpgradeModel::isRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_jobs.begin(), m_jobs.end(),
                       [](const QFuture<void> &job) { return !job.isFinished(); });
}
