#include "FileHolders.h"

#include "Sandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

namespace {

using namespace platform;

// A child process named `name` that holds `file` open (or mapped) until destroyed.
class Holder
{
public:
    Holder(const std::string &file, const char *name, bool mapOnly)
    {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            ::prctl(PR_SET_NAME, name);
            const int fd = ::open(file.c_str(), O_RDONLY);
            if (mapOnly) {
                void *p = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
                ::close(fd);
                if (p == MAP_FAILED)
                    ::_exit(1);
            }
            char c = 'r';
            (void)!::write(ready[1], &c, 1);
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char c;
        (void)!::read(ready[0], &c, 1);
        ::close(ready[0]);
    }
    ~Holder()
    {
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    pid_t pid() const { return m_pid; }

private:
    pid_t m_pid = -1;
    int m_release = -1;
};

std::vector<RM_PROCESS_INFO> holdersOf(const std::string &file, std::uint32_t *result)
{
    RestartManagerApi &rm = restartManager();
    std::uint32_t session = 0;
    char16_t key[CCH_RM_SESSION_KEY + 1];
    EXPECT_EQ(rm.RmStartSession(&session, 0, key), RM_ERROR_SUCCESS);
    const std::u16string wide = utf8ToUtf16(file);
    const char16_t *names[] = {wide.c_str()};
    EXPECT_EQ(rm.RmRegisterResources(session, 1, names, 0, nullptr, 0, nullptr), RM_ERROR_SUCCESS);
    std::uint32_t needed = 0, count = 0, reasons = 0;
    *result = rm.RmGetList(session, &needed, &count, nullptr, &reasons);
    std::vector<RM_PROCESS_INFO> list(needed);
    if (*result == RM_ERROR_MORE_DATA) {
        count = needed;
        *result = rm.RmGetList(session, &needed, &count, list.data(), &reasons);
        list.resize(count);
    }
    EXPECT_EQ(rm.RmEndSession(session), RM_ERROR_SUCCESS);
    return list;
}

class FileHolders : public SandboxTest
{
};

TEST_F(FileHolders, FindsAChildHoldingTheFileOpenOrMapped)
{
    const std::string file = writeFile("game/data.pak", QByteArray(8192, 'x')).toStdString();
    for (bool mapOnly : {false, true}) {
        SCOPED_TRACE(mapOnly ? "mapped" : "open");
        Holder holder(file, mapOnly ? "mapholder" : "openholder", mapOnly);
        std::uint32_t result = 0;
        const auto list = holdersOf(file, &result);
        EXPECT_EQ(result, RM_ERROR_SUCCESS);
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Process.dwProcessId, std::uint32_t(holder.pid()));
        EXPECT_EQ(std::u16string(list[0].strAppName), mapOnly ? u"mapholder" : u"openholder");
        EXPECT_NE(list[0].Process.ProcessStartTime.dwHighDateTime, 0u);
        EXPECT_EQ(list[0].AppStatus, RmStatusRunning);
    }
}

TEST_F(FileHolders, UnheldOrMissingFileHasNoHolders)
{
    const std::string file = writeFile("a.bin", "x").toStdString();
    std::uint32_t result = 1;
    EXPECT_TRUE(holdersOf(file, &result).empty());
    EXPECT_EQ(result, RM_ERROR_SUCCESS);
    EXPECT_TRUE(holdersOf(file + ".missing", &result).empty());
    EXPECT_EQ(result, RM_ERROR_SUCCESS);
}

TEST(FileHoldersSession, UnknownOrEndedSessionIsAnInvalidHandle)
{
    RestartManagerApi &rm = restartManager();
    std::uint32_t session = 0;
    char16_t key[CCH_RM_SESSION_KEY + 1];
    ASSERT_EQ(rm.RmStartSession(&session, 0, key), RM_ERROR_SUCCESS);
    EXPECT_EQ(key[CCH_RM_SESSION_KEY], u'\0');
    EXPECT_EQ(rm.RmEndSession(session), RM_ERROR_SUCCESS);
    EXPECT_EQ(rm.RmEndSession(session), RM_ERROR_INVALID_HANDLE);
    std::uint32_t needed = 0, count = 0, reasons = 0;
    EXPECT_EQ(rm.RmGetList(session, &needed, &count, nullptr, &reasons), RM_ERROR_INVALID_HANDLE);
}

TEST(Utf16, RoundTripsAndReplacesBrokenSequences)
{
    const std::string text = "D:/游戏/é.pak 😀";
    const std::u16string wide = utf8ToUtf16(text);
    EXPECT_EQ(utf16ToUtf8(wide.data(), wide.size()), text);
    EXPECT_EQ(utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    const char16_t lone[] = {u'x', char16_t(0xD800)};
    EXPECT_EQ(utf16ToUtf8(lone, 2), "x\xEF\xBF\xBD");
}

} // namespace
