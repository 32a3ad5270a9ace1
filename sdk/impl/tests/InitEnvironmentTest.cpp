// Init under a widget application, where the headless web engine's environment is written.
#include "CoreHarness.h"

#include <mutex>
#include <vector>

namespace {

// Whether the environment was written when each line was logged.
std::mutex g_environmentLock;
std::vector<bool> g_environmentAtLine;
void recordEnvironmentAtLine(const char *)
{
    std::lock_guard<std::mutex> lock(g_environmentLock);
    g_environmentAtLine.push_back(!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"));
}

// Writing the environment while another thread reads it can crash that thread: init writes it
// before it logs, as the logger's thread reads it when it first enciphers with the key init sets.
TEST_F(CoreTest, InitWritesTheWebEnginesEnvironmentBeforeItLogs)
{
    // An earlier case's init wrote it: with it gone, this init writes it again. Nothing reads the
    // environment now, between cases.
    qunsetenv("QT_QUICK_BACKEND");
    core.SetLogHook(&recordEnvironmentAtLine);
    ASSERT_TRUE(init(&game));
    std::lock_guard<std::mutex> lock(g_environmentLock);
    ASSERT_FALSE(g_environmentAtLine.empty());
    EXPECT_TRUE(g_environmentAtLine.front());
}

} // namespace
