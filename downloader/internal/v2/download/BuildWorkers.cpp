#include "BuildWorkers.h"

#include "DownloadState.h"
#include "EngineFiles.h"
#include "HeadGroup.h"
#include "PatchState.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "base/task/SerialPasses.h"
#include "base/task/Ticker.h"
#include "base/task/WaitGroup.h"

#include <malloc.h>
#include <sched.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fetchrelay::download {
namespace {

struct ClosePool
{
    void operator()(downloader::QueueDownloader *pool) const { pool->Close(); }
};
using PoolClosing = std::unique_ptr<downloader::QueueDownloader, ClosePool>;

// Counts a file as being built for as long as it lives, also when the build unwinds.
class Handling
{
public:
    explicit Handling(std::atomic<std::int32_t> &count)
        : m_count(count)
    {
        ++m_count;
    }
    ~Handling() { --m_count; }
    Handling(const Handling &) = delete;
    Handling &operator=(const Handling &) = delete;

private:
    std::atomic<std::int32_t> &m_count;
};

// A build worker or the verify-retry worker: its pool and the name its log lines carry.
class Worker
{
public:
    Worker(const ContextPtr &ctx, const BuildWorkerServices &services, std::string role,
           int groupIndex, const std::string &poolName, int connections)
        : m_ctx(ctx)
        , m_services(services)
        , m_role(std::move(role))
        , m_groupIndex(groupIndex)
        , m_pool(downloader::QueueDownloader::NewQueueDownloader(
              poolName, ctx, connections, services.downloadState.downloadRate))
        , m_closing(m_pool.get())
        , m_poolId(m_pool->NameWithId().substr(poolName.size() + 1))
    {}

    const std::shared_ptr<downloader::QueueDownloader> &pool() const { return m_pool; }
    const std::string &poolId() const { return m_poolId; }

    // The manifest entry of the record's file; without one, `notFound` is logged at the panic
    // level, which ends the worker and the run with code 100.
    const common::Manifest &entryOf(const HeadGroupBrief &record, const char *notFound) const
    {
        const auto it = m_services.pathToDLManifest.find(toManifestName(record.New.Path));
        if (it == m_services.pathToDLManifest.end())
            FR_LOG.panic(notFound, record.New.Path);
        return *it->second;
    }

    void logCancelReceived(const HeadGroupBrief &record) const
    {
        FR_LOG.infof("[{}] [{}-{}], cancel receive handle file, ready to exit: {}, download size: "
                     "{}, copy size: {}\n",
                     m_role, m_groupIndex, m_poolId, record.New.Path, record.DownloadSize,
                     record.CopySize);
    }

    void logStart(const HeadGroupBrief &record) const
    {
        FR_LOG.infof("[{}] [{}-{}], start handle file: {}, download size: {}, copy size: {}, "
                     "compress method: {}\n",
                     m_role, m_groupIndex, m_poolId, record.New.Path, record.DownloadSize,
                     record.CopySize, record.CompressMethod);
    }

    bool build(const HeadGroupBrief &record, const common::Manifest &entry) const
    {
        const std::string key
            = getAesKey(entry.Name, m_services.aesKey, m_services.pathToAesKey, false);
        return m_services.buildFile(m_ctx, BuildFileTask{record, entry, key, m_pool});
    }

private:
    ContextPtr m_ctx;
    const BuildWorkerServices &m_services;
    const std::string m_role;
    const int m_groupIndex;
    const std::shared_ptr<downloader::QueueDownloader> m_pool;
    // Closes the pool on every way out of the worker, before its failure is caught.
    PoolClosing m_closing;
    const std::string m_poolId;
};

const char *outcome(bool complete)
{
    return complete ? "complete" : "cancel";
}

// The processors this process may run on.
int usableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0)
        return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

