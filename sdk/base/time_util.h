// Time of the base library: the monotonic tick clock of the message loops, the wall clock of the
// logger, calendar fields and microsecond spans.
//
// Both clocks read one seam, qbase::Clock, that tests replace: the tick source stands for the
// system's 32-bit millisecond tick counter (timeGetTime; here CLOCK_MONOTONIC in ms cut to 32
// bits), the wall clock for the system time (here Unix microseconds).
#pragma once

#include <cstdint>

namespace qbase {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds of a monotonic counter that wraps at 2^32.
    virtual std::uint32_t TickCount() const = 0;
    // Microseconds since 1970-01-01 00:00 UTC.
    virtual std::int64_t UnixMicroseconds() const = 0;
};

// Replaces the clock of the process (null: the system's again) and starts the tick clock's
// rollover count afresh. The clock must outlive its use.
void SetClock(const Clock *clock);
const Clock &CurrentClock();

class TickClock
{
public:
    // Monotonic microseconds: the tick counter extended to 64 bits (a reading below the previous
    // one adds 2^32 ms), times 1000.
    static std::int64_t Now();
};

// The number of microseconds between 1601-01-01 and 1970-01-01 (UTC).
constexpr std::int64_t kWindowsEpochOffsetMicroseconds = 11644473600LL * 1000000;

// Microseconds since 1601-01-01 00:00 UTC.
std::int64_t SystemTimeNow();

struct TimeFields
{
    int year = 0;
    int month = 0;       // 1-12
    int day_of_week = 0; // 0 = Sunday
    int day_of_month = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The calendar fields of `time` (microseconds since 1601), in local time when `local`, else UTC.
// Every field is 0 when the conversion fails.
TimeFields ExplodeTime(std::int64_t time, bool local);

// Conversions of microsecond spans.
std::int64_t MicrosecondsToMilliseconds(std::int64_t us);          // truncated
double MicrosecondsToMillisecondsF(std::int64_t us);               //
std::int64_t MicrosecondsToMillisecondsRoundedUp(std::int64_t us); // (us + 999) / 1000
std::int64_t MicrosecondsToSeconds(std::int64_t us);               // truncated

} // namespace qbase
