// The library's logger: any thread formats a line; the line goes to the game's log hook and to
// the log file, which the log thread ("TolvLogThread") enciphers and appends one record at a time.
//
// Levels are small integers, lower is more severe: 6 error ("[ERROR]"), 8 warning ("[WARNING]"),
// 14 to 17 detail. A line is logged when its level is at most the threshold (initially -1:
// nothing). Logging never fails a call. The logger itself is Log_Impl (log_impl.h).
#pragma once

#include <cstdint>
#include <string>

namespace qbase {

// The game's log hook: it gets the message and CR LF, without prefix or tag.
using LogHook = void (*)(const char *line);

// The process's logger (Log_Impl::Instance()).
void LogPrint(int level, const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void LogPrintHooked(int level, const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void LogSetFlags(std::uint32_t bits);
void LogSetLevel(int level);
void LogSetDirectory(const char *directory);
void LogSetName(const char *name);
void LogSetHook(LogHook hook);
void LogSetWriteFile(bool write);
void LogSetKey(const std::string &key);

} // namespace qbase
