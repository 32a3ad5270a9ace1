// Chunks of a first install fetched while the checksum indexes of other files still arrive: the
// chunks of each file as soon as its head group is saved, in grouping order, up to a budget of
// plain bytes, held in memory until the file's build takes them. Nothing is written to disk and
// nothing is recorded in the patch state, so a run stopped in the index step loses only these.
#pragma once

#include "EngineFiles.h"
#include "HeadGroupRecords.h"

#include "Manifest.h"

#include "QueueDownloader.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace fetchrelay::download {

// Plain chunk bytes held ahead, at most.
constexpr std::int64_t chunkPrefetchBudget = 4 * 1048576;
// Fetches of chunks ahead at once.
constexpr int chunkPrefetchWorkers = 8;

class ChunkPrefetch
{
public:
    // Fetches on `ctx` the chunks of the files in `pathToDLManifest` (by manifest name), with
    // the target's chunk keys (`aesKey`, or the sub-downloadable's in `pathToAesKey`).
    ChunkPrefetch(ContextPtr ctx, const ManifestIndex &pathToDLManifest,
                  std::string aesKey, std::map<std::string, std::string> pathToAesKey,
                  downloader::RateCalculator &rate, std::int64_t budget = chunkPrefetchBudget);
    // Stops fetching and waits for the fetches under way.
    ~ChunkPrefetch();
    ChunkPrefetch(const ChunkPrefetch &) = delete;
    ChunkPrefetch &operator=(const ChunkPrefetch &) = delete;

    // The chunks of a grouped file, fetched while the budget lasts; never blocks.
    void offer(const FileChunkGroup &group);
    // No more offers: the index step is over.
    void endOffers();
    // The plain bytes of `chunkId` when it was fetched ahead, waiting while it is in flight;
    // none when it was not, its fetch was cancelled, or it was taken already.
    std::optional<std::string> take(const std::string &chunkId);

private:
    struct Entry
    {
        std::string bytes;
        std::int64_t size = 0;
        bool done = false;
        bool failed = false;
    };
    struct Fetch
    {
        std::string url;
        std::string chunkId;
        std::string path;
        std::int64_t chunkSize = 0;
        std::string aesKey;
        int compressMethod = 0;
    };
    class Writer;

    void feed();
    void finish(const std::shared_ptr<Entry> &entry, bool complete);

    const ContextPtr m_ctx;
    const ManifestIndex &m_pathToDLManifest;
    const std::string m_aesKey;
    const std::map<std::string, std::string> m_pathToAesKey;
    const std::int64_t m_budget;
    std::shared_ptr<downloader::QueueDownloader> m_pool;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::string, std::shared_ptr<Entry>> m_entries;
    std::deque<Fetch> m_pending;
    std::int64_t m_reserved = 0;
    bool m_offersEnded = false;
    WaitGroup m_feeder;
};

} // namespace fetchrelay::download
