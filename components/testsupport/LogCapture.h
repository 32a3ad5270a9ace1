// Captures what is written to the default logger during one test.
//
// Installs a logger with an in-memory sink as spdlog's default and puts the previous default back
// on destruction. Lines from every thread are kept in the order they were written. A thread may
// still be inside a call on the capture's logger when the test ends, so that logger lives on for
// the rest of the process.
#pragma once

#include <spdlog/logger.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

class LogCapture
{
public:
    struct Line
    {
        spdlog::level::level_enum level;
        std::string text;
        std::string function;   // the source location's function name
        std::size_t thread = 0; // the writer's id, as spdlog::details::os::thread_id gives it
        bool operator==(const Line &other) const
        {
            return level == other.level && text == other.text && function == other.function;
        }
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    std::vector<Line> lines() const;
    std::vector<Line> lines(spdlog::level::level_enum level) const;
    // Number of lines whose text contains `fragment`.
    int count(const std::string &fragment) const;
    bool contains(const std::string &fragment) const { return count(fragment) > 0; }
    // Every line's text, one per line, for failure messages and whole-log searches.
    std::string text() const;

private:
    class Sink;
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<spdlog::logger> m_logger;
    std::shared_ptr<spdlog::logger> m_previous;
};
