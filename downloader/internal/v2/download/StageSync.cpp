#include "StageSync.h"

#include "base/log/Log.h"
#include "base/task/Go.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace fetchrelay::download {

StageSync::StageSync(const File &file, std::int64_t start, Record record)
    : m_file(::fcntl(file.fd(), F_DUPFD_CLOEXEC, 0), file.path())
    , m_record(std::move(record))
    , m_written(start)
    , m_started(start)
{
    if (!m_file.isOpen()) {
        FR_LOG.withError(Error::fromErrno("dup", file.path(), errno))
            .error("[fb] stage file not synced behind its writes:", file.path());
        m_stopped = true;
        return;
    }
    go(
        "stage-sync", [this, start] { run(start); }, &m_task);
}

StageSync::~StageSync()
{
    stop();
    m_task.wait();
}

void StageSync::written(std::int64_t end)
{
    std::int64_t from;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopped || end <= m_written)
            return;
        m_written = end;
        from = m_started;
        m_started = end;
    }
    // Write-back starts now, so that the task's sync finds little left to write.
    if (::sync_file_range(m_file.fd(), from, end - from, SYNC_FILE_RANGE_WRITE) != 0)
        FR_DEBUG_LOG.debug("[fb] sync_file_range failed:", m_file.path(), errno);
    m_wake.notify_one();
}

void StageSync::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_wake.notify_one();
    std::lock_guard<std::mutex> waitForRecord(m_recordMutex);
}

void StageSync::run(std::int64_t synced)
{
    for (;;) {
        std::int64_t target;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stopped || m_written > synced; });
            if (m_stopped)
                return;
            target = m_written;
        }
        if (::fdatasync(m_file.fd()) != 0) {
            // The owner's final sync meets the error again and fails the build.
            FR_LOG.withError(Error::fromErrno("sync", m_file.path(), errno))
                .error("[fb] stage file sync failed:", m_file.path());
            return;
        }
        synced = target;
        std::lock_guard<std::mutex> recording(m_recordMutex);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopped)
                return;
        }
        m_record(synced);
    }
}

} // namespace fetchrelay::download
