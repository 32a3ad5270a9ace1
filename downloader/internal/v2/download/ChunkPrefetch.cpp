/*
 * Fetches chunks into memory ahead of the builds. offer() reserves budget and queues fetches, the
 * feeder task moves them one by one into the download pool, a Writer per chunk gathers the bytes,
 * and take() hands them to the build. Entries, queue and flags are shared under m_mutex. One
 * condition variable, m_changed, serves the feeder and the takers alike, so each change wakes all
 * of them.
 */
#include "ChunkPrefetch.h"

#include "ChunkDownload.h"
#include "EngineFiles.h"

#include "base/log/Log.h"
#include "base/task/Go.h"

#include <algorithm>

namespace fetchrelay::download {

// Collects one chunk's plain bytes; the chunk counts as fetched only when all of them came.
class ChunkPrefetch::Writer final : public downloader::DownloadWriter
{
public:
    Writer(ChunkPrefetch &owner, std::shared_ptr<Entry> entry)
        : m_owner(owner)
        , m_entry(std::move(entry))
    {
        m_bytes.reserve(std::size_t(m_entry->size));
    }

    Error Write(const char *data, std::size_t len) override
    {
        m_bytes.append(data, len);
        return {};
    }
    // Drops the bytes of a broken attempt, so that the next one starts from nothing.
    void Reset() override { m_bytes.clear(); }
    Error Close() override
    {
        // A stream of the wrong length is reported through the entry, not to the pool: Close()
        // succeeds either way and take() then returns nothing.
        const bool complete = std::int64_t(m_bytes.size()) == m_entry->size;
        // Filled without the lock, but before finish() sets done under it; take() reads the bytes
        // only after it has seen done.
        if (complete)
            m_entry->bytes = std::move(m_bytes);
        m_owner.finish(m_entry, complete);
        return {};
    }

private:
    ChunkPrefetch &m_owner;
    std::shared_ptr<Entry> m_entry;
    std::string m_bytes;
};

// The manifest index is kept by reference and has to outlive this object.
ChunkPrefetch::ChunkPrefetch(ContextPtr ctx,
                             const ManifestIndex &pathToDLManifest,
                             std::string aesKey, std::map<std::string, std::string> pathToAesKey,
                             downloader::RateCalculator &rate, std::int64_t budget)
    : m_ctx(std::move(ctx))
    , m_pathToDLManifest(pathToDLManifest)
    , m_aesKey(std::move(aesKey))
    , m_pathToAesKey(std::move(pathToAesKey))
    , m_budget(budget)
    , m_pool(downloader::QueueDownloader::NewQueueDownloader("chunk-ahead", m_ctx,
                                                             chunkPrefetchWorkers, rate))
{
    go(
        "chunk-ahead-feed", [this] { feed(); }, &m_feeder);
}

ChunkPrefetch::~ChunkPrefetch()
{
    // Lets the feeder end once its queue is empty. It has to be gone before the pool closes,
    // because it adds to the pool, and the pool closes while the members still exist, because its
    // writers call finish() here.
    endOffers();
    m_feeder.wait();
    m_pool->Close();
}

void ChunkPrefetch::offer(const FileChunkGroup &group)
{
    const auto entry = m_pathToDLManifest.find(toManifestName(group.Path));
    if (entry == m_pathToDLManifest.end())
        return;
    const std::string key = getAesKey(entry->second->Name, m_aesKey, m_pathToAesKey, false);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const SumChunkRecord &record : group.NeedDownloadChunks) {
        // The first chunk over the budget ends the group, even if a later, smaller one would fit:
        // with 4194304 allowed and 3670016 reserved, a chunk of 1048576 stops it. take() gives no
        // budget back, so this bounds the total over the object's life, not just what is held now.
        if (m_offersEnded || m_reserved + record.DecompressSize > m_budget)
            break;
        // A chunk id that already has an entry is neither queued nor charged again.
        auto [it, added] = m_entries.try_emplace(record.ChunkId, std::make_shared<Entry>());
        if (!added)
            continue;
        it->second->size = record.DecompressSize;
        m_reserved += record.DecompressSize;
        // A chunk's gzip-compatible copy is gzip whatever the file's method.
        const int method = isCompatibleUrl(record.Url) ? 1 : entry->second->CompressMethod;
        m_pending.push_back(
            Fetch{record.Url, record.ChunkId, group.Path, record.ChunkSize, key, method});
    }
    m_changed.notify_all();
}

void ChunkPrefetch::endOffers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_offersEnded = true;
    m_changed.notify_all();
}

void ChunkPrefetch::feed()
{
    // A cancel does not touch m_changed by itself, so this callback wakes the wait below. It takes
    // the mutex so that the signal cannot fall between the wait's check and its sleep.
    const CancelRegistration wake = m_ctx->onCancel([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    });
    for (;;) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock,
                       [this] { return !m_pending.empty() || m_offersEnded || m_ctx->done(); });
        // An empty queue here means the offers ended or the context was cancelled. A cancel leaves
        // the remaining fetches queued, where take() still finds and drops them.
        if (m_pending.empty() || m_ctx->done())
            return;
        Fetch fetch = std::move(m_pending.front());
        m_pending.pop_front();
        // The entry is there: take() removes a queued chunk's entry and its fetch together, under
        // this same lock.
        std::shared_ptr<Entry> entry = m_entries.at(fetch.chunkId);
        // Released first, so that offer(), take() and finish() are not held up while the pool
        // accepts the fetch.
        lock.unlock();
        m_pool->AddDownloadQueue(m_ctx, fetch.url, fetch.chunkId, fetch.path, fetch.chunkSize,
                                 fetch.aesKey, fetch.compressMethod,
                                 std::make_shared<Writer>(*this, std::move(entry)));
    }
}

void ChunkPrefetch::finish(const std::shared_ptr<Entry> &entry, bool complete)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    entry->done = true;
    entry->failed = !complete;
    m_changed.notify_all();
}

std::optional<std::string> ChunkPrefetch::take(const std::string &chunkId)
{
    // Declared before the lock, so on return the mutex is released before the registration ends.
    const CancelRegistration wake = m_ctx->onCancel([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto found = m_entries.find(chunkId);
    if (found == m_entries.end())
        return std::nullopt;
    // The shared pointer keeps the entry alive after the erase below; after a cancel its Writer
    // may still be filling it.
    const std::shared_ptr<Entry> entry = found->second;
    // A chunk still waiting in the feed is left to the build.
    const auto queued = std::find_if(m_pending.begin(), m_pending.end(),
                                     [&](const Fetch &f) { return f.chunkId == chunkId; });
    if (queued != m_pending.end()) {
        m_pending.erase(queued);
        m_entries.erase(found);
        return std::nullopt;
    }
    m_changed.wait(lock, [&] { return entry->done || m_ctx->done(); });
    // Erased whatever the outcome, so a second take() finds nothing. The iterator outlasts the
    // wait because std::map keeps it valid through changes to other keys; a chunk therefore has
    // one taker at a time.
    m_entries.erase(found);
    if (!entry->done || entry->failed)
        return std::nullopt;
    return std::move(entry->bytes);
}

} // namespace fetchrelay::download
