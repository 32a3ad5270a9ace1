// Stand-in for QueryPerformanceCounter and QueryPerformanceFrequency: CLOCK_MONOTONIC in
// nanoseconds, so the frequency is 10^9 and the counter can always be read. Tests give a fake.
#pragma once

#include <cstdint>

namespace benchmark {

class PerformanceCounter
{
public:
    virtual ~PerformanceCounter() = default;
    virtual std::int64_t now() const = 0;
    virtual std::int64_t frequency() const = 0; // ticks a second
};

class MonotonicCounter : public PerformanceCounter
{
public:
    std::int64_t now() const override;
    std::int64_t frequency() const override { return 1000000000; }
};

} // namespace benchmark
