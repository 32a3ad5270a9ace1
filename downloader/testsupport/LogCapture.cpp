/*
 * Collects the formatted lines of two loggers in memory, so that a test can search them or wait
 * for one. Both loggers feed one shared sink, which keeps a single list in order of arrival. The
 * query methods of the outer class end in that sink, where a mutex of its own guards the list and
 * a condition variable wakes waiting tests.
 */
#include "testsupport/LogCapture.h"

#include "base/log/Log.h"

#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <mutex>

namespace fetchrelay {

class LogCapture::Sink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }
    std::size_t count(const std::string &needle) const
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return countLocked(needle);
    }
    bool waitFor(const std::string &needle, std::size_t occurrences,
                 std::chrono::milliseconds limit) const
    {
        std::unique_lock<std::mutex> lock(m_linesMutex);
        // The predicate is checked before the first wait, so lines logged earlier count. Waiting
        // releases the mutex, which lets sink_it_ add lines; at the limit the result is false if
        // there are still too few.
        return m_added.wait_for(lock, limit, [&] { return countLocked(needle) >= occurrences; });
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
        std::lock_guard<std::mutex> lock(m_linesMutex);
        m_lines.emplace_back(line.data(), line.size());
        // Wakes all waiters, since each may be waiting for a different text.
        m_added.notify_all();
    }
    void flush_() override {}

private:
    // The caller must hold m_linesMutex. Counts lines, not occurrences: a line that contains
    // `needle` twice adds 1.
    std::size_t countLocked(const std::string &needle) const
    {
        std::size_t n = 0;
        for (const std::string &line : m_lines) {
            if (line.find(needle) != std::string::npos)
                ++n;
        }
        return n;
    }

    mutable std::mutex m_linesMutex;
    mutable std::condition_variable m_added;
    std::vector<std::string> m_lines;
};

LogCapture::LogCapture()
    : m_sink(std::make_shared<Sink>())
{
    log::process().tee(m_sink);
    log::debugLogger().tee(m_sink);
}

std::vector<std::string> LogCapture::lines() const
{
    return m_sink->lines();
}

std::string LogCapture::text() const
{
    // Works on a copy of the lines, so logging is not held up while they are joined. No separator
    // is added between them.
    std::string all;
    for (const std::string &line : lines())
        all += line;
    return all;
}

bool LogCapture::contains(const std::string &needle) const
{
    return count(needle) > 0;
}

std::size_t LogCapture::count(const std::string &needle) const
{
    return m_sink->count(needle);
}

bool LogCapture::waitFor(const std::string &needle, std::size_t occurrences,
                         std::chrono::milliseconds limit) const
{
    return m_sink->waitFor(needle, occurrences, limit);
}

} // namespace fetchrelay
