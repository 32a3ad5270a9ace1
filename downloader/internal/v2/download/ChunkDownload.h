// The chunk download phase of the staged build: the queue that takes each new file's needed
// chunks and hands them out fairly across files (one chunk of each file in turn), its worker that
// feeds them to a fetch pool, and the writer that stores each decrypted, decompressed chunk in
// its chunk file, counting progress in download bytes so that a resumed chunk neither counts
// twice nor goes back. Chunks on disk are recorded in the patch state; the file builds waiting
// for them are woken through the shared chunk signal.
#pragma once

#include "EngineSettings.h"
#include "HeadGrouper.h"

#include "QueueDownloader.h"
#include "SumHead.h"
#include "base/File.h"
#include "reuse_bufio/Writer.h"

#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

class ChunkFileSync;
class DownloadState;
class PatchStateManager;

// Signalled whenever a chunk file is complete and when the phase ends; the file builds wait on
// it and then look at the patch state's chunk marks.
struct ChunkDownloadCond
{
    std::mutex mutex;
    std::condition_variable cond;
};

// What the queue and its writers share for one download.
struct ChunkDownloadServices
{
    DownloadState &downloadState;
    const EngineSettings &settings;
    std::shared_ptr<PatchStateManager> psm;
    ChunkDownloadCond &chunkDownloadCond;
    std::string chunkRoot;
};

constexpr int chunkDownloadBufferSize = 1048576;

class ChunkDownloadWriter final : public downloader::DownloadWriter
{
public:
    // A writer into the chunk file of `chunkId` of the file `filePath`, which it makes (at the
    // chunk's decompressed size) when missing; `sync` makes it durable and marks it downloaded.
    // A folder or file that cannot be made or opened is a coded file failure.
    static std::shared_ptr<ChunkDownloadWriter>
    NewChunkDownloadWriter(const ContextPtr &ctx, const ChunkDownloadServices &services,
                           ChunkFileSync &sync, const std::string &filePath,
                           const std::string &chunkId, std::int64_t downloadSize,
                           std::int64_t stageSize, std::int64_t startOffset);
    ~ChunkDownloadWriter() override;

    Error Write(const char *data, std::size_t len) override;
    // Back to the start offset; progress goes on from the stored value.
    void Reset() override;
    // Writes what is buffered, starts the write-back and hands the file to the chunk sync, which
    // forces it to disk and, unless cancelled, marks the chunk downloaded.
    Error Close() override;

private:
    ChunkDownloadWriter(const ContextPtr &ctx, const ChunkDownloadServices &services,
                        ChunkFileSync &sync);
    void openChunkFile();
    Error createChunkFile();
    void freeBuffer();

    ContextPtr m_ctx;
    const ChunkDownloadServices &m_services;
    ChunkFileSync &m_sync;
    std::string chunkId;
    std::string chunkPath;
    std::string filepath;
    std::int64_t chunkDownloadSize = 0;
    std::int64_t chunkStageSize = 0;
    float chunkStageToDownloadRatio = 0;
    std::int64_t startChunkOffset = 0;
    std::int64_t chunkOffset = 0;
    std::int64_t currentPatchOffset = 0;
    File nf;
    std::unique_ptr<io::FileWriter> m_fileWriter;
    std::unique_ptr<reuse_bufio::Writer> nfWriter;
};

// One chunk waiting in the queue.
struct QueueChunk
{
    common::SumChunk chunk;
    std::string path;
    std::string aesKey;
    int compressMethod = 0;
};

class ChunkDownloadQueue
{
public:
    // `downloadWorkerNum` fetches at once; 3 × that many FIFOs, and files are admitted while
    // fewer chunks wait (or fewer than `minConcurrentFile` FIFOs are in use). Cancelling `ctx`
    // closes the queue.
    ChunkDownloadQueue(const ContextPtr &ctx, int downloadWorkerNum, int minConcurrentFile,
                       std::string aesKey, std::map<std::string, std::string> pathToAesKey,
                       std::map<std::string, int> pathToCompressMethod,
                       const ChunkDownloadServices &services);
    // Waits for the worker.
    ~ChunkDownloadQueue();
    ChunkDownloadQueue(const ChunkDownloadQueue &) = delete;
    ChunkDownloadQueue &operator=(const ChunkDownloadQueue &) = delete;

    // Queues the chunks of one file that are not on disk yet; waits for room.
    void addFileChunks(const std::string &path, const std::vector<common::SumChunk> &chunks);
    // Up to `count` chunks, one from each file in turn; (true, none) once closed, or once every
    // file was loaded and nothing waits.
    std::pair<bool, std::vector<QueueChunk>> getNextDownloadChunks(int count);
    // Starts the one worker: fetches every chunk into its chunk file, then, once every chunk file
    // is on disk and unless cancelled, records that all chunks are downloaded and moves the
    // download to building.
    void startDownloadWorker();
    void setAllChunkLoaded();
    void close();
    // Waits until the worker has ended.
    void wait() { m_wg.wait(); }

private:
    void runWorker();
    bool hasEmptyQueue() const;
    int usedQueues() const;

    ContextPtr m_ctx;
    const int downloadWorkerNum;
    const int minConcurrentFile;
    const int minLoadChunkCount;
    const std::string aesKey;
    const std::map<std::string, std::string> pathToAesKey;
    const std::map<std::string, int> pathToCompressMethod;
    const ChunkDownloadServices &m_services;
    std::mutex m_queueMutex;
    std::condition_variable queueCond;
    int queueChunkCount = 0;
    std::vector<std::deque<QueueChunk>> queues;
    std::size_t currentQIndex = 0;
    bool isAllChunkLoaded = false;
    bool isClosed = false;
    std::unique_ptr<ChunkFileSync> m_sync;
    WaitGroup m_wg;
    CancelRegistration m_pauseListener;
};

// True for the address of a chunk's gzip-compatible copy.
bool isCompatibleUrl(const std::string &url);

// The chunk download phase of one download: queues the chunks of every file group that the
// grouper sends until it closes `chunkGroupChan`, with the run's chunk connections (the
// acceleration library's task limit when it is on). Returns when every chunk is on disk or the
// download was cancelled.
void DownloadChunks(const ContextPtr &ctx, ChunkGroupQueue &chunkGroupChan,
                    const std::string &aesKey,
                    const std::map<std::string, std::string> &pathToAesKey,
                    const std::map<std::string, int> &pathToCompressMethod,
                    const ChunkDownloadServices &services);

} // namespace fetchrelay::download
