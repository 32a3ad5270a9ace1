// Stand-ins for the engine's shared services that the shell calls (storage layout, disk size,
// rate limiter, analytics, permission switch, process locks), recording what they are given.
#pragma once

#include "ShellServices.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace fetchrelay::cmd {

class ShellFakes
{
public:
    // Installs the fakes into download::services().
    ShellFakes();

    std::vector<std::int64_t> rateLimits() const;
    // Waits (real time, up to 20 s) until `count` rate limits were set.
    bool waitForRateLimits(std::size_t count);
    std::vector<std::string> events() const;

    // What the disk-size query reports as free.
    std::atomic<std::uint64_t> freeBytes{std::uint64_t(1) << 40};
    std::atomic<bool> permissionFix{false};

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::int64_t> m_rateLimits;
    std::vector<std::string> m_events;
};

} // namespace fetchrelay::cmd