// Files built at the same time by all groups of a run: a build mostly waits for its objects, so a
// few per core keep the fetches busy without a thread for every logical worker. Besides these, each
// group may always build one file, so that large files never wait behind small ones.
int buildSlotCount()
{
    return std::max(4, 2 * usableCores());
}

// The places for builds that the groups of a run share. A group that finds none free waits in
// line; each freed place is offered to the waiting groups in the order they came.
class BuildSlots
{
public:
    explicit BuildSlots(int count)
        : m_free(count)
    {}

    // A place, when one is free; else `waiter` is told (once) when one frees up.
    bool tryAcquire(std::function<void()> waiter)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free > 0) {
            --m_free;
            return true;
        }
        m_waiting.push_back(std::move(waiter));
        return false;
    }

    void release()
    {
        std::deque<std::function<void()>> waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_free;
            waiting.swap(m_waiting);
        }
        for (const std::function<void()> &waiter : waiting)
            waiter();
    }

private:
    std::mutex m_mutex;
    int m_free;
    std::deque<std::function<void()>> m_waiting;
};

// The build workers of one group. A worker keeps its pool from the group's start until the group
// closes, but holds a thread only while it builds a file. The group's records wait in order in a
// lane in front of the hand-over; the hand-over itself stays as it was: a record goes to a worker
// only when one is free, and none once the run is cancelled. No thread waits for the hand-over:
// it is made whenever a record arrives, a worker or a place frees up, or the run is cancelled,
// on the thread where that happens.
class GroupWorkers
{
public:
    GroupWorkers(const ContextPtr &ctx, const BuildWorkerServices &services, int index,
                 downloadWorkerGroup &group, BuildSlots &shared, WaitGroup &workers)
        : m_ctx(ctx)
        , m_services(services)
        , m_index(index)
        , m_group(group)
        , m_slots(shared)
        , m_workers(workers)
        , m_lane(std::size_t(std::max(group.workerNum, 1)))
    {}
    // Waits for the builds that are still looking for their group's next record.
    ~GroupWorkers()
    {
        m_wake.reset();
        m_builds.wait();
    }

    // Makes the group's workers; each counts in the wait group until it ends.
    void start()
    {
        for (int i = 0; i < m_group.workerNum; ++i) {
            m_workers.add();
            ++m_group.aliveWorkerNum;
            std::unique_ptr<Worker> worker;
            base::ErrorHandle([&] {
                worker = std::make_unique<Worker>(m_ctx, m_services, "worker", m_index,
                                                  "build-dl-" + std::to_string(m_index),
                                                  m_group.downloaderWorkerNum);
                worker->pool()->StartListenAddWorker(m_ctx, m_group.addWorkerChan);
                FR_LOG.infof("[worker] start: {}-{}\n", m_index, worker->poolId());
            });
            if (!worker) {
                ended();
                continue;
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            m_idle.push_back(std::move(worker));
        }
    }

    // From the group's start on, records and the run's cancellation trigger the hand-over.
    void listen()
    {
        m_lane.watch([this] { forward(); });
        m_wake = m_ctx->onCancel([this] { forward(); });
    }

    // The dispatcher's hand-over; false when the run was cancelled first.
    bool push(const std::shared_ptr<HeadGroupBrief> &record) { return m_lane.push(m_ctx, record); }
    void close() { m_lane.close(); }

private:
    // Hands the lane's records to free workers while there are workers and places for them; once
    // the dispatcher closed the lane and it is drained, ends the free workers and lets the busy
    // ones end when their file is done. One call at a time: a call while another one forwards
    // makes that one look again.
    void forward()
    {
        m_forwarding.request([this] {
            while (forwardOne()) {
            }
            if (m_lane.closed() && m_lane.size() == 0)
                closeGroup();
        });
    }

    // One record handed over, or dropped once the run is cancelled; false when none could be.
    bool forwardOne()
    {
        if (m_lane.size() == 0)
            return false;
        if (m_ctx->done()) {
            if (std::optional<std::shared_ptr<HeadGroupBrief>> record = m_lane.tryPop())
                FR_LOG.info("download head dispatch canceled", (*record)->New.Path);
            return true;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_idle.empty())
                return false;
        }
        const bool own = takeOwnPlace();
        if (!own && !m_slots.tryAcquire([this] { forward(); }))
            return false;
        std::optional<std::shared_ptr<HeadGroupBrief>> record = m_lane.tryPop();
        std::unique_ptr<Worker> worker = takeFree();
        if (!record || !worker) {
            // Only this call takes records and free workers: neither can have gone.
            if (worker)
                finished(std::move(worker));
            releasePlace(own);
            return false;
        }
        base::ErrorHandle([&] { startBuild(std::move(worker), *record, own); });
        return true;
    }

