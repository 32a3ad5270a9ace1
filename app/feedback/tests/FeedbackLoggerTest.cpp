#include "FeedbackCoreTest.h"

#include <regex>

using feedback::FeedbackLogger;

using FeedbackLoggerTest = FeedbackCoreTest;

TEST_F(FeedbackLoggerTest, DefaultsPrintWarningsAndErrorsOnly)
{
    FeedbackLogger logger;
    testing::internal::CaptureStdout();
    logger.Log(feedback::FB_DEBUG, "debug line");
    logger.Log(feedback::FB_INFO, "info line");
    logger.Log(feedback::FB_WARNING, "warning line");
    logger.Error("error line");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("debug line"), std::string::npos);
    EXPECT_EQ(out.find("info line"), std::string::npos);
    const std::regex line(R"(\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3}\] \[Feedback\] )"
                          R"(WARNING: warning line\n\[[^\]]+\] \[Feedback\] ERROR: error line\n)");
    EXPECT_TRUE(std::regex_match(out, line)) << out;
}

TEST_F(FeedbackLoggerTest, CallbackOutputWithoutCallbackDropsTheLine)
{
    FeedbackLogger logger;
    logger.output = feedback::FB_CALLBACK;
    testing::internal::CaptureStdout();
    logger.Error("dropped");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    int called = 0;
    logger.callback = [&](const std::string &) { ++called; };
    logger.enabled = false;
    logger.Error("disabled");
    logger.output = 3;
    logger.enabled = true;
    logger.Error("unknown output");
    EXPECT_EQ(called, 0);
}

TEST_F(FeedbackLoggerTest, PatternsAndArguments)
{
    auto &logger = FeedbackLogger::Instance();
    struct Case
    {
        const char *pattern;
        int level;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"%L|%l: %v", 7, "U|UNKNOWN: a -5 0"},
        {"%L|%l: %v", feedback::FB_DEBUG, "D|DEBUG: a -5 0"},
        {"%L|%l", feedback::FB_INFO, "I|INFO"},
        {"end %", feedback::FB_WARNING, "end %"},
        {"%x %L", feedback::FB_ERROR, "%x E"},
        {"%%v", feedback::FB_ERROR, "%a -5 0"},
        {"no fields", feedback::FB_ERROR, "no fields"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        logger.pattern = c.pattern;
        lines.clear();
        logger.Log(c.level, "a", -5, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.expected);
    }
}

TEST_F(FeedbackLoggerTest, TimeHasThreeDigitMilliseconds)
{
    std::tm local{};
    local.tm_year = 2026 - 1900;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 7;
    local.tm_min = 8;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    const auto at = std::chrono::system_clock::from_time_t(std::mktime(&local)) +
                    std::chrono::milliseconds(5);
    EXPECT_EQ(FeedbackLogger::TimeText(at), "2026-03-04 07:08:09.005");
}
