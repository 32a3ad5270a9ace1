#include "RestartManager.h"

#include "testsupport/FakeClock.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace fetchrelay::utils {
namespace {

// The real restart manager, counting ended sessions.
class CountingApi final : public platform::RestartManagerApi
{
public:
    std::uint32_t RmStartSession(std::uint32_t *h, std::uint32_t f, char16_t *k) override
    {
        return real.RmStartSession(h, f, k);
    }
    std::uint32_t RmRegisterResources(std::uint32_t h, std::uint32_t n, const char16_t *const *f,
                                      std::uint32_t na, const platform::RM_UNIQUE_PROCESS *a,
                                      std::uint32_t ns, const char16_t *const *s) override
    {
        return real.RmRegisterResources(h, n, f, na, a, ns, s);
    }
    std::uint32_t RmGetList(std::uint32_t h, std::uint32_t *need, std::uint32_t *count,
                            platform::RM_PROCESS_INFO *apps, std::uint32_t *r) override
    {
        return real.RmGetList(h, need, count, apps, r);
    }
    std::uint32_t RmEndSession(std::uint32_t h) override
    {
        ++ended;
        return real.RmEndSession(h);
    }
    platform::RestartManagerApi &real = platform::restartManager();
    int ended = 0;
};

std::string tempFile(const char *name)
{
    const std::string path = std::string(::getenv("HOME") ? ::getenv("HOME") : "/tmp") + "/" + name;
    std::FILE *f = std::fopen(path.c_str(), "w");
    std::fputs("x", f);
    std::fclose(f);
    return path;
}

TEST(FindLockProcessInfo, FindsTheHolderAndAlwaysEndsTheSession)
{
    const std::string held = tempFile("held.bin");
    const std::string free = tempFile("free.bin");
    const int fd = ::open(held.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    CountingApi api;
    Unlocker unlocker(api);

    auto holders = unlocker.FindLockProcessInfo({held});
    ASSERT_TRUE(holders.ok()) << holders.error().text();
    ASSERT_EQ(holders.value().size(), 1u);
    EXPECT_EQ(holders.value()[0].Process.dwProcessId, std::uint32_t(::getpid()));
    EXPECT_FALSE(GetAppName(holders.value()[0]).empty());
    ::close(fd);

    auto none = unlocker.FindLockProcessInfo({free});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.value().empty());
    EXPECT_EQ(GetProcessInfoListString(none.value()), "");

    auto tooMany = unlocker.FindLockProcessInfo(std::vector<std::string>(65, free));
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().text(), "RegisterResources failed: too many files to register: 65");
    EXPECT_EQ(api.ended, 3);
}

TEST(ProcessInfo, NamesAndTable)
{
    RM_PROCESS_INFO info;
    info.Process.dwProcessId = 42;
    for (char16_t &unit : info.strAppName)
        unit = u'a'; // 256 units, no NUL
    EXPECT_EQ(GetAppName(info), std::string(256, 'a'));
    EXPECT_EQ(ApplicationTypeName(1000), "RmCritical");
    EXPECT_EQ(ApplicationTypeName(7), "");

    RM_PROCESS_INFO game;
    game.Process.dwProcessId = 1234;
    const std::u16string name = u"游戏.exe";
    std::copy(name.begin(), name.end(), game.strAppName);
    game.ApplicationType = 1;
    const std::string table = GetProcessInfoListString({game});
    auto spaces = [](int n) { return std::string(std::size_t(n), ' '); };
    EXPECT_EQ(table, "进程ID" + spaces(6) + "\t进程名" + spaces(29) + "\t服务名" + spaces(29)
                         + "\t进程类型" + spaces(11) + "\n" + "1234" + spaces(6) + "\t游戏.exe"
                         + spaces(26) + "\t" + spaces(32) + "\tRmMainWindow" + spaces(3) + "\n");
}

TEST(LockWithTimeout, TakenAfterReleaseFalseAfterTimeoutOrCancel)
{
    FakeClock clock;
    std::mutex mutex;
    mutex.lock();
    bool taken = false;
    std::thread waiter([&] {
        taken = LockWithTimeout(Context::background(), mutex, std::chrono::seconds(6), clock);
    });
    ASSERT_TRUE(clock.waitForTimers(1));
    mutex.unlock();
    clock.advance(std::chrono::milliseconds(50));
    waiter.join();
    EXPECT_TRUE(taken);

    // Held by this thread: the waiter gives up after 6 s of clock time.
    bool timedOut = true;
    std::thread late([&] {
        timedOut = !LockWithTimeout(Context::background(), mutex, std::chrono::seconds(6), clock);
    });
    for (int i = 0; i < 120; ++i) {
        ASSERT_TRUE(clock.waitForTimers(1));
        clock.advance(std::chrono::milliseconds(50));
    }
    late.join();
    EXPECT_TRUE(timedOut);

    auto [ctx, cancel] = WithCancel(Context::background());
    cancel();
    EXPECT_FALSE(LockWithTimeout(ctx, mutex, std::chrono::seconds(6), clock));
    mutex.unlock();
}

} // namespace
} // namespace fetchrelay::utils
