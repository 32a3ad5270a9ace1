// The end of the process after a finished download: ten seconds later it exits with code 0,
// whatever else is still running.
#pragma once

#include "base/task/Clock.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <chrono>
#include <functional>

namespace fetchrelay::download {

class FinishExit
{
public:
    using ExitFunction = std::function<void(int code)>;

    // `exit` ends the process (Process::exit in the program).
    explicit FinishExit(Clock &clock = Clock::real(), Duration delay = std::chrono::seconds(10),
                        ExitFunction exit = {});
    // Stops a pending exit and waits for its task.
    ~FinishExit();
    FinishExit(const FinishExit &) = delete;
    FinishExit &operator=(const FinishExit &) = delete;

    // Starts the delayed exit; a second call does nothing.
    void triggerFinishExit();

private:
    Clock &m_clock;
    const Duration m_delay;
    const ExitFunction m_exit;
    ContextPtr m_ctx;
    CancelFunc m_cancel;
    std::once_flag m_started;
    WaitGroup m_task;
};

} // namespace fetchrelay::download
