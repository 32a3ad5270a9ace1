/*
 * Runs one background task that takes the whole pending list at once and then syncs, closes and
 * records its files without holding the list's lock. The list and the two flags are shared under
 * m_mutex; m_wake rouses the task and m_drained the callers of drain(). Recording happens under
 * the separate mutex of chunkDownloadCond, on which the builds wait.
 */
#include "ChunkFileSync.h"

#include "DownloadState.h"
#include "PatchState.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cerrno>

namespace fetchrelay::download {

ChunkFileSync::ChunkFileSync(ContextPtr ctx, const ChunkDownloadServices &services, Sync sync)
    : m_ctx(std::move(ctx))
    , m_services(services)
    , m_sync(std::move(sync))
{
    // Started in the constructor body, when all members the task uses are initialised.
    go(
        "chunk-sync", [this] { run(); }, &m_task);
}

ChunkFileSync::~ChunkFileSync()
{
    // The files are finished first; then the flag ends the task, and the wait keeps the members
    // alive until it has left run().
    drain();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_one();
    m_task.wait();
}

Error ChunkFileSync::syncData(const File &file)
{
    if (::fdatasync(file.fd()) != 0)
        return Error::fromErrno("sync", file.path(), errno);
    return {};
}

void ChunkFileSync::add(Written written)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(std::move(written));
    }
    m_wake.notify_one();
}

void ChunkFileSync::drain()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty list is not enough: run() swaps the list out before it works on the files, and
    // m_passRunning covers that time.
    m_drained.wait(lock, [this] { return m_pending.empty() && !m_passRunning; });
}

void ChunkFileSync::run()
{
    for (;;) {
        std::vector<Written> pass;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_passRunning = false;
            if (m_pending.empty())
                m_drained.notify_all();
            m_wake.wait(lock, [this] { return m_stopped || !m_pending.empty(); });
            // Waking with nothing pending means m_stopped was set. Files still pending at that
            // point get their pass first.
            if (m_pending.empty())
                return;
            pass.swap(m_pending);
            m_passRunning = true;
        }
        base::ErrorHandle([&] {
            for (Written &written : pass)
                finish(written);
        });
    }
}

void ChunkFileSync::finish(Written &written)
{
    const std::string path = written.file.path();
    // The sync needs the open descriptor, so it comes before the close. A file that is not open
    // counts as synced.
    const Error synced = written.file.isOpen() ? m_sync(written.file) : Error();
    if (written.file.isOpen()) {
        if (Error err = written.file.close())
            base::ErrorCollector.Panic(err, fmt::format("failed to close chunk file: {}", path),
                                       203);
    }
    FR_LOG.info("close chunk download file:", path);
    if (synced) {
        // Not marked: the build reads the chunk back and checks its blocks once the phase ended,
        // and fetches what does not pass; a later run fetches the chunk again.
        FR_LOG.withError(synced).error("[chunk-download] chunk file not synced, not marked:", path);
        return;
    }
    ChunkDownloadCond &signal = m_services.chunkDownloadCond;
    // Recording and notifying under the waiters' mutex keeps a build from missing the signal
    // between its check and its wait. After a cancel nothing is recorded, but the waiters are
    // still woken.
    std::lock_guard<std::mutex> lock(signal.mutex);
    if (!m_ctx->done()) {
        m_services.psm->RecordDownloadedChunk(written.chunkId, written.downloadSize);
        // Tops the total up to the full size: with 1000 to download and 998 counted, 2 are added.
        // The check keeps the total from shrinking.
        if (written.downloadSize > written.counted)
            m_services.downloadState.ByteCurrentDownloaded
                += written.downloadSize - written.counted;
    }
    signal.cond.notify_all();
}

} // namespace fetchrelay::download
