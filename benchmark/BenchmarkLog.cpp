#include "BenchmarkLog.h"

#include <cstdlib>
#include <ctime>

namespace benchmark {

namespace {

const char *const kLevelNames[] = {"PROFILE", "CRIT", "ERROR", "WARNING", "INFO", "DEBUG"};

const char *levelName(int level)
{
    return level >= 0 && level <= kLogDebug ? kLevelNames[level] : "";
}

int thresholdFromEnvironment()
{
    const char *value = std::getenv("LOG_LEVEL");
    if (!value)
        return kLogWarning;
    const std::string text(value, std::min<std::size_t>(std::char_traits<char>::length(value), 32));
    return std::atoi(text.c_str());
}

} // namespace

BenchmarkLog &BenchmarkLog::instance()
{
    static BenchmarkLog log;
    return log;
}

BenchmarkLog::~BenchmarkLog()
{
    if (m_file)
        std::fclose(m_file);
}

void BenchmarkLog::setPath(std::string path)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_file) {
        std::fclose(m_file);
        m_file = nullptr;
    }
    m_path = std::move(path);
    m_threshold.reset();
}

void BenchmarkLog::write(int level, const char *format, va_list args)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_path.empty())
        return;
    if (!m_file) {
        m_file = std::fopen(m_path.c_str(), "a");
        if (!m_file)
            return;
    }
    if (!m_threshold)
        m_threshold = thresholdFromEnvironment();
    if (level > *m_threshold)
        return; // the file stays open for the next line

    char message[1024];
    std::vsnprintf(message, sizeof message, format, args);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char prefix[64];
    std::snprintf(prefix, sizeof prefix, "[%04d-%02d-%02d %02d:%02d:%02d]:[%s]",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, levelName(level));
    std::fprintf(m_file, "%s %s\n", prefix, message);
    std::fclose(m_file);
    m_file = nullptr;
}

#define BENCHMARK_LOG_ENTRY(function, level)                                                       \
    void function(const char *format, ...)                                                         \
    {                                                                                              \
        va_list args;                                                                              \
        va_start(args, format);                                                                    \
        BenchmarkLog::instance().write(level, format, args);                                       \
        va_end(args);                                                                              \
    }

BENCHMARK_LOG_ENTRY(logError, kLogError)
BENCHMARK_LOG_ENTRY(logInfo, kLogInfo)
BENCHMARK_LOG_ENTRY(logDebug, kLogDebug)

#undef BENCHMARK_LOG_ENTRY

} // namespace benchmark