    // Once: the free workers end; the busy ones end as their files are done.
    void closeGroup()
    {
        std::vector<std::unique_ptr<Worker>> free;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_closing)
                return;
            m_closing = true;
            free.swap(m_idle);
        }
        for (std::unique_ptr<Worker> &worker : free)
            exitWorker(std::move(worker));
    }

    std::unique_ptr<Worker> takeFree()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_idle.empty())
            return nullptr;
        std::unique_ptr<Worker> worker = std::move(m_idle.back());
        m_idle.pop_back();
        return worker;
    }

    // The group's own place for one build, when it is free.
    bool takeOwnPlace()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_ownPlaceTaken)
            return false;
        m_ownPlaceTaken = true;
        return true;
    }

    void releasePlace(bool own)
    {
        if (!own) {
            m_slots.release();
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ownPlaceTaken = false;
    }

    void startBuild(std::unique_ptr<Worker> worker, std::shared_ptr<HeadGroupBrief> record,
                    bool own)
    {
        Worker *taken = worker.release();
        // Counted from here, since the build hands over the group's next record when it ends.
        m_builds.add();
        try {
            go("build-worker", [this, taken, record, own] {
                std::unique_ptr<Worker> worker(taken);
                base::ErrorHandle([&] {
                    try {
                        build(*worker, *record);
                    } catch (...) {
                        // The pool closes before the failure is caught, as on every way out.
                        worker.reset();
                        throw;
                    }
                });
                releasePlace(own);
                if (worker)
                    finished(std::move(worker));
                else
                    ended();
                forward();
                m_builds.done();
            });
        } catch (...) {
            // No thread for the build: the worker is free again and the failure ends the run.
            m_builds.done();
            releasePlace(own);
            finished(std::unique_ptr<Worker>(taken));
            throw;
        }
    }

    void build(Worker &worker, const HeadGroupBrief &record)
    {
        if (m_ctx->done())
            worker.logCancelReceived(record);
        worker.logStart(record);
        bool complete = false;
        {
            Handling handling(m_group.currentHandleCount);
            const common::Manifest &entry
                = worker.entryOf(record, "not found manifest when download:");
            complete = worker.build(record, entry);
        }
        FR_LOG.infof("[worker] [{}-{}], {} handle file: {}\n", m_index, worker.poolId(),
                     outcome(complete), record.New.Path);
    }

    // A worker back from its file: free again, or ended when the group closes.
    void finished(std::unique_ptr<Worker> worker)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_closing) {
                m_idle.push_back(std::move(worker));
                return;
            }
        }
        exitWorker(std::move(worker));
    }

    // The end of a worker whose group has no more files: its connections go to the group's
    // other pools.
    void exitWorker(std::unique_ptr<Worker> worker)
    {
        base::ErrorHandle([&] {
            worker->pool()->RecycleWorker(m_ctx);
            FR_LOG.infof("[worker] exit: {}-{}\n", m_index, worker->poolId());
        });
        worker.reset();
        ended();
    }

    // The last thing a worker does: once every worker has ended, the run may end.
    void ended()
    {
        --m_group.aliveWorkerNum;
        m_workers.done();
    }

    ContextPtr m_ctx;
    const BuildWorkerServices &m_services;
    const int m_index;
    downloadWorkerGroup &m_group;
    BuildSlots &m_slots;
    WaitGroup &m_workers;
    HeadGroupQueue m_lane;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Worker>> m_idle;
    bool m_closing = false;
    bool m_ownPlaceTaken = false;
    SerialPasses m_forwarding;
    WaitGroup m_builds;
    CancelRegistration m_wake;
};

