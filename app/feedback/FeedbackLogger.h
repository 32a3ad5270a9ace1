// The feedback core's own log: a level filter, a small pattern language ("%*" time, "%L"/"%l"
// level letter/name, "%v" arguments) and either the console or a line callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace feedback {

enum FeedbackLogLevel : int { FB_DEBUG = 0, FB_INFO = 1, FB_WARNING = 2, FB_ERROR = 3 };
enum FeedbackLogOutput : int { FB_CONSOLE = 1, FB_CALLBACK = 2 };

class FeedbackLogger
{
public:
    static FeedbackLogger &Instance();

    bool enabled = true;
    int output = FB_CONSOLE;
    int minLevel = FB_WARNING;
    std::string pattern = "[%*] [Feedback] %l: %v";
    std::function<void(const std::string &)> callback;

    template <typename... Args>
    void Log(int level, const Args &...args)
    {
        if (!enabled || level < minLevel)
            return;
        if (output == FB_CALLBACK && !callback)
            return;
        if (output != FB_CONSOLE && output != FB_CALLBACK)
            return;
        Write(Format(level, {ToText(args)...}));
    }
    template <typename... Args>
    void Debug(const Args &...args) { Log(FB_DEBUG, args...); }
    template <typename... Args>
    void Error(const Args &...args) { Log(FB_ERROR, args...); }

    std::string Format(int level, const std::vector<std::string> &args) const;
    static std::string LevelText(int level, bool shortForm);
    static std::string TimeText();
    static std::string TimeText(std::chrono::system_clock::time_point at);

private:
    void Write(const std::string &line) const;

    static std::string ToText(const std::string &text) { return text; }
    static std::string ToText(const char *text) { return text; }
    template <typename Int, typename = std::enable_if_t<std::is_integral_v<Int>>>
    static std::string ToText(Int value)
    {
        return std::to_string(value);
    }
};

} // namespace feedback
