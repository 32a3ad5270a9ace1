#include "FakeClock.h"

FakeClock::FakeClock(std::uint32_t tick, std::int64_t unixMicroseconds)
    : m_tick(tick)
    , m_wall(unixMicroseconds)
{
    qbase::SetClock(this);
}

FakeClock::~FakeClock()
{
    qbase::SetClock(nullptr);
}

void FakeClock::advanceMilliseconds(std::int64_t ms)
{
    m_tick += std::uint32_t(ms);
    m_wall += ms * 1000;
}
