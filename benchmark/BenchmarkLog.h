// The benchmark's process-wide leveled log file.
//
// Levels: 0 "PROFILE", 1 "CRIT", 2 "ERROR", 3 "WARNING", 4 "INFO", 5 "DEBUG"; a line is written
// when its level is at most the threshold, read once from LOG_LEVEL (3 when unset). The program
// sets no path, so it writes nothing; a path set with setPath turns the file on.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <optional>
#include <string>

namespace benchmark {

enum LogLevel { kLogProfile = 0, kLogCrit, kLogError, kLogWarning, kLogInfo, kLogDebug };

class BenchmarkLog
{
public:
    static BenchmarkLog &instance();

    BenchmarkLog() = default;
    ~BenchmarkLog();
    BenchmarkLog(const BenchmarkLog &) = delete;
    BenchmarkLog &operator=(const BenchmarkLog &) = delete;

    // A new path starts afresh: LOG_LEVEL is read again at the next line.
    void setPath(std::string path);
    // Appends "[YYYY-MM-DD hh:mm:ss]:[LEVEL] message" (the message cut at 1023 characters).
    void write(int level, const char *format, va_list args);

private:
    std::mutex m_mutex;
    std::string m_path;
    std::FILE *m_file = nullptr;
    std::optional<int> m_threshold;
};

void logError(const char *format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char *format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char *format, ...) __attribute__((format(printf, 1, 2)));

} // namespace benchmark
