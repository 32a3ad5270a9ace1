// The downloader's levelled logger. Every entry is one line in the plain format (time,
// "base-log", level, message, the "error" field as a traceback, other fields as JSON), written
// whole by spdlog; the call site (file, line, function) is recorded by the FR_LOG macro:
//
//     FR_LOG.info("receive heartbeat, time:", now);             // pieces joined by one space
//     FR_LOG.withError(err).errorf("ipc publish msg failed: {} {}\n", code, data);
//     FR_LOG.panic("publisher connect failed:", address);     // writes, then throws LogEntryPanic
#pragma once

#include "base/task/Error.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <spdlog/common.h>

#include <memory>
#include <string>
#include <vector>

namespace spdlog {
class logger;
}

namespace fetchrelay::log {

// Most severe first, as the lines name them.
enum class Level { Panic, Fatal, Error, Warning, Info, Debug, Trace };
const char *levelName(Level level);

// The failure value of a task whose message was logged at the panic level.
struct LogEntryPanic
{
    std::string message;
};

struct Site
{
    const char *file;
    int line;
    const char *function; // __PRETTY_FUNCTION__
};

class Logger
{
public:
    Logger(const std::string &name, Level level);

    void setLevel(Level level);
    Level level() const;
    bool enabled(Level level) const;

    // Every entry goes to all of these sinks (thread-safe sinks only).
    void setSinks(std::vector<spdlog::sink_ptr> sinks);
    // Every entry also goes to `sink`, whatever sinks are set later (a test's capture). Call it
    // before any task logs.
    void tee(spdlog::sink_ptr sink);
    std::shared_ptr<spdlog::logger> spdlogLogger() const { return m_logger; }

    void write(Level level, const Site &site, const std::string &message, const Error &error,
               const nlohmann::json &fields);

private:
    std::shared_ptr<spdlog::logger> m_logger;
    std::vector<spdlog::sink_ptr> m_tees;
};

// The process logger (also spdlog's default logger, so SPDLOG_* lines of shared code land in
// the same file in the same format) and DebugLogger, which always writes debug lines.
Logger &process();
Logger &debugLogger();

// Texts joined with one space between every two pieces; each piece printed as by "{}".
inline std::string join()
{
    return {};
}
template<class First, class... Rest>
std::string join(const First &first, const Rest &...rest)
{
    std::string text = fmt::format("{}", first);
    ((text += ' ', text += fmt::format("{}", rest)), ...);
    return text;
}

// Go's default form of a list: "[a b c]".
template<class List>
std::string goList(const List &items)
{
    return fmt::format("[{}]", fmt::join(items, " "));
}

// One log call being built.
class Entry
{
public:
    Entry(Logger &logger, Site site)
        : m_logger(logger)
        , m_site(site)
    {}

    Entry &withError(const Error &error)
    {
        m_error = error;
        return *this;
    }
    Entry &withField(const std::string &key, nlohmann::json value)
    {
        m_fields[key] = std::move(value);
        return *this;
    }

#define FR_LOG_LEVEL_METHODS(name, level)                                                          \
    template<class... Pieces>                                                                      \
    void name(const Pieces &...pieces)                                                             \
    {                                                                                              \
        if (m_logger.enabled(level))                                                               \
            write(level, join(pieces...));                                                         \
    }                                                                                              \
    template<class... Args>                                                                        \
    void name##f(fmt::format_string<Args...> format, Args &&...args)                               \
    {                                                                                              \
        if (m_logger.enabled(level))                                                               \
            write(level, fmt::format(format, std::forward<Args>(args)...));                        \
    }
    FR_LOG_LEVEL_METHODS(error, Level::Error)
    FR_LOG_LEVEL_METHODS(warn, Level::Warning)
    FR_LOG_LEVEL_METHODS(info, Level::Info)
    FR_LOG_LEVEL_METHODS(debug, Level::Debug)
    FR_LOG_LEVEL_METHODS(trace, Level::Trace)
#undef FR_LOG_LEVEL_METHODS

    // Writes the entry, then unwinds the calling task with LogEntryPanic.
    template<class... Pieces>
    [[noreturn]] void panic(const Pieces &...pieces)
    {
        panicWith(join(pieces...));
    }

private:
    void write(Level level, const std::string &message);
    [[noreturn]] void panicWith(const std::string &message);

    Logger &m_logger;
    Site m_site;
    Error m_error;
    nlohmann::json m_fields = nlohmann::json::object();
};

// The plain line of one entry (ends with a line break). `when` is local time.
std::string plainFormat(std::time_t when, Level level, const std::string &message, const Site &site,
                        const Error &error, const nlohmann::json &fields);

} // namespace fetchrelay::log

#define FR_LOG_SITE                                                                                \
    ::fetchrelay::log::Site                                                                        \
    {                                                                                              \
        __FILE__, __LINE__, __PRETTY_FUNCTION__                                                    \
    }
#define FR_LOG ::fetchrelay::log::Entry(::fetchrelay::log::process(), FR_LOG_SITE)
#define FR_DEBUG_LOG ::fetchrelay::log::Entry(::fetchrelay::log::debugLogger(), FR_LOG_SITE)
