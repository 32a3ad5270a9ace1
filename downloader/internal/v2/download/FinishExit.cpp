#include "FinishExit.h"

#include "base/log/Log.h"
#include "base/task/Go.h"
#include "base/task/Process.h"

namespace fetchrelay::download {

FinishExit::FinishExit(Clock &clock, Duration delay, ExitFunction exit)
    : m_clock(clock)
    , m_delay(delay)
    , m_exit(exit ? std::move(exit) : ExitFunction([](int code) { Process::exit(code); }))
{
    std::tie(m_ctx, m_cancel) = WithCancel(Context::background());
}

FinishExit::~FinishExit()
{
    m_cancel();
    m_task.wait();
}

void FinishExit::triggerFinishExit()
{
    std::call_once(m_started, [this] {
        FR_LOG.info("trigger finish exit");
        go(
            "finish-exit",
            [this] {
                if (!m_clock.sleepFor(m_ctx, m_delay))
                    return;
                FR_LOG.info("finish exit after 10 seconds");
                m_exit(0);
            },
            &m_task);
    });
}

} // namespace fetchrelay::download
