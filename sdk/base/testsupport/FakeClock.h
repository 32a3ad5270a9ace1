// A clock for tests: installed as the base library's clock while it lives; time moves only when
// the test moves it.
#pragma once

#include "time_util.h"

#include <atomic>
#include <cstdint>

class FakeClock : public qbase::Clock
{
public:
    // Starts at tick `tick` and at `unixMicroseconds` on the wall clock.
    explicit FakeClock(std::uint32_t tick = 1000, std::int64_t unixMicroseconds = 0);
    ~FakeClock() override;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    void setTick(std::uint32_t tick) { m_tick = tick; }
    void setUnixMicroseconds(std::int64_t time) { m_wall = time; }
    // Moves both clocks on (the tick wraps at 2^32 ms).
    void advanceMilliseconds(std::int64_t ms);

    std::uint32_t TickCount() const override { return m_tick; }
    std::int64_t UnixMicroseconds() const override { return m_wall; }

private:
    std::atomic<std::uint32_t> m_tick;
    std::atomic<std::int64_t> m_wall;
};
