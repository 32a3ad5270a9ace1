// The wall clock and the sleeps of the video players, so that tests run them on a fake clock
// whose sleeps return at once.
#pragma once

#include <QtGlobal>

#include <memory>

namespace media {

class PlayerClock
{
public:
    virtual ~PlayerClock() = default;
    // Milliseconds since the epoch.
    virtual qint64 nowMs() const = 0;
    virtual void sleepForMs(qint64 ms) = 0;
    virtual void sleepUntilMs(qint64 deadline) = 0;

    // The clock players take when they are made: the system's unless a test installed another.
    static std::shared_ptr<PlayerClock> current();
    // Replaces the clock for players made afterwards; null puts the system's back.
    static void install(std::shared_ptr<PlayerClock> clock);
};

} // namespace media
