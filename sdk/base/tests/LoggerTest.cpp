// The logger: levels, hook, prefix, records and the log file.
#include "FakeClock.h"
#include "LogRecords.h"
#include "log_impl.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <openssl/crypto.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <thread>

namespace {

using qbase::Log_Impl;

std::mutex g_hookMutex;
std::vector<std::string> g_hooked;

void recordHook(const char *line)
{
    std::lock_guard<std::mutex> lock(g_hookMutex);
    g_hooked.emplace_back(line);
}

void writeHooked(Log_Impl &log, int level, const char *file, int line, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    log.VWriteHooked(level, file, line, format, args);
    va_end(args);
}

class LoggerTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::lock_guard<std::mutex> lock(g_hookMutex);
        g_hooked.clear();
    }

    // A logger writing "<sandbox>/<name>.log" with the test key.
    std::unique_ptr<Log_Impl> logger(const std::string &name = "tolv")
    {
        auto log = std::make_unique<Log_Impl>();
        log->SetDirectory((path() + "/").toStdString().c_str());
        log->SetName(name.c_str());
        log->SetFlags(Log_Impl::kNoDateInName);
        log->SetKey(kTestLogKey);
        return log;
    }
    std::string logPath(const std::string &name = "tolv") const
    {
        return (path() + "/").toStdString() + name + ".log";
    }
    std::vector<std::string> lines(const std::string &name = "tolv") const
    {
        return readLogFile(logPath(name), kTestLogKey);
    }
    std::vector<std::string> hooked() const
    {
        std::lock_guard<std::mutex> lock(g_hookMutex);
        return g_hooked;
    }

    // 2023-11-14 22:13:20.007 UTC
    FakeClock clock{0, 1'700'000'000'007'000};
};

