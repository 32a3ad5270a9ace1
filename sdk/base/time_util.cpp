#include "time_util.h"

#include <atomic>
#include <ctime>
#include <mutex>

namespace qbase {
namespace {

class SystemClock : public Clock
{
public:
    std::uint32_t TickCount() const override
    {
        timespec now{};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        return std::uint32_t(std::uint64_t(now.tv_sec) * 1000
                             + std::uint64_t(now.tv_nsec) / 1000000);
    }
    std::int64_t UnixMicroseconds() const override
    {
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return std::int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
    }
};

// Never destroyed: loops and the log thread may read the clock while the process exits.
const Clock &systemClock()
{
    static const Clock &clock = *new SystemClock;
    return clock;
}

std::atomic<const Clock *> g_clock{nullptr};

std::mutex g_tickLock;
std::uint32_t g_lastTick = 0;
std::int64_t g_rolloverMilliseconds = 0;

} // namespace

void SetClock(const Clock *clock)
{
    std::lock_guard<std::mutex> lock(g_tickLock);
    g_clock.store(clock);
    g_lastTick = 0;
    g_rolloverMilliseconds = 0;
}

const Clock &CurrentClock()
{
    const Clock *clock = g_clock.load();
    return clock ? *clock : systemClock();
}

std::int64_t TickClock::Now()
{
    std::lock_guard<std::mutex> lock(g_tickLock);
    const std::uint32_t tick = CurrentClock().TickCount();
    if (tick < g_lastTick)
        g_rolloverMilliseconds += std::int64_t(1) << 32;
    g_lastTick = tick;
    return (g_rolloverMilliseconds + tick) * 1000;
}

std::int64_t SystemTimeNow()
{
    return CurrentClock().UnixMicroseconds() + kWindowsEpochOffsetMicroseconds;
}

TimeFields ExplodeTime(std::int64_t time, bool local)
{
    const std::int64_t sinceUnix = time - kWindowsEpochOffsetMicroseconds;
    std::int64_t seconds = sinceUnix / 1000000;
    std::int64_t micros = sinceUnix % 1000000;
    if (micros < 0) {
        micros += 1000000;
        --seconds;
    }
    const std::time_t t = std::time_t(seconds);
    std::tm fields{};
    if (!(local ? ::localtime_r(&t, &fields) : ::gmtime_r(&t, &fields)))
        return {};
    return {fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_wday, fields.tm_mday,
            fields.tm_hour,        fields.tm_min,     fields.tm_sec,  int(micros / 1000)};
}

std::int64_t MicrosecondsToMilliseconds(std::int64_t us)
{
    return us / 1000;
}

double MicrosecondsToMillisecondsF(std::int64_t us)
{
    return double(us) / 1000.0;
}

std::int64_t MicrosecondsToMillisecondsRoundedUp(std::int64_t us)
{
    return (us + 999) / 1000;
}

std::int64_t MicrosecondsToSeconds(std::int64_t us)
{
    return us / 1000000;
}

} // namespace qbase
