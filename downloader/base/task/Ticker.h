// A function run again and again on a clock, every `period` until the ticker is stopped: the
// repeating form of Clock::afterFunc. Each tick runs on a thread of the clock, and the next one is
// scheduled when it ends, so ticks never overlap.
#pragma once

#include "Clock.h"

#include <functional>
#include <memory>

namespace fetchrelay {

class Ticker
{
public:
    Ticker(Clock &clock, Duration period, std::function<void()> tick);
    ~Ticker();
    Ticker(const Ticker &) = delete;
    Ticker &operator=(const Ticker &) = delete;

    // Once this returns, no tick runs: it waits for one that is running, so a tick must not stop
    // its own ticker. False when the ticker had stopped already.
    bool stop();

private:
    struct State;
    static void schedule(const std::shared_ptr<State> &state);

    // Shared with the pending timer, which may fire after the ticker is gone.
    std::shared_ptr<State> m_state;
};

} // namespace fetchrelay
