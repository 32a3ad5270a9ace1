/*
 * Turns a log call's level and arguments into one line of text and delivers it. Format walks the
 * pattern and replaces its percent marks with the time, the level or the arguments, and Write
 * sends the line to the console or to the callback. One shared instance holds the pattern and the
 * output choice.
 */
#include "FeedbackLogger.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>

namespace feedback {

FeedbackLogger &FeedbackLogger::Instance()
{
    // Built on the first call; the language guarantees a single construction even when threads
    // race for it.
    static FeedbackLogger logger;
    return logger;
}

std::string FeedbackLogger::LevelText(int level, bool shortForm)
{
    switch (level) {
    case FB_DEBUG:
        return shortForm ? "D" : "DEBUG";
    case FB_INFO:
        return shortForm ? "I" : "INFO";
    case FB_WARNING:
        return shortForm ? "W" : "WARNING";
    case FB_ERROR:
        return shortForm ? "E" : "ERROR";
    default:
        return shortForm ? "U" : "UNKNOWN";
    }
}

std::string FeedbackLogger::TimeText()
{
    return TimeText(std::chrono::system_clock::now());
}

std::string FeedbackLogger::TimeText(std::chrono::system_clock::time_point now)
{
    using namespace std::chrono;
    const std::time_t seconds = system_clock::to_time_t(now);
    // Keeps just the part within the second: a count ending in 123456 gives 456.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    // Writes into the caller's own struct, where plain localtime shares one buffer between
    // threads.
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(millis));
    return text;
}

std::string FeedbackLogger::Format(int level, const std::vector<std::string> &args) const
{
    std::string line;
    std::size_t from = 0;
    while (true) {
        const std::size_t percent = pattern.find('%', from);
        // A percent sign at the very end has no letter after it and is copied as it stands, like
        // the rest of the text.
        if (percent == std::string::npos || percent + 1 == pattern.size()) {
            line.append(pattern, from, std::string::npos);
            return line;
        }
        line.append(pattern, from, percent - from);
        switch (pattern[percent + 1]) {
        case '*':
            line += TimeText();
            break;
        case 'L':
            line += LevelText(level, true);
            break;
        case 'l':
            line += LevelText(level, false);
            break;
        case 'v':
            for (std::size_t i = 0; i < args.size(); ++i) {
                if (i > 0)
                    line += ' ';
                line += args[i];
            }
            break;
        default:
            line += '%';
            // Steps past the percent sign only, so the next character is looked at again: "%x"
            // comes out as "%x", and "%%L" at debug level as "%D", not as an escaped percent.
            from = percent + 1;
            continue;
        }
        from = percent + 2;
    }
}

void FeedbackLogger::Write(const std::string &line) const
{
    // Every output value other than FB_CONSOLE goes to the callback. On the console, endl flushes
    // each line at once.
    if (output == FB_CONSOLE)
        std::cout << line << std::endl;
    else
        callback(line);
}

} // namespace feedback
