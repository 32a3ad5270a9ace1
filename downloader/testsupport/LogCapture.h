// Captures the lines of the downloader's process logger and DebugLogger for a test, and lets it
// wait for a line to appear.
#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay {

class LogCapture
{
public:
    // Adds the capture to both loggers for the rest of the process (tasks may still log after
    // the test body); it stays when the log files are set up.
    LogCapture();

    std::vector<std::string> lines() const;
    std::string text() const;
    bool contains(const std::string &needle) const;
    std::size_t count(const std::string &needle) const;
    // Blocks until a line containing `needle` was logged (counting earlier lines), up to `limit`.
    bool waitFor(const std::string &needle, std::size_t occurrences = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
};

} // namespace fetchrelay
