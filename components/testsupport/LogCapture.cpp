/*
 * Collects log lines in memory by swapping spdlog's default logger for the capture's lifetime.
 * Writers reach the sink through that logger, while the query methods each work on a copy of the
 * lines, so logging can go on during a search.
 */
#include "LogCapture.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <mutex>

// The base class holds its own mutex around sink_it_; the second one guards the lines against
// readers, who do not pass through the base class.
class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex>
{
public:
    std::vector<Line> lines() const
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        return m_lines;
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        std::lock_guard<std::mutex> lock(m_linesMutex);
        // The payload is a view valid only during this call, so it is copied. The function name is
        // null for messages logged without a source location.
        m_lines.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size()),
                           msg.source.funcname ? msg.source.funcname : "", msg.thread_id});
    }
    void flush_() override {}

private:
    mutable std::mutex m_linesMutex;
    std::vector<Line> m_lines;
};

LogCapture::LogCapture()
    : m_sink(std::make_shared<Sink>())
    , m_logger(std::make_shared<spdlog::logger>("capture", m_sink))
    , m_previous(spdlog::default_logger())
{
    // A new logger starts at info, which would drop debug and trace lines.
    m_logger->set_level(spdlog::level::trace);
    spdlog::set_default_logger(m_logger);
}

LogCapture::~LogCapture()
{
    // New messages go to the old logger first; only then is this one moved to the static list,
    // whose shared ownership also keeps its sink alive.
    spdlog::set_default_logger(m_previous);
    static std::mutex retiredMutex;
    static std::vector<std::shared_ptr<spdlog::logger>> retired;
    std::lock_guard<std::mutex> lock(retiredMutex);
    retired.push_back(std::move(m_logger));
}

std::vector<LogCapture::Line> LogCapture::lines() const
{
    return m_sink->lines();
}

std::vector<LogCapture::Line> LogCapture::lines(spdlog::level::level_enum level) const
{
    std::vector<Line> found;
    for (Line &line : m_sink->lines()) {
        if (line.level == level)
            found.push_back(std::move(line));
    }
    return found;
}

int LogCapture::count(const std::string &fragment) const
{
    int found = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const Line &line : m_sink->lines())
        found += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return found;
}

std::string LogCapture::text() const
{
    std::string all;
    for (const Line &line : m_sink->lines())
        all += line.text + '\n';
    return all;
}
