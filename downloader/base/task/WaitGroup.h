// Counts running tasks; wait() returns once the count is back to zero.
#pragma once

#include <condition_variable>
#include <mutex>

namespace fetchrelay {

class WaitGroup
{
public:
    void add(int delta = 1);
    void done() { add(-1); }
    void wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_zero;
    int m_count = 0;
};

} // namespace fetchrelay
