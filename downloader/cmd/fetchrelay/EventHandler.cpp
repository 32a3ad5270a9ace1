/*
 * Turns download and pause requests from other threads into calls on the command, made by one
 * handler task. putDownload() and putPause() fill the slots under m_mutex, take() picks the older
 * one, and loop() acts on it and then rests. The run itself is a separate task, so a pause can be
 * handled while it is active.
 */
#include "EventHandler.h"

#include "base/log/Log.h"
#include "base/task/Go.h"

namespace fetchrelay::cmd {
namespace {

constexpr auto kRequestGap = std::chrono::seconds(1);

} // namespace

EventHandler::EventHandler(Clock &clock, download::DownloadCommand &cmd, ContextPtr process,
                           WaitGroup &tasks)
    : m_clock(clock)
    , m_cmd(cmd)
    , m_process(std::move(process))
    , m_tasks(tasks)
{}

void EventHandler::start()
{
    go(
        "event handler", [this] { loop(); }, &m_tasks);
}

bool EventHandler::putDownload()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_downloadChan)
        return false;
    m_downloadChan.emplace(++m_arrivals, 0);
    m_changed.notify_all();
    return true;
}

bool EventHandler::putPause()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_eventChan)
        return false;
    m_eventChan.emplace(++m_arrivals, 1);
    m_changed.notify_all();
    return true;
}

std::optional<EventHandler::Request> EventHandler::take()
{
    // Cancelling does not wake a condition variable by itself. Taking the mutex keeps the notice
    // from falling between the predicate check and the sleep.
    const CancelRegistration wake = m_process->onCancel([this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_changed.notify_all();
    });
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_eventChan || m_downloadChan || m_process->done(); });
    if (m_process->done())
        return std::nullopt;
    // The lower arrival number wins: download 1 and pause 2 start the run first, then pause it a
    // second later.
    const bool pause
        = m_eventChan && (!m_downloadChan || m_eventChan->first < m_downloadChan->first);
    auto &queue = pause ? m_eventChan : m_downloadChan;
    const Request request{pause, queue->second};
    queue.reset();
    return request;
}

void EventHandler::loop()
{
    while (const std::optional<Request> request = take()) {
        // A pause before any run has begun finds no cancel function and does nothing.
        if (!request->pause)
            startRun();
        else if (request->value == 1 && m_downloadCancel)
            m_cmd.Pause(m_downloadCancel);
        else if (request->value != 1)
            FR_LOG.error("download unknown client event");
        if (!m_clock.sleepFor(m_process, kRequestGap))
            return;
    }
}

void EventHandler::startRun()
{
    bool free = false;
    if (!m_lock.compare_exchange_strong(free, true))
        return; // a run is active: the request is dropped
    auto [ctx, cancel] = WithCancel(m_process);
    // Set only after the lock is won, so a dropped request cannot replace the active run's cancel
    // function.
    m_downloadCancel = cancel;
    go(
        "download run",
        [this, ctx = ctx] {
            // Frees the lock even if Download throws; otherwise no later run could start.
            struct Unlock
            {
                std::atomic<bool> &lock;
                ~Unlock() { lock = false; }
            } unlock{m_lock};
            FR_LOG.info("start download");
            m_cmd.Download(ctx);
        },
        &m_tasks);
}

} // namespace fetchrelay::cmd
