// What a chunk writer needs of the file builder whose blocks it fills: the block buffers, the
// write-out of verified blocks and the completion of whole chunks.
#pragma once

#include "base/task/Error.h"

#include <cstdint>
#include <string>

namespace fetchrelay::download {

class SumData;
class EngineSettings;

class BlockSink
{
public:
    virtual ~BlockSink() = default;

    // The file's key (its path with "\" separators), for logs and the chunk files.
    virtual const std::string &path() const = 0;
    // The file being built in the stage folder.
    virtual const std::string &stagePath() const = 0;
    // The buffer of block `sumIndex`; null once the builder is closed (for example paused).
    virtual SumData *GetSum(std::int32_t sumIndex, std::int64_t offset, std::int64_t length) = 0;
    // Blocks below this index are on disk.
    virtual std::int32_t flushSumIndexSafe() const = 0;
    // The final write-out has started.
    virtual bool lastBatchFlush() const = 0;
    // Writes the verified blocks that follow the written part.
    virtual Error BatchFlush(bool waitLock, bool setLastFlush) = 0;
    virtual void MarkDeviceError() = 0;
    // Chunk `chunkIndex` of the file's list has all its blocks.
    virtual Error setChunkComplete(int chunkIndex) = 0;
};

// A failed write-out of `sink`'s blocks: a recoverable device error marks the file for clean-up;
// then the coded file failure 206 (nothing when `err` is no error).
void raiseWriteOutFailure(const EngineSettings &settings, BlockSink &sink, const Error &err);

} // namespace fetchrelay::download
