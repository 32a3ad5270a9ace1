// The library's logger. Formatting and the hook call run on the calling thread; the log thread
// ("TolvLogThread") enciphers and appends one record at a time.
//
// A record is Base64 of the line (prefix, tag, message, CR LF) enciphered with AES-256 in ECB
// mode under the log key (PKCS#7 padding), followed by a line feed. Levels are small integers,
// lower is more severe: 6 error ("[ERROR]"), 8 warning ("[WARNING]"), 14 to 17 detail. A line is
// logged when its level is at most the threshold (initially -1: nothing). The logger never fails
// a call: without a key, a directory, a file it can open or a running log thread, the line is
// dropped.
#pragma once

#include "aes_block.h"
#include "framework_thread.h"
#include "qlog.h"

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <mutex>
#include <string>

namespace qbase {

class Log_Impl
{
public:
    enum Option : std::uint32_t {
        kDate = 0x01,
        kTime = 0x02,
        kTimestamp = 0x04, // date and time with milliseconds, instead of kDate and kTime
        kFileName = 0x08,  // base name of the source file
        kLine = 0x10,
        kErrorNumber = 0x20, // the C library's last error number
        kErrorText = 0x40,   // the last error number and its text
        kDescriptor = 0x100, // records go to a file descriptor (set by SetFileDescriptor)
        kNoDateInName = 0x200,
    };

    // Starts the log thread.
    Log_Impl();
    // Writes every line queued so far, then stops the log thread.
    ~Log_Impl();
    Log_Impl(const Log_Impl &) = delete;
    Log_Impl &operator=(const Log_Impl &) = delete;

    // The process's logger, made on first use.
    static Log_Impl &Instance();

    // Options: the bits are added or removed; a call whose bits hold kDescriptor changes nothing.
    void SetFlags(std::uint32_t bits);
    void ClearFlags(std::uint32_t bits);
    std::uint32_t GetFlags() const { return m_options; }
    void SetLevel(int level) { m_level = level; }
    int GetLevel() const { return m_level; }
    // Null is ignored; an empty text empties the name.
    void SetName(const char *name);
    // Must end with a separator; null is ignored. Leaves descriptor mode.
    void SetDirectory(const char *directory);
    std::string GetDirectory() const;
    // A negative value is ignored; otherwise records go to `fd` (directory and name emptied).
    void SetFileDescriptor(int fd);
    int GetFileDescriptor() const;
    // Null is ignored, so a hook once set stays.
    void SetHook(LogHook hook);
    void SetWriteHookedToFile(bool write) { m_writeHookedToFile = write; }
    // The 32-byte log key; another length leaves records unwritten.
    void SetKey(const std::string &key);

    void Write(int level, const char *file, int line, const char *format, ...)
        __attribute__((format(printf, 5, 6)));
    void VWrite(int level, const char *file, int line, const char *format, va_list args)
        __attribute__((format(printf, 5, 0)));
    // To the hook (message and CR LF only) when one is set, and to the file when the level is at
    // most 8 or hooked lines are written too; without a hook the same as VWrite.
    void VWriteHooked(int level, const char *file, int line, const char *format, va_list args)
        __attribute__((format(printf, 5, 0)));

private:
    void AppendPrefix(std::string &text, const char *file, int line) const;
    std::string LogFilePath() const;
    void WriteRecord(const std::string &line);

    std::atomic<std::uint32_t> m_options{kDate | kTime | kFileName | kLine};
    std::atomic<int> m_level{-1};
    std::atomic<LogHook> m_hook{nullptr};
    std::atomic<bool> m_writeHookedToFile{false};
    mutable std::mutex m_settingsLock;
    std::string m_directory; // guarded by m_settingsLock
    std::string m_name;      // guarded by m_settingsLock
    int m_fd = -1;           // guarded by m_settingsLock
    std::string m_key;       // guarded by m_settingsLock
    // The log thread's own.
    AesKey m_cipher;
    std::string m_cipherKey;
    FrameworkThread m_thread{"TolvLogThread"};
};

} // namespace qbase
