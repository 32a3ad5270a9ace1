#include "ChunkDownload.h"
#include "ChunkFileSync.h"

#include "DownloadState.h"
#include "EngineFiles.h"
#include "HeadGroupRecords.h"
#include "PatchState.h"

#include "base/log/Log.h"
#include "base/task/Go.h"
#include "helvo/Helvo.h"

#include <algorithm>

namespace fetchrelay::download {

bool isCompatibleUrl(const std::string &url)
{
    static const std::string suffix = "_cptb";
    return url.size() >= suffix.size()
           && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ChunkDownloadQueue::ChunkDownloadQueue(const ContextPtr &ctx, int downloadWorkerNum,
                                       int minConcurrentFile, std::string aesKey,
                                       std::map<std::string, std::string> pathToAesKey,
                                       std::map<std::string, int> pathToCompressMethod,
                                       const ChunkDownloadServices &services)
    : m_ctx(ctx)
    , downloadWorkerNum(downloadWorkerNum)
    , minConcurrentFile(minConcurrentFile)
    , minLoadChunkCount(3 * downloadWorkerNum)
    , aesKey(std::move(aesKey))
    , pathToAesKey(std::move(pathToAesKey))
    , pathToCompressMethod(std::move(pathToCompressMethod))
    , m_services(services)
    , queues(std::size_t(3 * downloadWorkerNum))
    , m_sync(std::make_unique<ChunkFileSync>(ctx, services))
{
    FR_LOG.info("start listen for chunk download pause");
    m_pauseListener = ctx->onCancel([this] { close(); });
}

ChunkDownloadQueue::~ChunkDownloadQueue()
{
    close();
    m_wg.wait();
}

bool ChunkDownloadQueue::hasEmptyQueue() const
{
    return std::any_of(queues.begin(), queues.end(), [](const auto &q) { return q.empty(); });
}

int ChunkDownloadQueue::usedQueues() const
{
    return int(
        std::count_if(queues.begin(), queues.end(), [](const auto &q) { return !q.empty(); }));
}

void ChunkDownloadQueue::addFileChunks(const std::string &path,
                                       const std::vector<common::SumChunk> &chunks)
{
    std::vector<common::SumChunk> needed;
    for (const common::SumChunk &chunk : chunks) {
        if (!m_services.psm->IsChunkDownloaded(chunk.ChunkId))
            needed.push_back(chunk);
    }
    if (needed.empty())
        return;

    std::unique_lock<std::mutex> lock(m_queueMutex);
    queueCond.wait(lock, [&] {
        return isClosed
               || (hasEmptyQueue()
                   && (usedQueues() < minConcurrentFile || queueChunkCount < minLoadChunkCount));
    });
    if (isClosed) {
        FR_LOG.info("add download chunks canceled");
        return;
    }
    const std::string key = getAesKey(path, aesKey, pathToAesKey, true);
    const int method = getCompressMethod(path, pathToCompressMethod);

    auto empty
        = std::find_if(queues.begin(), queues.end(), [](const auto &q) { return q.empty(); });
    for (const common::SumChunk &chunk : needed)
        empty->push_back(QueueChunk{chunk, path, key, method});
    queueChunkCount += int(needed.size());
    queueCond.notify_all();
}

std::pair<bool, std::vector<QueueChunk>> ChunkDownloadQueue::getNextDownloadChunks(int count)
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    queueCond.wait(lock, [&] { return isClosed || queueChunkCount > 0 || isAllChunkLoaded; });
    if (isClosed) {
        FR_LOG.info("get download chunks canceled");
        return {true, {}};
    }
    if (queueChunkCount == 0) {
        FR_LOG.info("get download chunks complete, exit");
        return {true, {}};
    }
    std::vector<QueueChunk> taken;
    while (int(taken.size()) < count && queueChunkCount > 0) {
        if (currentQIndex >= queues.size())
            currentQIndex = 0;
        std::deque<QueueChunk> &q = queues[currentQIndex++];
        if (q.empty())
            continue;
        taken.push_back(std::move(q.front()));
        q.pop_front();
        --queueChunkCount;
    }
    queueCond.notify_all();
    return {false, std::move(taken)};
}

void ChunkDownloadQueue::setAllChunkLoaded()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    isAllChunkLoaded = true;
    queueCond.notify_all();
}