TEST_F(LoggerTest, LevelsDecideBetweenHookAndFile)
{
    const struct
    {
        const char *name;
        int threshold; // -2: never set
        bool hook;
        bool writeHooked;
        bool throughHook; // VWriteHooked, else VWrite
        int level;
        bool toHook;
        bool toFile;
    } cases[] = {
        {"no-level-yet", -2, true, false, true, 6, false, false},
        {"above-threshold", 8, true, false, true, 14, false, false},
        {"warning-goes-both-ways", 8, true, false, true, 8, true, true},
        {"detail-to-hook-only", 17, true, false, true, 16, true, false},
        {"detail-written-too", 17, true, true, true, 16, true, true},
        {"plain-print-to-file-only", 17, true, false, false, 16, false, true},
        {"no-hook-to-file", 17, false, false, true, 16, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        {
            auto log = logger(c.name);
            if (c.threshold != -2)
                log->SetLevel(c.threshold);
            if (c.hook)
                log->SetHook(&recordHook);
            log->SetWriteHookedToFile(c.writeHooked);
            if (c.throughHook)
                writeHooked(*log, c.level, "aas\\aas_mgr", 7, "value %d", 5);
            else
                log->Write(c.level, "aas\\aas_mgr", 7, "value %d", 5);
        }
        EXPECT_EQ(hooked(),
                  c.toHook ? std::vector<std::string>{"value 5\r\n"} : std::vector<std::string>{});
        EXPECT_EQ(lines(c.name).size(), c.toFile ? 1u : 0u);
    }
}

TEST_F(LoggerTest, LinePrefixes)
{
    const struct
    {
        const char *name;
        std::uint32_t options;
        const char *file;
        int level;
        const char *line;
    } cases[] = {
        {"default", 0x1B, "request\\tolv_request", 14,
         "[2023-11-14 22:13:20] file:tolv_request line: 42)<<<<text\r\n"},
        {"slash-path-and-warning", 0x1B, "base/network/http", 8,
         "[2023-11-14 22:13:20] file:http line: 42)<<<<[WARNING]text\r\n"},
        {"no-source-file", 0x1B, nullptr, 6, "[ERROR]text\r\n"},
        {"name-without-separator", 0x18, "aas", 14, " file: line: 42)<<<<text\r\n"},
        {"milliseconds", 0x04, "x", 14, "[2023-11-14 22:13:20:007])<<<<text\r\n"},
        {"date-only", 0x01, "x", 14, "[2023-11-14])<<<<text\r\n"},
        {"time-only", 0x02, "x", 14, "[22:13:20])<<<<text\r\n"},
        {"error-number", 0x20, "x", 14, ") {2}\r\n<<<<text\r\n"},
        {"error-text", 0x40, "x", 14, ") {2:No such file or directory}\r\n<<<<text\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto log = logger(c.name);
            log->SetLevel(17);
            log->ClearFlags(0xFF);
            log->SetFlags(c.options);
            errno = ENOENT;
            log->Write(c.level, c.file, 42, "%s", "text");
        }
        EXPECT_EQ(lines(c.name), std::vector<std::string>{c.line});
    }
}

TEST_F(LoggerTest, RecordsAreOneEncipheredBase64LinePerLine)
{
    {
        auto log = logger();
        log->SetLevel(14);
        log->Write(14, nullptr, 0, "%s", "fourteen bytes"); // + CR LF: one block exactly
        log->Write(14, nullptr, 0, "%s", "");
    }
    std::ifstream file(logPath(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
    const std::size_t end = content.find('\n');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(end, 44u) << "16 bytes pad to 32, which is 44 Base64 characters";
    EXPECT_EQ(content.back(), '\n');
    EXPECT_EQ(lines(), (std::vector<std::string>{"fourteen bytes\r\n", "\r\n"}));

    struct stat status;
    ASSERT_EQ(::stat(logPath().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(LoggerTest, FileNameAndFolder)
{
    const struct
    {
        const char *name;
        std::string directory;
        bool dated;
    } cases[] = {
        {"dated", (path() + "/").toStdString(), true},
        // A folder without a trailing separator: its last part counts as a file name.
        {"without-separator", (path() + "/logs").toStdString(), false},
        {"too-short", "x", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto log = logger();
            log->SetLevel(14);
            log->SetDirectory(c.directory.c_str());
            if (c.dated)
                log->ClearFlags(Log_Impl::kNoDateInName);
            log->Write(14, nullptr, 0, "%s", c.name);
        }
    }
    EXPECT_EQ(lines("20231114_tolv"), std::vector<std::string>{"dated\r\n"});
    EXPECT_EQ(lines(), std::vector<std::string>{"without-separator\r\n"});
}

TEST_F(LoggerTest, DescriptorModeAndTheFlagsThatCannotReachIt)
{
    auto log = logger();
    const std::uint32_t before = log->GetFlags();
    log->SetFlags(Log_Impl::kDescriptor | Log_Impl::kTimestamp);
    log->ClearFlags(Log_Impl::kDescriptor | Log_Impl::kDate);
    EXPECT_EQ(log->GetFlags(), before);
    EXPECT_EQ(log->GetFileDescriptor(), -1);

    log->SetFileDescriptor(-3);
    EXPECT_EQ(log->GetFileDescriptor(), -1);
    log->SetFileDescriptor(1);
    EXPECT_EQ(log->GetFileDescriptor(), 1);
    EXPECT_EQ(log->GetDirectory(), "");
    log->SetDirectory(path().toStdString().c_str());
    EXPECT_EQ(log->GetFileDescriptor(), -1);
}

TEST_F(LoggerTest, WithoutAKeyNothingIsWritten)
{
    {
        auto log = logger();
        log->SetKey("");
        log->SetLevel(17);
        log->Write(6, nullptr, 0, "dropped");
    }
    EXPECT_TRUE(lines().empty());
}

TEST_F(LoggerTest, DestructionWritesEveryQueuedLine)
{
    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    {
        auto log = logger();
        log->SetLevel(14);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i)
                    log->Write(14, nullptr, 0, "%d:%d", t, i);
            });
        }
        for (std::thread &thread : threads)
            thread.join();
    }
    const std::vector<std::string> written = lines();
    ASSERT_EQ(written.size(), std::size_t(kThreads * kLines));
    std::map<int, int> next;
    for (const std::string &line : written) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d:%d\r\n", &t, &i), 2) << line;
        EXPECT_EQ(i, next[t]++) << "each thread's lines in order";
    }
}

// A game's process may start OpenSSL only after the logger exists (its HTTP library does, in
// init). Lines still queued when the process exits are written all the same.
TEST(LoggerExitTest, LinesQueuedAtTheProcessExitAreWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr int kLines = 2000;
    // The re-run child and this process share the sandbox's home.
    const std::string folder = std::string(std::getenv("HOME")) + "/";
    EXPECT_EXIT(
        {
            Log_Impl &log = Log_Impl::Instance();
            log.SetDirectory(folder.c_str());
            log.SetName("exit");
            log.SetFlags(Log_Impl::kNoDateInName);
            log.SetKey(kTestLogKey);
            log.SetLevel(14);
            OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
            for (int i = 0; i < kLines; ++i)
                log.Write(14, nullptr, 0, "%d", i);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readLogFile(folder + "exit.log", kTestLogKey).size(), std::size_t(kLines));
}

} // namespace
