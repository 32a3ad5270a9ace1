// A pass of work that any thread may ask for, run one at a time: a request while a pass runs
// makes that pass run once more when it ends, instead of waiting for it or running beside it.
// So a consumer of events needs no thread of its own: whoever brings an event runs the pass.
#pragma once

#include "OnExit.h"

#include <functional>
#include <mutex>

namespace fetchrelay {

class SerialPasses
{
public:
    // Runs `pass` on the calling thread until no request came in meanwhile; returns at once when
    // another thread runs the passes now. A failure that `pass` raises reaches the caller.
    void request(const std::function<void()> &pass)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_again = true;
            if (m_running)
                return;
            m_running = true;
        }
        bool unwinding = true;
        const OnExit freeAfterFailure([&] {
            if (unwinding) {
                // Unwound by a failure: the next request runs the passes.
                std::lock_guard<std::mutex> lock(m_mutex);
                m_running = false;
            }
        });
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                if (!m_again) {
                    m_running = false;
                    unwinding = false;
                    return;
                }
                m_again = false;
            }
            pass();
        }
    }

private:
    std::mutex m_mutex;
    bool m_running = false;
    bool m_again = false;
};

} // namespace fetchrelay
