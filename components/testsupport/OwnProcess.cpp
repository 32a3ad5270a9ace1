#include "OwnProcess.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Runs `body`, prints its failures to standard error (the child's own report is silenced), then
// ends the process with 1 after a failure, else 0, without the static clean-up.
void runAndExit(const std::function<void()> &body)
{
    ::testing::TestPartResultArray results;
    {
        const ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
        body();
    }
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult &result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        failed = true;
        std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                     result.line_number(), result.message());
    }
    std::fflush(nullptr);
    std::_Exit(failed ? 1 : 0);
}

} // namespace

void inOwnProcess(const std::function<void()> &body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(runAndExit(body), ::testing::ExitedWithCode(0), "");
}
