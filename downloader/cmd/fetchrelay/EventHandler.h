// The entry's event handler: waits on two one-place queues, download requests and pause requests,
// takes at most one request a second and runs at most one download of the command at a time.
// A request that finds one of its kind already waiting is dropped.
#pragma once

#include "Cmd.h"
#include "base/task/Clock.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>

namespace fetchrelay::cmd {

class EventHandler
{
public:
    // Tasks run under `process` and are counted by `tasks`.
    EventHandler(Clock &clock, download::DownloadCommand &cmd, ContextPtr process,
                 WaitGroup &tasks);

    // Starts the handler task.
    void start();
    // Puts 0 into the download queue without blocking; false when a request was waiting.
    bool putDownload();
    // Puts 1 into the pause queue without blocking; false when a request was waiting.
    bool putPause();

private:
    struct Request
    {
        bool pause;
        int value;
    };

    std::optional<Request> take();
    void loop();
    void startRun();

    Clock &m_clock;
    download::DownloadCommand &m_cmd;
    const ContextPtr m_process;
    WaitGroup &m_tasks;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // (arrival, value) of the waiting request of each queue.
    std::optional<std::pair<std::uint64_t, int>> m_eventChan;
    std::optional<std::pair<std::uint64_t, int>> m_downloadChan;
    std::uint64_t m_arrivals = 0;

    std::atomic<bool> m_lock{false}; // held by a run from start to end; taken only by try-lock
    CancelFunc m_downloadCancel;     // of the latest run; written and read by the handler task only
};

} // namespace fetchrelay::cmd
