// The file builder: assembles one new file of the target version in the stage folder from its
// blocks, which chunk writers fill in any order and from several tasks at once. Complete, verified
// blocks are written strictly in block order through one pooled write buffer and hashed on the
// way; the buffer goes into the file whenever it spills and whenever a chunk is complete, and a
// task of the file's own forces those bytes to disk behind the writers and records in the patch
// state how far they reach, so that a later run resumes from there. When every chunk
// is complete the whole-file hash is checked and the file moves into the game folder. The builder
// also holds back the hand-out of chunks: chunk i may start only after chunk i - window is done.
// One builder serves one build attempt of one file.
#pragma once

#include "BlockSink.h"
#include "EngineSettings.h"

#include "FileOperate.h"
#include "base/File.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"
#include "reuse_bufio/Writer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

class ChunkPrefetch;

class DownloadState;
class PatchStateManager;
class StageSync;

// What the builders of one run share.
struct FileBuilderServices
{
    const EngineSettings &settings;
    // Its build meter counts the written bytes; it reports a whole-file hash mismatch (2101).
    DownloadState &downloadState;
    std::shared_ptr<PatchStateManager> psm;
    std::string stagePath;
    std::string gamePath;
    std::string chunkRoot;
    common::FileOperator &ops = common::fileOperator();
    // Chunks fetched ahead during the index step of a first install; none otherwise.
    ChunkPrefetch *prefetch = nullptr;
};

class FileBuilder final : public BlockSink
{
public:
    // A builder of the file `name` (manifest name) whose head path, the file's key, is `path`:
    // `filesize` bytes, of which the first `flushedSize` are already in the stage file (they are
    // hashed again), built from `chunkCount` chunks and `sumCount` blocks starting at block
    // `minSumIndex`. A missing stage file is created at its full size. A stage file that cannot
    // be opened or re-read because of a recoverable device error is removed with its patch-state
    // entries, and the error returned; other failures are coded file failures.
    static Result<std::shared_ptr<FileBuilder>>
    NewFileBuilder(const ContextPtr &ctx, const FileBuilderServices &services,
                   std::int64_t filesize, std::int64_t flushedSize, const std::string &name,
                   const std::string &path, std::string fileMd5, std::string fileXXHash,
                   int chunkCount, int sumCount, int minSumIndex);
    // Ends the cancel monitor and waits for the builder's tasks.
    ~FileBuilder() override;
    FileBuilder(const FileBuilder &) = delete;
    FileBuilder &operator=(const FileBuilder &) = delete;

    const std::string &path() const override { return m_path; }
    const std::string &stagePath() const override { return m_nPath; }
    SumData *GetSum(std::int32_t sumIndex, std::int64_t offset, std::int64_t length) override;
    std::int32_t flushSumIndexSafe() const override { return m_flushSumIndexSafe.load(); }
    bool lastBatchFlush() const override { return m_lastBatchFlush.load(); }
    // Writes the complete, verified blocks that follow the written part. Without `waitLock` it
    // does nothing while another flush runs; with `setLastFlush` it is the final flush, after
    // which flushes do nothing.
    Error BatchFlush(bool waitLock, bool setLastFlush) override;
    void MarkDeviceError() override { m_deviceErrorMarked = true; }
    // The last chunk's completion closes the builder with the hash check; a failure of that close
    // is the coded file failure 206.
    Error setChunkComplete(int chunkIndex) override;
    // For a file that needs no chunk (all on disk already): closes with the hash check.
    Error setChunkCompleteWithZeroChunks();

    // Waits until chunk `chunkIndex - windowLen` is complete, the run is cancelled or the builder
    // closed.
    void waitForChunkComplete(int chunkIndex, int windowLen);

    // The final flush, the hash check (a mismatch is reported as event 2101) and the release of
    // the file; once only.
    Error Close(bool checkHash);
    // Waits until the builder is closed and its file is on disk. Then, unless the run was
    // cancelled: the error "downloaded file hash not match", or the file moved into the game
    // folder (left in the stage folder for the final move when the target cannot be replaced)
    // and marked downloaded.
    Error WaitingForClose();

private:
    // One block slot. A buffer that was written is reset at once (its bytes go back to the pool)
    // but the object stays until the builder goes, since its writer may still look at it; a
    // buffer released unwritten (closing, or a late buffer of a block already on disk) is kept
    // whole, as its writer may still be filling it.
    struct Slot
    {
        std::unique_ptr<SumData> sum;
        bool released = false;
        bool written = false;
    };

