// The download worker of a K204 edition: drives the acceleration library over the task list,
// turns the library's callbacks into finished blocks in the download state's shared list, speed
// texts and worker messages, applies the player's and the automatic speed limits, and retries the
// job after a network loss. The library serves one edition at a time (DownloadTurn): a download
// started while another edition's runs waits, and its state shows it waiting, until that one ends.
//
// onProgress and onFinish run on the library's threads; every other operation on the pipeline's
// thread, where the retry timer also fires (it needs that thread's event loop).
#pragma once

#include "worker/WorkerBase.h"

#include "VarskHelvo/VarskHelvo.h"

#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>

class QTimer;
struct DownloadBlock;

class WorkerDownload : public WorkerBase, public VarskHelvo::IVarskDownloadListener
{
public:
    // The edition's instance (editions 1 to 3 their own, anything else edition 0's), created on
    // first use and kept for the process's lifetime.
    static WorkerDownload *instanceOf(int edition);

    // The library's `threadnum` for a processor's ideal thread count: two left for the rest of
    // the client, at most 8, at least 1.
    static int threadCount(int idealThreads);

    explicit WorkerDownload(int edition);
    ~WorkerDownload() override;

    // The download state's block list and the lock over it; set on every entry. Both are handed
    // over under the lock that the library's callbacks take to append: once this returns, no
    // callback reaches the previous list any more.
    void setBlockList(QList<DownloadBlock *> *blocks, QMutex *lock);

    void start() override;
    void stop() override;
    void run() override;

    void extendFunc(const QJsonObject &command);
    int setLimit(qint64 bytesPerSecond);
    void applySpeedLimit();
    void onWriteSlowLimit(bool slow);
    QString takeSpeedText();
    void setCancelRequested(bool requested);

    void startRetry();
    void stopRetry();
    void retryDownloadSlot();

    // Whether the download waits for another edition's to end. The pipeline's thread.
    bool isWaitingForTurn() const { return m_waitingForTurn; }
    // The download state's tick: a waiting download starts once the library is free.
    void takeTurnIfWaiting();

    // Milliseconds of a monotonic clock, for the speed samples; tests replace it.
    void setClock(std::function<qint64()> nowMs);

    // The library's callbacks.
    void onProgress(const char *json) override;
    void onFinish(const char *json, const void *data) override;

private:
    QJsonObject downloadCommand() const;
    // The job, once this edition has the library; otherwise the download waits for it.
    void requestJob();
    void sendDownload();
    bool rebuildTaskList();
    qint64 averageLocked() const;
    void onJobEvent(const QString &name, bool finished, int code);
    void jobRefused();
    void appendBlock(const QString &filepath, const void *data, qint64 bytes);

    VarskHelvo::IVarskDownloadInterface *const m_interface;
    const QString m_taskListPath;
    qint64 m_totalSize = 0;
    qint64 m_blockCount = 0;
    std::function<qint64()> m_nowMs;

    mutable QMutex m_lock; // guards everything below
    QList<DownloadBlock *> *m_blocks = nullptr;
    QMutex *m_blockLock = nullptr;
    qint64 m_previousBytes = 0; // 0: none
    qint64 m_previousMs = 0;
    std::deque<qint64> m_samples;
    int m_lastErrorCode = -1;
    std::deque<QString> m_speedTexts;
    bool m_jobRunning = false;
    bool m_retrying = false;
    bool m_cancelRequested = false;

    std::unique_ptr<QTimer> m_retryTimer; // the pipeline's thread only
    bool m_waitingForTurn = false;        // the pipeline's thread only
};
