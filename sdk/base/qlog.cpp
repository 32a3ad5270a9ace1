/*
 * Turns a log call into one enciphered, Base64-encoded record in a file or on a descriptor. The
 * calling thread filters and formats the line in VWrite and posts the finished text to m_thread,
 * where WriteRecord enciphers and appends it. Key, name, directory and descriptor are guarded by
 * m_settingsLock and read when a record is written, so a change also affects lines still queued.
 * Nothing is written until the threshold has been raised and a 32-byte key set. The free functions
 * at the end forward to the single Log_Impl instance.
 */
#include "log_impl.h"

#include "encoding.h"
#include "file_util.h"
#include "string_util.h"
#include "time_util.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qbase {
namespace {

constexpr std::size_t kMessageBuffer = 32768;
constexpr std::size_t kTypicalLine = 256;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kBlock = 16;

// Appends the message, cut to 32,767 characters as the fixed buffer does.
void AppendMessage(std::string &text, const char *format, va_list args)
{
    char buffer[kMessageBuffer];
    va_list copy;
    // The caller may format the same arguments again, as VWriteHooked does through VWrite, and
    // vsnprintf uses up the list it is given.
    va_copy(copy, args);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    // vsnprintf returns the length the whole message needs, not what it stored: for 40,000
    // characters the buffer holds 32,767, and only those are appended. An error or an empty
    // message adds nothing.
    if (length > 0)
        text.append(buffer, std::min(std::size_t(length), sizeof buffer - 1));
}

void AppendF(std::string &text, const char *format, ...) __attribute__((format(printf, 2, 3)));
void AppendF(std::string &text, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    StringAppendV(format, args, text);
    va_end(args);
}

std::string ErrorText(int error)
{
    char text[256];
    // This is the GNU strerror_r, whose result may point to a fixed string instead of the buffer,
    // so the returned pointer is the one to use.
    return ::strerror_r(error, text, sizeof text);
}

// write() may take only part of the data, as pipes do, so the rest is offered again until all is
// out. An interrupting signal is retried; another error, or no progress, ends with false and may
// leave part of a record written.
bool WriteAll(int fd, const std::string &data)
{
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t step = ::write(fd, data.data() + written, data.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += std::size_t(step);
    }
    return true;
}

} // namespace

Log_Impl::Log_Impl()
{
    // OpenSSL cleans up at the process's exit, in the reverse order of registration. Starting it
    // before this logger is complete puts that clean-up after the destructor, which still
    // enciphers the queued lines.
    OPENSSL_init_crypto(OPENSSL_INIT_ADD_ALL_CIPHERS | OPENSSL_INIT_ADD_ALL_DIGESTS, nullptr);
    // Started last, when the constructor has nothing left to set up that a task might use.
    m_thread.Start();
}

Log_Impl::~Log_Impl()
{
    // Stopped here, while the members that queued records still use exist; they are destroyed
    // after this body.
    m_thread.Stop();
}

Log_Impl &Log_Impl::Instance()
{
    static Log_Impl instance;
    return instance;
}

void Log_Impl::SetFlags(std::uint32_t bits)
{
    // The descriptor bit changes only together with its fields, in SetFileDescriptor and
    // SetDirectory. A mask that contains it is ignored as a whole.
    if (!(bits & kDescriptor))
        m_options |= bits;
}

void Log_Impl::ClearFlags(std::uint32_t bits)
{
    if (!(bits & kDescriptor))
        m_options &= ~bits;
}

void Log_Impl::SetName(const char *name)
{
    if (!name)
        return;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_name = name;
}

void Log_Impl::SetDirectory(const char *directory)
{
    if (!directory)
        return;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_directory = directory;
    // Leaves descriptor mode under the same lock as the new directory, so WriteRecord can't see
    // one without the other.
    m_options &= ~std::uint32_t(kDescriptor);
}

std::string Log_Impl::GetDirectory() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_options & kDescriptor ? std::string() : m_directory;
}

