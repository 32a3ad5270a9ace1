// Makes the chunk files of the staged build durable behind the fetch threads, on a task of its
// own: a writer's close starts the file's write-back and hands the file over; each pass forces
// the files handed over since the last one to disk, then marks their chunks downloaded and wakes
// the builds that wait for them. So a chunk counts as downloaded only once its bytes are on disk,
// and no fetch thread waits for the disk.
#pragma once

#include "ChunkDownload.h"

#include "base/File.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::download {

class ChunkFileSync
{
public:
    // Forces a file's data to disk; an error is returned.
    using Sync = std::function<Error(const File &)>;

    // A chunk file whose bytes are all written.
    struct Written
    {
        File file;
        std::string chunkId;
        std::int64_t downloadSize = 0;
        // Download bytes already counted for the chunk.
        std::int64_t counted = 0;
    };

    ChunkFileSync(ContextPtr ctx, const ChunkDownloadServices &services, Sync sync = syncData);
    // drain(), then ends the task.
    ~ChunkFileSync();
    ChunkFileSync(const ChunkFileSync &) = delete;
    ChunkFileSync &operator=(const ChunkFileSync &) = delete;

    void add(Written written);
    // Waits until every file handed over is synced, closed and (unless the download was
    // cancelled) marked downloaded.
    void drain();

    static Error syncData(const File &file);

private:
    void run();
    void finish(Written &written);

    ContextPtr m_ctx;
    const ChunkDownloadServices &m_services;
    const Sync m_sync;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_drained;
    std::vector<Written> m_pending;
    bool m_passRunning = false;
    bool m_stopped = false;
    WaitGroup m_task;
};

} // namespace fetchrelay::download
