// A file builder for tests of the block path: it keeps its blocks in memory, "writes" verified
// blocks in block order into `disk`, and records what the writers asked of it.
#pragma once

#include "BlockSink.h"
#include "SumData.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

// Stands in for a real file builder so that a test can drive the block writers and look at the
// outcome in public fields. Blocks live in `sums` from the first GetSum until BatchFlush moves
// their bytes to `disk`.
class MemoryBlockSink final : public BlockSink
{
public:
    const std::string &path() const override { return m_path; }
    const std::string &stagePath() const override { return m_stagePath; }
    // Later calls for an index return the same block and ignore their offset and length. The map
    // owns the block, so the pointer is dead once BatchFlush has written it. A call on a closed
    // sink is counted but gets null.
    SumData *GetSum(std::int32_t sumIndex, std::int64_t offset, std::int64_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++getSumCalls[sumIndex];
        if (closed)
            return nullptr;
        std::unique_ptr<SumData> &slot = sums[sumIndex];
        if (!slot)
            slot = newSumData(sumIndex, offset, length, utils::Bytes());
        return slot.get();
    }
    std::int32_t flushSumIndexSafe() const override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return flushed;
    }
    bool lastBatchFlush() const override { return false; }
    // Writes the unbroken run of verified blocks that starts at `flushed`. With blocks 0, 1 and 3
    // verified, 0 and 1 are written, `flushed` becomes 2, and 3 waits for 2. A set flushError is
    // returned before anything is written.
    Error BatchFlush(bool, bool) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (flushError)
            return flushError;
        // The iterator is looked up anew after each round, since erase has invalidated it.
        for (auto it = sums.find(flushed); it != sums.end() && it->second->checksumPass();
             it = sums.find(flushed)) {
            disk += it->second->bytes();
            sums.erase(it);
            ++flushed;
        }
        return {};
    }
    void MarkDeviceError() override { deviceErrorMarked = true; }
    Error setChunkComplete(int chunkIndex) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        completed.push_back(chunkIndex);
        m_changed.notify_all();
        return {};
    }
    // Returns at once if a chunk was completed earlier, and false after 60 seconds without one.
    bool waitComplete()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60),
                                  [&] { return !completed.empty(); });
    }

    std::map<std::int32_t, std::unique_ptr<SumData>> sums;
    std::map<std::int32_t, int> getSumCalls;
    std::string disk;
    // Index of the next block to write, which equals the number written so far.
    std::int32_t flushed = 0;
    bool closed = false;
    Error flushError;
    bool deviceErrorMarked = false;
    std::vector<int> completed;

private:
    const std::string m_path = "data\\a.pak";
    const std::string m_stagePath = std::string(std::getenv("HOME")) + "/stage/data/a.pak";
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
};

} // namespace fetchrelay::download
