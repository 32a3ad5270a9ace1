// "Now" for the game page: the state machine, its button, the panels and the title pages. Tests
// replace the wall source, the steady source or both with fake clocks.
#pragma once

#include <QtGlobal>

#include <functional>

namespace fsm {

class StateClock
{
public:
    // Milliseconds since the epoch (wall), or of a clock that never goes back (steady).
    using Source = std::function<qint64()>;

    static qint64 nowMilliseconds();
    static qint64 nowSeconds();
    // The wall clock in 100-ns ticks since the epoch; from a replaced source, its milliseconds
    // times 10000.
    static qint64 nowTicks();
    // Milliseconds of the steady clock, for intervals that a change of the wall clock must not
    // shorten or lengthen.
    static qint64 steadyMilliseconds();
    // An empty source puts the system clock back.
    static void setSource(Source source);
    static void setSteadySource(Source source);
};

} // namespace fsm
