/*
 * Implements the default clock on the system's time and keeps one replaceable clock for the whole
 * process. current() and install() share it under a mutex; current() makes a system clock whenever
 * none is installed, which is how install(nullptr) restores it.
 */
#include "PlayerClock.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace media {
namespace {

class SystemClock : public PlayerClock
{
public:
    qint64 nowMs() const override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
    void sleepForMs(qint64 ms) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
    void sleepUntilMs(qint64 deadline) override
    {
        // A deadline already past returns at once: at 1000, a deadline of 1040 sleeps 40 ms and
        // one of 990 not at all.
        const qint64 left = deadline - nowMs();
        if (left > 0)
            sleepForMs(left);
    }
};

std::mutex clockMutex;
std::shared_ptr<PlayerClock> &installedClock()
{
    static std::shared_ptr<PlayerClock> clock;
    return clock;
}

} // namespace

std::shared_ptr<PlayerClock> PlayerClock::current()
{
    std::lock_guard<std::mutex> lock(clockMutex);
    if (!installedClock())
        installedClock() = std::make_shared<SystemClock>();
    return installedClock();
}

void PlayerClock::install(std::shared_ptr<PlayerClock> clock)
{
    std::lock_guard<std::mutex> lock(clockMutex);
    installedClock() = std::move(clock);
}

} // namespace media
