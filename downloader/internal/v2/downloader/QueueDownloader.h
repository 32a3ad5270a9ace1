// The fetch queue: a named pool of workers that takes every object the downloader gets from the
// content delivery network (checksum indexes and chunks), fetches it with HTTP GET attempt after
// attempt until it succeeds or the download is cancelled, decrypts and decompresses it while it
// streams and hands the plain bytes to the caller's writer. Each attempt asks the CDN fail-over
// manager for its address, uses the process's connection cache of the advised kind (system or
// HTTP-DNS dial), may go through the acceleration library, and is ended by a watchdog when no
// byte arrives for the item's stall limit. Pools of one worker group lend idle workers to each
// other.
//
// A pool's workers are logical: a thread runs for a worker only while items wait, so an idle
// pool holds no thread; its monitor and watchdog are ticks of the pool's clock, and the pools of
// a group listen for lent workers through one shared task.
#pragma once

#include "RateCalculator.h"

#include "HttpCall.h"

#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"
#include "base/task/Ticker.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TrustedRoots;

namespace fetchrelay::downloader {

// Receives an object's plain bytes. Reset comes before every attempt; Close once after the whole
// object was written (its error fails the attempt, and the object is fetched again).
class DownloadWriter
{
public:
    virtual ~DownloadWriter() = default;
    virtual Error Close() = 0;
    virtual void Reset() = 0;
    virtual Error Write(const char *data, std::size_t len) = 0;
};

// The stall limits and the whole-exchange time-out; the direct build mode lowers them before
// its pools are made.
struct QueueSettings
{
    std::atomic<int> SingleReadTimeoutMin{30};
    std::atomic<int> SingleReadTimeoutInc{15};
    std::atomic<int> SingleReadTimeoutMax{120};
    std::atomic<int> DownloadTimeoutSeconds{540};
};
QueueSettings &queueSettings();

// The maximum size of one piece handed to a writer.
constexpr std::size_t kReadPiece = 102400;

class DownloadFile
{
public:
    // Closes the writer once; a second call only logs.
    Error CloseWriter();

    std::string name;
    std::string Url;
    int retryTime = 0;
    std::atomic<std::int64_t> singleReadTimeout{30};
    std::string path;
    std::int64_t size = 0;
    std::string aesKey;
    int compressMethod = 0;
    bool isClosed = false;
    int missingAnswers = 0; // consecutive attempts answered 404
    std::shared_ptr<DownloadWriter> w;
};

// The error of an attempt that the server answered with 404 (no such object).
inline const ErrorKind kObjectMissing{"object missing"};

// True for the error text of an HTTP/2 server that rotates its connection after 1000 streams.
bool isNormalGoAway(const std::string &errorText);

class QueueDownloader : public std::enable_shared_from_this<QueueDownloader>
{
public:
    static std::shared_ptr<QueueDownloader> NewQueueDownloader(const std::string &name,
                                                               const ContextPtr &ctx, int worker,
                                                               RateCalculator &rc,
                                                               Clock &clock = Clock::real());
    ~QueueDownloader();

    // Waits until the queue takes the item or `ctx` ends (the writer is then closed).
    void AddDownloadQueue(const ContextPtr &ctx, const std::string &url, const std::string &name,
                          const std::string &path, std::int64_t size, const std::string &aesKey,
                          int compressMethod, std::shared_ptr<DownloadWriter> writer);
    void StartListenAddWorker(const ContextPtr &ctx,
                              std::shared_ptr<BoundedQueue<bool>> addWorkerChan);
    // Lends this pool's workers to the other pools of its group.
    void RecycleWorker(const ContextPtr &ctx);
    // One more worker on this pool's queue; false while the pool is closing.
    bool AddWorker();
    // Drains the queue, waits for the workers and stops the pool.
    void Close();

    const std::string &NameWithId() const { return m_nameWithId; }
    int worker() const { return m_worker.load(); }

private:
    struct Attempt;
    class WatchedAttempt;

    QueueDownloader(const std::string &name, const ContextPtr &ctx, int worker, RateCalculator &rc,
                    Clock &clock);
    class FetchThreads;
    // Gets a worker thread when items wait and fewer threads run than there are workers.
    void wakeWorker();
    // A shared thread that serves `pool`, then the pools that wait; `waited`: `pool` waited for
    // it (rather than counting it already).
    static void startFetchThread(const std::shared_ptr<QueueDownloader> &pool, bool waited);
    static void runFetchThread(std::shared_ptr<QueueDownloader> pool, bool waited);
    // A shared thread arrives for this pool, which waited for one: false when it no longer
    // needs it.
    bool claimThread();
    void work(CURL *handle);
    void runItem(CURL *handle, const std::shared_ptr<DownloadFile> &file);
    Error simpleDownload(CURL *handle, DownloadFile &file, const std::string &url, bool httpDns,
                         bool useHelvo);
    Error helvoDownload(Attempt &attempt, DownloadFile &file, const std::string &url);
    void sendAddWorker(const std::string &reason);
    // A tick of the monitor or the watchdog, which do nothing once the pool's context ended.
    void whileRunning(void (QueueDownloader::*tick)());
    void monitorTick();
    void watchdogTick();
    // A worker lent through the group's channel: taken, or given back when this pool no longer
    // listens or is closing (false: it listens no more).
    bool takeLentWorker();
    void stopListening();

    std::string m_name;
    std::string m_downloaderId;
    std::string m_nameWithId;
    ContextPtr m_ctx;
    RateCalculator &m_rc;
    Clock &m_clock;
    // Read once when the pool is made, for every attempt of it.
    std::shared_ptr<const TrustedRoots> m_roots;
    std::string m_userAgentHeader;
    BoundedQueue<std::shared_ptr<DownloadFile>> m_fileChan;
    std::atomic<int> m_worker;
    std::atomic<int> m_currentDownloadingNum{0};
    std::mutex m_addWorkerLock;
    // Guards the count of running worker threads against the queue's emptiness: a thread ends
    // only after finding the queue empty under it, and a new item starts one under it.
    std::mutex m_threadsMutex;
    int m_threads = 0;
    bool m_waitingForThread = false; // in the shared threads' queue
    WaitGroup m_wait;
    std::shared_ptr<BoundedQueue<bool>> m_addWorkerChan;
    std::atomic<bool> m_isAddWorkerMonitorStopped{false};
    std::mutex m_listenMutex;
    CancelFunc m_stopListening;
    std::mutex m_attemptsMutex;
    std::list<Attempt *> m_attempts; // HTTP attempts the watchdog looks at
    std::int64_t m_idleTicks = 0;
    // Last, so that they stop before anything their ticks use goes.
    Ticker m_monitor;
    Ticker m_watchdog;
};

} // namespace fetchrelay::downloader
