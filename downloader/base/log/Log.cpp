/*
 * Turns log calls into finished text lines and hands them to spdlog, which filters by level and
 * passes them to the sinks. The exact level, error and fields of an entry don't fit in a spdlog
 * message, so they travel beside it through a thread-local pointer that the formatter reads back
 * during the same call. This works only while formatting happens on the thread that logs. The two
 * process-wide loggers are created on first use and write to standard error until other sinks are
 * set.
 */
#include "Log.h"

#include "FdSink.h"

#include <spdlog/formatter.h>
#include <spdlog/sinks/sink.h>
#include <spdlog/spdlog.h>

#include <ctime>
#include <unistd.h>

namespace fetchrelay::log {
namespace {

// What an entry of ours carries beyond spdlog's message; set by Logger::write on the writing
// thread for the time of the (synchronous) spdlog call.
struct Extras
{
    Level level;
    const Error &error;
    const nlohmann::json &fields;
};
// Null outside Logger::write, which tells the formatter that a line came straight through spdlog
// and has no extras.
thread_local const Extras *currentExtras = nullptr;

// Panic and Fatal share one spdlog level, so the mapping loses their difference; the extras carry
// the exact level to the line.
spdlog::level::level_enum toSpdlog(Level level)
{
    switch (level) {
    case Level::Panic:
    case Level::Fatal:
        return spdlog::level::critical;
    case Level::Error:
        return spdlog::level::err;
    case Level::Warning:
        return spdlog::level::warn;
    case Level::Info:
        return spdlog::level::info;
    case Level::Debug:
        return spdlog::level::debug;
    case Level::Trace:
        break;
    }
    return spdlog::level::trace;
}

// Critical comes back as Panic, so setLevel(Level::Fatal) followed by level() gives Level::Panic.
Level fromSpdlog(spdlog::level::level_enum level)
{
    switch (level) {
    case spdlog::level::critical:
        return Level::Panic;
    case spdlog::level::err:
        return Level::Error;
    case spdlog::level::warn:
        return Level::Warning;
    case spdlog::level::info:
        return Level::Info;
    case spdlog::level::debug:
        return Level::Debug;
    default:
        return Level::Trace;
    }
}

// "void fetchrelay::cmd::Entry::run(int)" -> "fetchrelay::cmd::Entry::run".
std::string functionName(const char *prettyFunction)
{
    const std::string text = prettyFunction ? prettyFunction : "";
    int depth = 0;
    std::size_t nameStart = 0;
    // Spaces and parentheses inside template brackets don't count: in "std::map<int, long>
    // ns::f(int)" the space after the comma is at depth 1, so the name starts after the later
    // space at depth 0 and the result is "ns::f".
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ' ')
            nameStart = i + 1;
        else if (depth == 0 && c == '(')
            return text.substr(nameStart, i - nameStart);
    }
    return text.substr(nameStart);
}

