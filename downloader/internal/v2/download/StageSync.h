// Makes a stage file's written bytes durable behind its writers, on a task of its own: each pass
// forces to disk what was written up to then and records how far that reached, so a writer (a
// fetch thread) never waits for the disk and a kill loses only what was written since the last
// pass. Passes merge: writes that arrive during one are covered by the next.
#pragma once

#include "base/File.h"
#include "base/task/WaitGroup.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace fetchrelay::download {

class StageSync
{
public:
    // `record(end)` runs on the task after the bytes before `end` are on disk.
    using Record = std::function<void(std::int64_t end)>;

    // Syncs the file open as `file` (a descriptor of its own, so that the owner may close its
    // one at any time), starting at `start` bytes recorded.
    StageSync(const File &file, std::int64_t start, Record record);
    // stop(), then waits for the task.
    ~StageSync();
    StageSync(const StageSync &) = delete;
    StageSync &operator=(const StageSync &) = delete;

    // The bytes before `end` are written to the file; starts their write-back.
    void written(std::int64_t end);
    // No record runs after this returns; it waits for a running record, never for the disk.
    void stop();

private:
    // Passes until stop(), from `synced` bytes on disk.
    void run(std::int64_t synced);

    File m_file;
    Record m_record;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::int64_t m_written;
    std::int64_t m_started; // write-back started up to here
    bool m_stopped = false;
    std::mutex m_recordMutex; // held by a record and by stop()
    WaitGroup m_task;
};

} // namespace fetchrelay::download