    FileBuilder(const ContextPtr &ctx, const FileBuilderServices &services, std::int64_t filesize,
                std::string name, std::string path, std::string fileMd5, std::string fileXXHash,
                int chunkCount, int sumCount, int minSumIndex);
    Error init(std::int64_t flushedSize);
    void createStageFile();
    Error openStageFile();
    Error continueDownload(std::int64_t flushedSize);
    void decideBufferSize(std::int64_t flushedSize);
    // Removes the stage file and its flushed offset and downloaded mark.
    void cleanStageFile();
    // Under the exclusive write lock.
    void clearSumData(int untilIndex);
    void closeResource();
    // The complete blocks and the buffered bytes into the file, to be synced behind; a write
    // error is the coded file failure 206.
    void writeThrough();
    // Under the flush lock: hands what is in the file to the stage sync (made on first use).
    void syncBehind();
    // Close; the cancel monitor releases the waiters itself, after its clean-up. With
    // `leaveSyncToWait` the file is written whole but its sync, offset and close are left to
    // WaitingForClose.
    Error close(bool checkHash, bool releaseFinishOnClose, bool leaveSyncToWait);
    Error closeLocked(bool checkHash, bool releaseFinishOnClose, bool leaveSyncToWait);
    void closeFile();
    // The sync, durable offset and close that a close left to the wait; a failure is the coded
    // file failure 206 of the last chunk's close.
    void finishSyncLeftToWait();
    void checkHash();
    void moveToGame();
    void saveState();
    void runCancelMonitor();
    void stopCancelWatch();
    void releaseFinish();

    class Digest;

    ContextPtr m_ctx;
    FileBuilderServices m_services;
    BuildTuningPtr m_tuning;
    const std::int64_t m_filesize;
    const std::string m_name;
    const std::string m_path;
    const std::string m_checkMd5;
    const std::string m_checkXXH;
    const bool m_useXXH;
    const int m_chunkCount;
    const int m_sumCount;
    const int m_minSumIndex;
    std::string m_nPath;
    std::string m_stageTarget;
    std::string m_gameTarget;

    // Guarded by m_flushLock.
    File m_nf;
    std::unique_ptr<io::Writer> m_fileWriter;
    std::unique_ptr<reuse_bufio::Writer> m_nfWriter;
    std::unique_ptr<Digest> m_digest;
    std::int64_t m_fOffset = 0;
    std::int64_t m_durableStart = 0; // on disk when the builder started
    std::unique_ptr<StageSync> m_stageSync;
    int m_flushSumIndex = 0;
    std::mutex m_flushLock;
    // Set by the close before it releases the waiter, read by the waiter.
    bool m_syncLeftToWait = false;

    // Guarded by m_writeLock.
    std::vector<Slot> m_sumData;
    std::vector<std::unique_ptr<SumData>> m_retired;
    int m_clearSumIndex = 0;
    std::shared_mutex m_writeLock;

    std::atomic<std::int32_t> m_flushSumIndexSafe{0};
    std::atomic<bool> m_isClosed{false};
    std::atomic<bool> m_lastBatchFlush{false};
    std::atomic<bool> m_deviceErrorMarked{false};
    std::atomic<std::int64_t> m_waitWriteSumLen{0};
    std::atomic<std::int64_t> m_maxWaitWriteSumLen{0};
    bool m_checkHashSuccess = false;

    std::mutex m_closeLock;

    // The one-shot finish signal: set once Close has finished (or the cancel monitor is done).
    std::mutex m_finishMutex;
    std::condition_variable m_finishCond;
    bool m_finished = false;

    // Guarded by m_chunkMutex.
    std::mutex m_chunkMutex;
    std::condition_variable m_chunkCond;
    std::vector<bool> m_completeChunk;
    int m_incompleteChunks = 0;
    std::vector<int> m_successChunkIndexes;
    bool m_stageCleaned = false; // by the cancel monitor

    // The cancel monitor starts when the run is cancelled, unless the builder was closed (or
    // went) first.
    std::atomic<bool> m_closeSignalled{false};
    std::mutex m_cancelWatchMutex;
    CancelRegistration m_cancelWatch;
    WaitGroup m_tasks;
};

} // namespace fetchrelay::download
