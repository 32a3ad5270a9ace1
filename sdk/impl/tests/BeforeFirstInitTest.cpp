// A newly loaded library, before its first init: no thread of the core runs yet. The database
// thread runs on after a release until the library is unloaded, so this case has a process of
// its own.
#include "CoreHarness.h"

#include "LogPipe.h"

#include <algorithm>
#include <atomic>

namespace {

bool contains(const std::vector<std::string> &lines, const std::string &text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string &line) {
        return line.find(text) != std::string::npos;
    });
}

} // namespace

TEST_F(CoreTest, PostsBeforeInitAreDroppedWithTheirLine)
{
    LogPipe log(16);
    std::atomic<int> ran{0};
    EXPECT_FALSE(core.PostToNetThread([&] { ++ran; }));
    EXPECT_TRUE(contains(log.lines(), "post_work_to_thread failed, net thread not running"));
    EXPECT_FALSE(core.RunOnDbThread([&] {
        ++ran;
        return true;
    })) << "answered at once";
    EXPECT_TRUE(contains(log.lines(), "post_work_to_thread failed, db thread not running"));
    EXPECT_FALSE(core.PostToUiThread([&] { ++ran; }));
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(game.calls().empty());
}

