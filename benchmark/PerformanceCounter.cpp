#include "PerformanceCounter.h"

#include <time.h>

namespace benchmark {

std::int64_t MonotonicCounter::now() const
{
    timespec time{};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t(time.tv_sec) * 1000000000 + time.tv_nsec;
}

} // namespace benchmark
