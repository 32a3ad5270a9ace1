#include "FdSink.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/sinks/sink.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace fetchrelay::log {
namespace {

// Each entry is formatted on the logging thread; only the write of the whole line is serialised,
// so that lines never interleave (also on a pipe).
class FdSink final : public spdlog::sinks::sink
{
public:
    FdSink(int fd, bool ownsFd, bool safe)
        : m_fd(fd)
        , m_ownsFd(ownsFd)
        , m_safe(safe)
        , m_formatter(std::make_unique<spdlog::pattern_formatter>())
    {}
    ~FdSink() override
    {
        if (m_ownsFd)
            ::close(m_fd);
    }

    void log(const spdlog::details::log_msg &msg) override
    {
        spdlog::memory_buf_t line;
        m_formatter->format(msg, line);
        std::lock_guard<std::mutex> lock(m_writeMutex);
        const char *data = line.data();
        std::size_t left = line.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, data, left);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                if (!m_safe)
                    throw spdlog::spdlog_ex("failed to write to log", errno);
                return;
            }
            data += n;
            left -= std::size_t(n);
        }
    }
    void flush() override {}
    // The formatter is set before the sink logs (it must format on any thread at once).
    void set_pattern(const std::string &pattern) override
    {
        m_formatter = std::make_unique<spdlog::pattern_formatter>(pattern);
    }
    void set_formatter(std::unique_ptr<spdlog::formatter> formatter) override
    {
        m_formatter = std::move(formatter);
    }

private:
    const int m_fd;
    const bool m_ownsFd;
    const bool m_safe;
    std::unique_ptr<spdlog::formatter> m_formatter;
    std::mutex m_writeMutex;
};

} // namespace

spdlog::sink_ptr makeFdSink(int fd, bool ownsFd, bool safe)
{
    return std::make_shared<FdSink>(fd, ownsFd, safe);
}

} // namespace fetchrelay::log