void ChunkDownloadQueue::close()
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    isClosed = true;
    queueCond.notify_all();
}

void ChunkDownloadQueue::startDownloadWorker()
{
    go(
        "chunk-worker", [this] { runWorker(); }, &m_wg);
}

void ChunkDownloadQueue::runWorker()
{
    FR_LOG.info("start download chunk worker");
    std::shared_ptr<downloader::QueueDownloader> pool
        = downloader::QueueDownloader::NewQueueDownloader(
            "chunk-downloader", m_ctx, downloadWorkerNum, m_services.downloadState.downloadRate);
    for (;;) {
        auto [done, chunks] = getNextDownloadChunks(minLoadChunkCount);
        if (done)
            break;
        FR_LOG.info("get download queue chunks:", chunks.size());
        for (const QueueChunk &qc : chunks) {
            std::shared_ptr<ChunkDownloadWriter> writer
                = ChunkDownloadWriter::NewChunkDownloadWriter(
                    m_ctx, m_services, *m_sync, qc.path, qc.chunk.ChunkId, qc.chunk.ChunkSize,
                    qc.chunk.DecompressSize, 0);
            int method = qc.compressMethod;
            if (isCompatibleUrl(qc.chunk.Url) && method != 1) {
                method = 1;
                FR_LOG.info("[chunk download] find compatible url and compressMethod is not "
                            "gzip, set to gzip：",
                            qc.path, ", url:", qc.chunk.Url);
            }
            pool->AddDownloadQueue(m_ctx, qc.chunk.Url, qc.chunk.ChunkId, qc.chunk.ChunkId,
                                   qc.chunk.ChunkSize, qc.aesKey, method, writer);
        }
    }
    pool->Close();
    m_sync->drain();

    ChunkDownloadCond &signal = m_services.chunkDownloadCond;
    std::lock_guard<std::mutex> lock(signal.mutex);
    if (!m_ctx->done()) {
        m_services.psm->state().IsAllChunkDownloaded = true;
        if (Error err = m_services.psm->flush(false))
            FR_LOG.withError(err).error("flush patch state failed");
        FR_LOG.info("all chunk download complete, set state to", 5);
        m_services.downloadState.UpdateStateFlag(5);
        m_services.downloadState.reportEvent(2004, "download chunk complete");
        m_services.downloadState.reportEvent(2005, "building start");
    }
    signal.cond.notify_all();
}

void DownloadChunks(const ContextPtr &ctx, ChunkGroupQueue &chunkGroupChan,
                    const std::string &aesKey,
                    const std::map<std::string, std::string> &pathToAesKey,
                    const std::map<std::string, int> &pathToCompressMethod,
                    const ChunkDownloadServices &services)
{
    FR_LOG.info("start download chunks dispatching...");
    int workers = services.settings.tuning()->chunkDownloadWorkerNum;
    if (helvo::IsHelvoOpen()) {
        workers = helvo::MaxConcurrentTasks();
        FR_LOG.info("helvo open, set download chunk concurrent:", workers);
    }
    ChunkDownloadQueue queue(ctx, workers, 1, aesKey, pathToAesKey, pathToCompressMethod, services);
    queue.startDownloadWorker();
    while (std::optional<std::shared_ptr<FileChunkGroup>> group = chunkGroupChan.pop(ctx)) {
        std::vector<common::SumChunk> chunks;
        for (const SumChunkRecord &record : (*group)->NeedDownloadChunks)
            chunks.push_back(toSumChunk(record));
        queue.addFileChunks((*group)->Path, chunks);
    }
    queue.setAllChunkLoaded();
    queue.wait();
}

} // namespace fetchrelay::download
