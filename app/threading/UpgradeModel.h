// The client's silent self-update: the last upgrade check record, the state and error of the
// last attempt, and the background jobs that download and unpack the packages.
//
// Jobs run on the global thread pool and are kept in a list until uninit, which sets the
// process-wide exiting flag, waits for every job to end and clears the list (a second uninit
// finds nothing and returns at once). Every operation may be called from any thread.
#pragma once

#include "Model.h"

#include "DistributionData.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

class UpgradeModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 7;

    enum State { kIdle = 0, kReady = 1, kFailed = 2 };

    void init() override {}
    void uninit() override;

    // Set by the first uninit and never cleared: the process is ending.
    static bool isExiting();

    CheckUpgradeData upgradeInfo() const;
    void setUpgradeInfo(const CheckUpgradeData &info);
    // 0 at start, 1 after a prepared upgrade, 2 after a failed one.
    int upgradeState() const { return m_upgradeState; }
    void setUpgradeState(int state) { m_upgradeState = state; }
    // The code of the last failed attempt; 0 when none failed or a new attempt cleared it.
    int lastErrorCode() const { return m_lastErrorCode; }
    void setLastErrorCode(int code) { m_lastErrorCode = code; }

    // What a job asks between two steps: whether to go on. It waits while the jobs are paused
    // and answers false once they are cancelled or the process is exiting.
    bool mayContinue();
    void pauseAll();
    void resumeAll();
    // Ends the running jobs at their next step (before the client exits or restarts). The jobs
    // started afterwards run again.
    void cancelAll();

    // Starts `job` on the global thread pool and keeps it. False while a job runs or once the
    // process is exiting.
    bool startJob(std::function<void()> job);
    bool isRunning() const;

signals:
    void sigPauseAll();
    void sigResumeAll();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_resumed;
    CheckUpgradeData m_info;
    QList<QFuture<void>> m_jobs;
    bool m_paused = false;
    bool m_cancelled = false;
    std::atomic<int> m_upgradeState{kIdle};
    std::atomic<int> m_lastErrorCode{0};
};