void Log_Impl::SetFileDescriptor(int fd)
{
    if (fd < 0)
        return;
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_options |= kDescriptor;
    // Directory and name are both dropped, so a return to file logging needs SetName again as well
    // as SetDirectory.
    m_directory.clear();
    m_name.clear();
    m_fd = fd;
}

int Log_Impl::GetFileDescriptor() const
{
    std::lock_guard<std::mutex> lock(m_settingsLock);
    return m_options & kDescriptor ? m_fd : -1;
}

void Log_Impl::SetHook(LogHook hook)
{
    // A null hook is ignored, so a hook once set can be replaced but not removed.
    if (hook)
        m_hook = hook;
}

void Log_Impl::SetKey(const std::string &key)
{
    // The length isn't checked here; WriteRecord drops records while the key isn't 32 bytes long.
    std::lock_guard<std::mutex> lock(m_settingsLock);
    m_key = key;
}

void Log_Impl::Write(int level, const char *file, int line, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    VWrite(level, file, line, format, args);
    va_end(args);
}

void Log_Impl::AppendPrefix(std::string &text, const char *file, int line) const
{
    // Saved first, because the calls below may overwrite errno before it is printed.
    const int error = errno;
    // One snapshot for the whole prefix, so flags changed by another thread can't take effect
    // halfway through.
    const std::uint32_t options = m_options;
    if (options & (kDate | kTime | kTimestamp)) {
        const TimeFields now = ExplodeTime(SystemTimeNow(), true);
        // The timestamp includes date and time, so it takes precedence over the two separate
        // flags.
        if (options & kTimestamp) {
            AppendF(text, "[%04d-%02d-%02d %02d:%02d:%02d:%03d]", now.year, now.month,
                    now.day_of_month, now.hour, now.minute, now.second, now.millisecond);
        } else {
            text += '[';
            if (options & kDate)
                AppendF(text, "%04d-%02d-%02d", now.year, now.month, now.day_of_month);
            // The leading space is needed only when a date stands before the time.
            if (options & kTime)
                AppendF(text, options & kDate ? " %02d:%02d:%02d" : "%02d:%02d:%02d", now.hour,
                        now.minute, now.second);
            text += ']';
        }
    }
    if (options & kFileName) {
        std::string name;
        FilePathApartFileName(file, name);
        text += " file:";
        text += name;
    }
    if (options & kLine)
        AppendF(text, " line: %d", line);
    text += ')';
    // Text takes precedence over the bare number. Either form ends in CR LF, so the message then
    // starts on a line of its own.
    if (options & kErrorText)
        AppendF(text, " {%d:%s}\r\n", error, ErrorText(error).c_str());
    else if (options & kErrorNumber)
        AppendF(text, " {%d}\r\n", error);
    text += "<<<<";
}

void Log_Impl::VWrite(int level, const char *file, int line, const char *format, va_list args)
{
    if (level > m_level)
        return;
    std::string text;
    text.reserve(kTypicalLine);
    // Without a source file the prefix is left out altogether, including the "<<<<" mark.
    if (file)
        AppendPrefix(text, file, line);
    if (level == 8)
        text += "[WARNING]";
    else if (level == 6)
        text += "[ERROR]";
    AppendMessage(text, format, args);
    text += "\r\n";
    // Formatting is complete by now, since the arguments may not outlive the call. The task owns
    // the text.
    m_thread.PostTask(NewRunnableMethod(this, &Log_Impl::WriteRecord, std::move(text)));
}

void Log_Impl::VWriteHooked(int level, const char *file, int line, const char *format, va_list args)
{
    if (level > m_level)
        return;
    const LogHook hook = m_hook;
    if (!hook) {
        VWrite(level, file, line, format, args);
        return;
    }
    std::string message;
    AppendMessage(message, format, args);
    message += "\r\n";
    // Runs on the calling thread, and the pointer is valid only during the call.
    hook(message.c_str());
    // Levels up to 8 go on to VWrite in any case. A level 14 line stays with the hook unless
    // writing hooked lines is switched on.
    if (m_writeHookedToFile || level <= 8)
        VWrite(level, file, line, format, args);
}

