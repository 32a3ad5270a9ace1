#include "FdSink.h"

#include <spdlog/sinks/base_sink.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace fetchrelay::log {
namespace {

class FdSink final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    FdSink(int fd, bool ownsFd, bool safe)
        : m_fd(fd)
        , m_ownsFd(ownsFd)
        , m_safe(safe)
    {}
    ~FdSink() override
    {
        if (m_ownsFd)
            ::close(m_fd);
    }

protected:
    void sink_it_(const spdlog::details::log_msg &msg) override
    {
        spdlog::memory_buf_t line;
        formatter_->format(msg, line);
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
    void flush_() override {}

private:
    const int m_fd;
    const bool m_ownsFd;
    const bool m_safe;
};

} // namespace

spdlog::sink_ptr makeFdSink(int fd, bool ownsFd, bool safe)
{
    return std::make_shared<FdSink>(fd, ownsFd, safe);
}

} // namespace fetchrelay::log
