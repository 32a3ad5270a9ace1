// The chunk writer: takes one chunk's decompressed stream (from a fetch, from its chunk file or
// copied from installed files), cuts it into the file's blocks, fills the builder's buffer of
// each block, verifies it and has the builder write out what is ready; when the whole chunk
// arrived it tells the builder the chunk is complete. A failed check or a short stream fails the
// attempt, and the next attempt starts a new pass from the chunk's first block; blocks that the
// builder already wrote go through scratch buffers in that pass. Used by one task at a time.
#pragma once

#include "BlockSink.h"
#include "EngineSettings.h"
#include "SumData.h"

#include "QueueDownloader.h"
#include "SumHead.h"

#include "base/task/Context.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

class ChunkWriter final : public downloader::DownloadWriter
{
public:
    // A writer for chunk `chunkIndex` of the builder's list, whose blocks in chunk order are
    // `sbs` with their indexes among the file's blocks and their offsets in the installed file
    // (-1: found in another installed file). Starts a pass.
    ChunkWriter(const ContextPtr &ctx, const EngineSettings &settings, std::string chunkId,
                std::int32_t decompressSize, std::string url, std::shared_ptr<BlockSink> fb,
                int chunkIndex, std::vector<common::SumBuf> sbs, std::vector<int> fileSbsIndexes,
                std::vector<std::int64_t> oldSbsOffsets);

    // Takes the bytes into the blocks; bytes beyond the last block fail with "short write".
    Error Write(const char *data, std::size_t len) override;
    // Starts a new pass from the first block.
    void Reset() override;
    // Completes the chunk when the pass took exactly its size; afterwards the writer is spent.
    Error Close() override;

    // A scratch buffer for block `index`, which the builder no longer needs.
    SumData *GetUnusedSum(std::int32_t index, std::int64_t offset, std::int64_t length);

    const std::string ChunkId;
    const std::int32_t DecompressSize;
    const std::string Url;
    const std::vector<common::SumBuf> &Sbs() const { return m_sbs; }
    const std::vector<int> &fileSbsIndexes() const { return m_fileSbsIndexes; }
    const std::vector<std::int64_t> &oldSbsOffsets() const { return m_oldSbsOffsets; }
    // The builder; null once the writer is spent.
    const std::shared_ptr<BlockSink> &builder() const { return m_fb; }

private:
    std::size_t writeBlocks(const char *data, std::size_t len, Error &err);
    Error verify(SumData &sum, std::size_t sbsIndex, int fileIndex);
    void clearPass();
    void release();

    ContextPtr m_ctx;
    const EngineSettings &m_settings;
    std::shared_ptr<BlockSink> m_fb;
    int m_chunkIndex;
    std::vector<common::SumBuf> m_sbs;
    std::vector<int> m_fileSbsIndexes;
    std::vector<std::int64_t> m_oldSbsOffsets;
    std::size_t m_sbsIndex = 0;
    std::size_t m_nextResetSbsIndex = 0;
    std::int64_t m_size = 0;
    std::int32_t m_usefulMinSumIndex = 0;
    std::mutex m_sumDataLock; // guards m_unusedSumData
    std::map<std::int32_t, std::unique_ptr<SumData>> m_unusedSumData;
};

// Feeds chunk files into their writers; whatever cannot be read back is fetched instead, with
// the same writer, on the build worker's fetch pool.
class ChunkRead
{
public:
    ChunkRead(ContextPtr ctx, std::shared_ptr<downloader::QueueDownloader> fixQueueDownloader,
              std::string aesKey, int compressMethod, std::string chunkRoot);

    // Never fails: a missing or unreadable chunk file, a short one or one whose blocks fail their
    // checks leads to a fetch of the chunk.
    void ReadChunk(const std::shared_ptr<ChunkWriter> &writer);
    void addChunkToDownloadQueue(const std::shared_ptr<ChunkWriter> &writer);

private:
    ContextPtr m_ctx;
    std::shared_ptr<downloader::QueueDownloader> m_fixQueueDownloader;
    std::string m_aesKey;
    int m_compressMethod;
    std::string m_chunkRoot;
};

// Pieces in which a chunk file is read back.
constexpr std::size_t ChunkReadBufferSize = 5253120;

} // namespace fetchrelay::download