std::string Log_Impl::LogFilePath() const
{
    std::string directory, name;
    {
        std::lock_guard<std::mutex> lock(m_settingsLock);
        directory = m_directory;
        name = m_name;
    }
    std::string fileName = name + ".log";
    // A name "app" gives "20240102_app.log" on 2 January 2024. The day is that of writing, so a
    // line queued before midnight may land in the next day's file.
    if (!(m_options & kNoDateInName)) {
        const TimeFields today = ExplodeTime(SystemTimeNow(), true);
        fileName
            = StringPrintf("%04d%02d%02d_", today.year, today.month, today.day_of_month) + fileName;
    }
    std::string path;
    FilePathReplaceFileName(directory, fileName, path);
    return path;
}

void Log_Impl::WriteRecord(const std::string &line)
{
    std::string key;
    int fd = -1;
    bool toDescriptor = false;
    {
        // The lock covers only the copying. It must be released before LogFilePath, which takes
        // the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_settingsLock);
        key = m_key;
        fd = m_fd;
        toDescriptor = m_options & kDescriptor;
    }
    // Without a full key the record is dropped, not written as plain text.
    if (key.size() != kKeySize)
        return;
    // The expanded key is kept between records and rebuilt only when the key changes. m_cipherKey
    // is set after success, so a failed expansion is tried again with the next record.
    if (key != m_cipherKey) {
        if (AesSetEncryptKey(reinterpret_cast<const unsigned char *>(key.data()), 256, &m_cipher)
            != 0)
            return;
        m_cipherKey = key;
    }
    // PKCS#7 padding of 1 to 16 bytes, each holding the count: 30 bytes get 2, and 32 get a full
    // block of 16. The last byte thus tells a reader how much to remove.
    const std::size_t padding = kBlock - line.size() % kBlock;
    std::string enciphered = line + std::string(padding, char(padding));
    auto *blocks = reinterpret_cast<unsigned char *>(enciphered.data());
    for (std::size_t at = 0; at < enciphered.size(); at += kBlock)
        AesEncryptBlock(blocks + at, blocks + at, &m_cipher);
    std::string record;
    Base64Encode(enciphered, record);
    record += '\n';

    if (toDescriptor) {
        if (fd >= 0)
            WriteAll(fd, record);
        return;
    }
    const std::string path = LogFilePath();
    if (path.empty())
        return;
    // Opened anew for each record, so a new directory, name or day takes effect at once. O_APPEND
    // puts the record at the current end, and 0600 limits a new file to its owner.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (file < 0)
        return;
    WriteAll(file, record);
    ::close(file);
}

void LogPrint(int level, const char *file, int line, const char *format, ...)
{
    Log_Impl &log = Log_Impl::Instance();
    // Checked before the argument list is touched, so a suppressed line costs little. VWrite tests
    // the level again for its direct callers.
    if (log.GetLevel() < level)
        return;
    va_list args;
    va_start(args, format);
    log.VWrite(level, file, line, format, args);
    va_end(args);
}

void LogPrintHooked(int level, const char *file, int line, const char *format, ...)
{
    Log_Impl &log = Log_Impl::Instance();
    if (log.GetLevel() < level)
        return;
    va_list args;
    va_start(args, format);
    log.VWriteHooked(level, file, line, format, args);
    va_end(args);
}

void LogSetFlags(std::uint32_t bits)
{
    Log_Impl::Instance().SetFlags(bits);
}

void LogSetLevel(int level)
{
    Log_Impl::Instance().SetLevel(level);
}

void LogSetDirectory(const char *directory)
{
    Log_Impl::Instance().SetDirectory(directory);
}

void LogSetName(const char *name)
{
    Log_Impl::Instance().SetName(name);
}

void LogSetHook(LogHook hook)
{
    Log_Impl::Instance().SetHook(hook);
}

void LogSetWriteFile(bool write)
{
    Log_Impl::Instance().SetWriteHookedToFile(write);
}

void LogSetKey(const std::string &key)
{
    Log_Impl::Instance().SetKey(key);
}

} // namespace qbase