// A null path gives an empty text; a path without a slash is returned as it is.
std::string baseName(const char *path)
{
    const std::string text = path ? path : "";
    const std::size_t slash = text.find_last_of('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

// Keeps no state of its own, because a sink may call format on several threads at once.
class PlainFormatter final : public spdlog::formatter
{
public:
    void format(const spdlog::details::log_msg &msg, spdlog::memory_buf_t &dest) override
    {
        static const Error noError;
        static const nlohmann::json noFields = nlohmann::json::object();
        const Extras *extras = currentExtras;
        const Site site{msg.source.filename, msg.source.line, msg.source.funcname};
        const std::string line
            = plainFormat(std::chrono::system_clock::to_time_t(msg.time),
                          extras ? extras->level : fromSpdlog(msg.level),
                          std::string(msg.payload.data(), msg.payload.size()), site,
                          extras ? extras->error : noError, extras ? extras->fields : noFields);
        dest.append(line.data(), line.data() + line.size());
    }
    std::unique_ptr<spdlog::formatter> clone() const override
    {
        return std::make_unique<PlainFormatter>();
    }
};

} // namespace

// The names are indexed by the enum's value, so their order must follow the declaration of Level.
const char *levelName(Level level)
{
    static const char *const names[]
        = {"PANIC", "FATAL", "ERROR", "WARNING", "INFO", "DEBUG", "TRACE"};
    return names[static_cast<int>(level)];
}

std::string plainFormat(std::time_t when, Level level, const std::string &message, const Site &site,
                        const Error &error, const nlohmann::json &fields)
{
    // The local time conversion takes a process-wide lock: each thread converts once a second.
    thread_local std::time_t stampTime = -1;
    thread_local char stamp[32];
    if (when != stampTime) {
        std::tm local{};
        ::localtime_r(&when, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
        stampTime = when;
    }

    // Without an error or fields the message still gets two trailing spaces, one here and one
    // below: "hello" at Info gives "INFO hello", two spaces and the line break.
    std::string line = fmt::format("{} base-log {} {} ", stamp, levelName(level), message);
    // The call site appears in the line only together with an error.
    if (error) {
        line += fmt::format("\nTraceback [{}:{}:{}()] \n{}", baseName(site.file), site.line,
                            functionName(site.function), error.text());
        if (!error.stack().empty())
            line += "\n" + error.stack();
    }
    line += ' ';
    if (!fields.empty()) {
        try {
            // dump() throws on text that is not valid UTF-8, before anything is appended; the
            // second dump replaces the bad bytes, so the entry is still written.
            line += "with fields: " + fields.dump();
        } catch (const nlohmann::json::exception &) {
            line += "mashal entry data failed with fields: "
                    + fields.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        }
    }
    line += '\n';
    return line;
}

Logger::Logger(const std::string &name, Level level)
    : m_logger(std::make_shared<spdlog::logger>(name, makeFdSink(STDERR_FILENO, false, true)))
{
    m_logger->set_formatter(std::make_unique<PlainFormatter>());
    setLevel(level);
}

void Logger::setLevel(Level level)
{
    m_logger->set_level(toSpdlog(level));
}

Level Logger::level() const
{
    return fromSpdlog(m_logger->level());
}

bool Logger::enabled(Level level) const
{
    return m_logger->should_log(toSpdlog(level));
}

// Takes no lock while it swaps the list and the formatters, so no other thread may log during the
// call. The tees are added again each time because the old list is dropped whole.
void Logger::setSinks(std::vector<spdlog::sink_ptr> sinks)
{
    sinks.insert(sinks.end(), m_tees.begin(), m_tees.end());
    for (const spdlog::sink_ptr &sink : sinks)
        sink->set_formatter(std::make_unique<PlainFormatter>());
    m_logger->sinks() = std::move(sinks);
}

void Logger::tee(spdlog::sink_ptr sink)
{
    sink->set_formatter(std::make_unique<PlainFormatter>());
    m_tees.push_back(sink);
    m_logger->sinks().push_back(std::move(sink));
}

void Logger::write(Level level, const Site &site, const std::string &message, const Error &error,
                   const nlohmann::json &fields)
{
    const Extras extras{level, error, fields};
    currentExtras = &extras;
    m_logger->log(spdlog::source_loc{site.file, site.line, site.function}, toSpdlog(level),
                  spdlog::string_view_t(message));
    // The pointer refers to a local of this call, so it must not outlive it; a later direct spdlog
    // line on this thread would otherwise read dead data.
    currentExtras = nullptr;
}

Logger &process()
{
    // Never deleted, so the returned reference stays valid until the process ends, also for code
    // that logs during static destruction.
    static Logger *logger = [] {
        auto *l = new Logger("fetchrelay", Level::Info);
        spdlog::set_default_logger(l->spdlogLogger());
        return l;
    }();
    return *logger;
}

Logger &debugLogger()
{
    static Logger *logger = new Logger("DebugLogger", Level::Debug);
    return *logger;
}

void Entry::write(Level level, const std::string &message)
{
    m_logger.write(level, m_site, message, m_error, m_fields);
}

// Has no enabled() check: Panic maps to critical, the highest level setLevel can choose, so the
// level filter never drops this entry.
void Entry::panicWith(const std::string &message)
{
    m_logger.write(Level::Panic, m_site, message, m_error, m_fields);
    throw LogEntryPanic{message};
}

} // namespace fetchrelay::log
