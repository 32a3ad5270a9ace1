// "Now" for the game page: the state machine, its button and the panels. Tests replace the source
// with a fake clock.
#pragma once

#include <QtGlobal>

#include <functional>

namespace fsm {

class StateClock
{
public:
    // Milliseconds since the epoch.
    using Source = std::function<qint64()>;

    static qint64 nowMilliseconds();
    static qint64 nowSeconds();
    // An empty source puts the system clock back.
    static void setSource(Source source);
};

} // namespace fsm
