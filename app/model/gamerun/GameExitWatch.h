// Threads that each wait for one game process to end and then report it. stop() wakes every one
// of them at once (an eventfd polled beside each process's descriptor) and joins them, so no
// watch outlives its owner.
#pragma once

#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

class GameExitWatch
{
public:
    GameExitWatch();
    ~GameExitWatch();
    GameExitWatch(const GameExitWatch &) = delete;
    GameExitWatch &operator=(const GameExitWatch &) = delete;

    // On a thread of its own, waits until `descriptor` becomes readable (the process's pidfd;
    // -1: `ended` is asked every 100 ms instead), calls `ended` once more so that a child gets
    // reaped, then `onEnd`. Neither runs once stop() was called.
    void watch(int descriptor, std::function<bool()> ended, std::function<void()> onEnd);
    // Wakes and joins every watch; later watches do nothing.
    void stop();
    // Watches still waiting.
    int waiting() const;

private:
    struct Entry
    {
        std::thread thread;
        std::shared_ptr<bool> done;
    };
    void run(int descriptor, const std::function<bool()> &ended,
             const std::function<void()> &onEnd, const std::shared_ptr<bool> &done);

    int m_wakeFd = -1;
    mutable std::mutex m_mutex;
    bool m_stopped = false;
    std::list<Entry> m_entries;
};
