/*
 * Answers each reading of the time from a replaceable source if one is set, and from the system
 * otherwise. The wall and steady clocks have separate sources, so replacing one leaves the other
 * real.
 */
#include "StateClock.h"

#include <QDateTime>

#include <chrono>

namespace fsm {
namespace {

// The function-local static is built on first use, so the clock also works while other files'
// static objects are being initialised.
StateClock::Source &source()
{
    static StateClock::Source current;
    return current;
}

StateClock::Source &steadySource()
{
    static StateClock::Source current;
    return current;
}

} // namespace

qint64 StateClock::nowMilliseconds()
{
    return source() ? source()() : QDateTime::currentMSecsSinceEpoch();
}

qint64 StateClock::nowSeconds()
{
    // Integer division drops the rest: 1999 ms gives 1 s.
    return nowMilliseconds() / 1000;
}

qint64 StateClock::nowTicks()
{
    // One millisecond is 10000 ticks of 100 ns, so a source that returns 5 gives 50000.
    if (source())
        return source()() * 10000;
    using Ticks = std::chrono::duration<qint64, std::ratio<1, 10000000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

qint64 StateClock::steadyMilliseconds()
{
    if (steadySource())
        return steadySource()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// No lock guards the source, so replace it while no other thread reads the time.
void StateClock::setSource(Source replacement)
{
    source() = std::move(replacement);
}

void StateClock::setSteadySource(Source replacement)
{
    steadySource() = std::move(replacement);
}

} // namespace fsm