// Logs the load of a run's groups every 3 seconds on the clock, from its start until the run is
// cancelled or the monitor is stopped; it holds no thread between its ticks.
class BuildMonitor
{
public:
    BuildMonitor(const ContextPtr &ctx, Clock &clock,
                 const std::vector<std::unique_ptr<downloadWorkerGroup>> &groups)
        : m_ctx(ctx)
        , m_ticks(clock, buildWorkerMonitorPeriod, [&groups] { logLoad(groups); })
    {
        FR_LOG.info("start build worker monitor");
        // Runs at once when the run is already cancelled.
        m_cancelled = m_ctx->onCancel([this] { end(); });
    }
    ~BuildMonitor() { stop(); }
    BuildMonitor(const BuildMonitor &) = delete;
    BuildMonitor &operator=(const BuildMonitor &) = delete;

    void stop()
    {
        end();
        m_cancelled.reset();
    }

private:
    static void logLoad(const std::vector<std::unique_ptr<downloadWorkerGroup>> &groups)
    {
        for (std::size_t index = 0; index < groups.size(); ++index) {
            const downloadWorkerGroup &group = *groups[index];
            FR_LOG.infof("[worker-monitor][{}] max size: {}, worker num: {}/{}, handling "
                         "count: {}, per download worker num: {}",
                         index, group.maxSize, group.aliveWorkerNum.load(), group.workerNum,
                         group.currentHandleCount.load(), group.downloaderWorkerNum);
        }
    }

    void end()
    {
        if (m_ticks.stop() && m_ctx->done())
            FR_LOG.info("download canceled，close build worker monitor");
    }

    ContextPtr m_ctx;
    Ticker m_ticks;
    CancelRegistration m_cancelled;
};

// One run's groups, made from the tuning installed when the run's Download started; the
// dispatcher, the workers and the monitor read only these.
class BuildRun
{
public:
    BuildRun(const ContextPtr &ctx, const BuildWorkerServices &services)
        : m_ctx(ctx)
        , m_services(services)
        , m_tuning(services.settings.tuning())
        , m_slots(buildSlotCount())
    {
        for (const WorkerGroupConfig &config : m_tuning->groups)
            m_groups.push_back(std::make_unique<downloadWorkerGroup>(config));
    }

    void Download(HeadGroupQueue &headGroupQueue)
    {
        FR_DEBUG_LOG.debug("start Download");
        WaitGroup workers;
        for (std::size_t index = 0; index < m_groups.size(); ++index)
            startDownloadWorker(int(index), workers);

        BuildMonitor monitor(m_ctx, m_services.clock, m_groups);
        WaitGroup tasks;
        go(
            "build-dispatch", [this, &headGroupQueue] { dispatch(headGroupQueue); }, &tasks);

        workers.wait();
        FR_LOG.info("download workers completed, close add worker chan");
        for (const auto &group : m_groups)
            group->addWorkerChan->close();
        monitor.stop();
        tasks.wait();
    }

private:
    void startDownloadWorker(int index, WaitGroup &workers)
    {
        downloadWorkerGroup &group = *m_groups[std::size_t(index)];
        FR_LOG.infof("start build worker group, index: {}, size: {}, worker num: {}, download "
                     "worker num: {}",
                     index, group.maxSize, group.workerNum, group.downloaderWorkerNum);
        m_workers.push_back(
            std::make_unique<GroupWorkers>(m_ctx, m_services, index, group, m_slots, workers));
        GroupWorkers &groupWorkers = *m_workers.back();
        groupWorkers.start();
        groupWorkers.listen();
    }

