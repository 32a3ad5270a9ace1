#include "BuildWorkers.h"

#include "DownloadState.h"
#include "EngineFiles.h"
#include "HeadGroup.h"
#include "PatchState.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "base/task/WaitGroup.h"

#include <malloc.h>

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
        return it->second;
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

// One run's groups, made from the tuning installed when the run's Download started; the
// dispatcher, the workers and the monitor read only these.
class BuildRun
{
public:
    BuildRun(const ContextPtr &ctx, const BuildWorkerServices &services)
        : m_ctx(ctx)
        , m_services(services)
        , m_tuning(services.settings.tuning())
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

        auto [monitorCtx, stopMonitor] = WithCancel(m_ctx);
        WaitGroup tasks;
        go(
            "build-monitor", [this, monitorCtx = monitorCtx] { monitor(monitorCtx); }, &tasks);
        go(
            "build-dispatch", [this, &headGroupQueue] { dispatch(headGroupQueue); }, &tasks);

        workers.wait();
        FR_LOG.info("download workers completed, close add worker chan");
        for (const auto &group : m_groups)
            group->addWorkerChan->close();
        stopMonitor();
        tasks.wait();
    }

private:
    void startDownloadWorker(int index, WaitGroup &workers)
    {
        downloadWorkerGroup &group = *m_groups[std::size_t(index)];
        FR_LOG.infof("start build worker group, index: {}, size: {}, worker num: {}, download "
                     "worker num: {}",
                     index, group.maxSize, group.workerNum, group.downloaderWorkerNum);
        for (int i = 0; i < group.workerNum; ++i) {
            workers.add();
            ++group.aliveWorkerNum;
            go("build-worker", [this, index, &group, &workers] {
                base::ErrorHandle([&] { buildWorker(index, group); });
                --group.aliveWorkerNum;
                workers.done();
            });
        }
    }

    void buildWorker(int index, downloadWorkerGroup &group)
    {
        Worker worker(m_ctx, m_services, "worker", index, "build-dl-" + std::to_string(index),
                      group.downloaderWorkerNum);
        worker.pool()->StartListenAddWorker(m_ctx, group.addWorkerChan);
        FR_LOG.infof("[worker] start: {}-{}\n", index, worker.poolId());
        while (std::optional<std::shared_ptr<HeadGroupBrief>> taken
               = group.headGrpChan.pop(Context::background())) {
            const HeadGroupBrief &record = **taken;
            if (m_ctx->done())
                worker.logCancelReceived(record);
            worker.logStart(record);
            bool complete = false;
            {
                Handling handling(group.currentHandleCount);
                const common::Manifest &entry
                    = worker.entryOf(record, "not found manifest when download:");
                complete = worker.build(record, entry);
            }
            FR_LOG.infof("[worker] [{}-{}], {} handle file: {}\n", index, worker.poolId(),
                         outcome(complete), record.New.Path);
        }
        worker.pool()->RecycleWorker(m_ctx);
        FR_LOG.infof("[worker] exit: {}-{}\n", index, worker.poolId());
    }

    // Ends with the run, or when Download stops it after the workers ended.
    void monitor(const ContextPtr &monitorCtx)
    {
        FR_LOG.info("start build worker monitor");
        while (m_services.clock.sleepFor(monitorCtx, buildWorkerMonitorPeriod)) {
            for (std::size_t index = 0; index < m_groups.size(); ++index) {
                const downloadWorkerGroup &group = *m_groups[index];
                FR_LOG.infof("[worker-monitor][{}] max size: {}, worker num: {}/{}, handling "
                             "count: {}, per download worker num: {}",
                             index, group.maxSize, group.aliveWorkerNum.load(), group.workerNum,
                             group.currentHandleCount.load(), group.downloaderWorkerNum);
            }
        }
        if (m_ctx->done())
            FR_LOG.info("download canceled，close build worker monitor");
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
                downloadWorkerGroup &group = *m_groups[m_tuning->groupIndexFor(sizeOf(path))];
                if (!group.headGrpChan.push(m_ctx, *record))
                    FR_LOG.info("download head dispatch canceled", path);
            }
            FR_LOG.info("all head group already read or pause, start close download worker");
        });
        // Also after a failure, so that no worker waits for records forever.
        for (const auto &group : m_groups)
            group->headGrpChan.close();
        FR_LOG.info("download worker dispatch routine completed, exit");
    }

    std::int64_t sizeOf(const std::string &path) const
    {
        const auto it = m_services.pathToDLManifest.find(toManifestName(path));
        if (it != m_services.pathToDLManifest.end())
            return it->second.StageSize;
        FR_LOG.error("not found manifest when download:", path);
        return unknownFileDispatchSize;
    }

    ContextPtr m_ctx;
    const BuildWorkerServices &m_services;
    const BuildTuningPtr m_tuning;
    std::vector<std::unique_ptr<downloadWorkerGroup>> m_groups;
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