    void dispatch(HeadGroupQueue &headGroupQueue)
    {
        base::ErrorHandle([&] {
            int count = 0;
            while (std::optional<std::shared_ptr<HeadGroupBrief>> record
                   = headGroupQueue.pop(Context::background())) {
                if (++count % dispatchMemoryReturnEvery == 0)
                    ::malloc_trim(0);
                const std::string &path = (*record)->New.Path;
                if (m_services.psm->IsFileDownloaded(path))
                    continue;
                GroupWorkers &group = *m_workers[m_tuning->groupIndexFor(sizeOf(path))];
                if (!group.push(*record))
                    FR_LOG.info("download head dispatch canceled", path);
            }
            FR_LOG.info("all head group already read or pause, start close download worker");
        });
        // Also after a failure, so that no worker waits for records forever.
        for (const auto &group : m_workers)
            group->close();
        FR_LOG.info("download worker dispatch routine completed, exit");
    }

    std::int64_t sizeOf(const std::string &path) const
    {
        const auto it = m_services.pathToDLManifest.find(toManifestName(path));
        if (it != m_services.pathToDLManifest.end())
            return it->second->StageSize;
        FR_LOG.error("not found manifest when download:", path);
        return unknownFileDispatchSize;
    }

    ContextPtr m_ctx;
    const BuildWorkerServices &m_services;
    const BuildTuningPtr m_tuning;
    std::vector<std::unique_ptr<downloadWorkerGroup>> m_groups;
    BuildSlots m_slots;
    std::vector<std::unique_ptr<GroupWorkers>> m_workers;
};

} // namespace

downloadWorkerGroup::downloadWorkerGroup(const WorkerGroupConfig &config)
    : maxSize(config.maxSize)
    , workerNum(config.workerNum)
    , downloaderWorkerNum(config.downloaderWorkerNum)
    , addWorkerChan(std::make_shared<BoundedQueue<bool>>(100))
{}

BuildFileStep headGroupBuildStep(const FileBuilderServices &services,
                                 std::shared_ptr<const std::vector<common::Manifest>> originFiles,
                                 ChunkDownloadCond &chunkDownloadCond)
{
    return [services, originFiles = std::move(originFiles),
            &chunkDownloadCond](const ContextPtr &ctx, const BuildFileTask &task) {
        return HeadGroup::fromRecord(ctx, services, task.record, task.entry, task.aesKey, task.pool,
                                     originFiles, chunkDownloadCond)
            .DownloadFullFile();
    };
}

void Download(const ContextPtr &ctx, const BuildWorkerServices &services,
              HeadGroupQueue &headGroupQueue)
{
    BuildRun(ctx, services).Download(headGroupQueue);
}

void VerifyRetryDownloadWorker(const ContextPtr &ctx, const BuildWorkerServices &services,
                               HeadGroupQueue &retryQueue)
{
    base::ErrorHandle([&] {
        Worker worker(ctx, services, "verify-retry-worker", 0, "verify-retry",
                      VerifyRetryWorkerNum);
        FR_LOG.infof("[verify-retry-worker] start: {}\n", worker.poolId());
        while (std::optional<std::shared_ptr<HeadGroupBrief>> taken
               = retryQueue.pop(Context::background())) {
            const HeadGroupBrief &record = **taken;
            if (services.psm->IsFileDownloaded(record.New.Path))
                continue;
            const common::Manifest &entry
                = worker.entryOf(record, "not found manifest when verify retry download:");
            if (ctx->done())
                worker.logCancelReceived(record);
            worker.logStart(record);
            const bool complete = worker.build(record, entry);
            FR_LOG.infof("[verify-retry-worker] [{}-{}], {} file handle: {}\n", 0, worker.poolId(),
                         outcome(complete), record.New.Path);
        }
    });
}

} // namespace fetchrelay::download
