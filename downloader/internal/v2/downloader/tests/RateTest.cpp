/*
 * Checks the arithmetic and the waiting of the rate meter and the rate limiter. Most timing runs
 * on a fake clock: a test waits until the code under test has set its timer, then moves the time,
 * so results do not depend on the machine's speed. The global limit is shared by the process and
 * is passed on to the library too, so its fixture restores both after the test.
 */
#include "RateCalculator.h"
#include "RateLimiter.h"

#include "HelvoStub.h"
#include "helvo/Helvo.h"
#include "testsupport/FakeClock.h"
#include "testsupport/LogCapture.h"

#include <gtest/gtest.h>

#include <limits>
#include <thread>

namespace fetchrelay::downloader {
namespace {

// The unit comes from the exact value and rounding happens afterwards: 1048575 is still below one
// MB, so it prints as 1024.00 KB and not 1.00 MB.
TEST(HumanizeBytes, PicksTheUnitBeforeRounding)
{
    struct Case
    {
        double value;
        const char *number, *unit;
    } cases[] = {
        {0, "0.00", " B"},           {9.5, "9.50", " B"},      {500, "500.00", " B"},
        {1023, "1023.00", " B"},     {1024, "1.00", " KB"},    {1536, "1.50", " KB"},
        {1048575, "1024.00", " KB"}, {1572864, "1.50", " MB"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        const auto [number, unit] = HumanizeBytes(c.value);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(unit, c.unit);
    }
}

// Samples one 100 ms interval with `bytes` counted in it.
void sampleWith(RateCalculator &meter, FakeClock &clock, std::int64_t bytes)
{
    // The meter must already be waiting for its next tick. Bytes added or time moved earlier could
    // fall into the previous interval or be missed.
    ASSERT_TRUE(clock.waitForTimers(1));
    meter.Add(bytes);
    clock.advance(std::chrono::milliseconds(100));
}

TEST(RateCalculator, KeepsFiftySamplesTopIsTheTenBestAverageTheTenNewest)
{
    FakeClock clock;
    RateCalculator meter(clock);
    meter.Reset();
    EXPECT_EQ(meter.GetRateStr(), (std::pair<int, std::string>{0, "0.00 B/s"}));
    // Samples 1 to 10 hold 1000000 bytes, 11 to 20 hold 900 and 21 to 60 hold 100; the window
    // keeps 11 to 60.
    for (int i = 1; i <= 60; ++i)
        sampleWith(meter, clock, i <= 10 ? 1000000 : i <= 20 ? 900 : 100);
    ASSERT_TRUE(clock.waitForTimers(1)); // the 60th sample is in
    // The ten huge first samples fell out of the window of 50.
    EXPECT_EQ(meter.GetRate(), 9000);
    // The ten newest samples hold 100 bytes per 100 ms, which is 1000 a second. The top ten hold
    // 900, hence the 9000 above.
    EXPECT_EQ(meter.GetRateAverage(), 1000);
    // 9000 / 1024 is 8.789, rounded to 8.79.
    EXPECT_EQ(meter.GetRateStr(), (std::pair<int, std::string>{9000, "8.79 KB/s"}));
    // The total is not bound to the window: the samples that fell out still count.
    EXPECT_EQ(meter.GetDownloaded(), 10 * 1000000 + 10 * 900 + 40 * 100);

    meter.Finish();
    EXPECT_EQ(meter.GetRateStr(), (std::pair<int, std::string>{0, "0.00 B/s"}));
    EXPECT_EQ(meter.GetRateAverage(), 0);
    meter.Finish(); // a stopped meter: nothing, no hang
    meter.Reset();
    EXPECT_EQ(meter.GetRate(), 0);
    EXPECT_EQ(meter.GetDownloaded(), 0);
}

// The limit and the library's switch are the process's: the case leaves them as the program
// starts, unlimited and off, for the cases after it.
class GlobalRateLimit : public ::testing::Test
{
protected:
    void TearDown() override
    {
        SetGlobalRateLimit(0);
        helvo::SetGlobalHelvoOpen(false);
        helvoStubReset();
    }
};

TEST_F(GlobalRateLimit, FloorBurstAndTheLibrarysValue)
{
    LogCapture log;
    helvoStubReset();
    helvo::Init("", false, true, 10);
    // Anything below 524288 is raised to it, negative values included, while 0 and the largest
    // 64-bit value mean no limit. The values around 2147483648 would show a cut to 32 bits.
    struct Case
    {
        std::int64_t rateLimit;
        double limit;
        std::int64_t burst;
        bool inf;
    } cases[] = {
        {0, Inf, 0, true},
        {100000, 524288, 524288, false},
        {2000000, 2000000, 2000000, false},
        {-5, 524288, 524288, false},
        {1, 524288, 524288, false},
        {2147483647, 2147483647, 2147483647, false},
        {2147483648, 2147483648, 2147483648, false},
        {3000000000, 3000000000, 3000000000, false},
        {10000000000, 10000000000, 10000000000, false},
        {std::numeric_limits<std::int64_t>::max(), Inf, 0, true},
        {0, Inf, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rateLimit);
        SetGlobalRateLimit(c.rateLimit);
        EXPECT_EQ(GlobalRateLimiter().Limit(), c.limit);
        EXPECT_EQ(GlobalRateLimiter().Burst(), c.burst);
        EXPECT_EQ(IsInfLimit(), c.inf);
        // The library gets the value as requested, not the raised one: 100000 stays 100000.
        EXPECT_EQ(helvoStubNetLimit(), c.rateLimit);
        // A piece of a body always fits the bucket.
        EXPECT_FALSE(waitWithLimiter(GlobalRateLimiter(), Context::background(), 102400).second);
    }
    EXPECT_TRUE(log.contains("set global rate limit to INF"));
    EXPECT_TRUE(log.contains("set global rate limit to 524288"));
    SetGlobalRateLimit(3000000);
    SyncHelvoRateLimit();
    EXPECT_EQ(helvoStubNetLimit(), 3000000);
    EXPECT_EQ(waitWithLimiter(GlobalRateLimiter(), Context::background(), 100).first, 100u);
}

TEST(Limiter, WaitsForTokensAndAnInfiniteLimitReleasesWaitersAtOnce)
{
    FakeClock clock;
    Limiter limiter(clock);
    limiter.SetBurst(1000);
    limiter.SetLimit(1000);
    // Takes the whole full bucket, so the next caller has to wait.
    EXPECT_FALSE(limiter.WaitN(Context::background(), 1000));
    // More than the burst can never be in the bucket at once, so this fails without waiting.
    EXPECT_TRUE(limiter.WaitN(Context::background(), 1001));

    // Starts as an error so that only a successful WaitN can clear it.
    Error first = Error("not yet");
    std::thread refill([&] { first = limiter.WaitN(Context::background(), 500); });
    ASSERT_TRUE(clock.waitForTimers(1));
    // 500 tokens at 1000 a second take 500 ms, and the waiter uses them all up.
    clock.advance(std::chrono::milliseconds(500));
    refill.join();
    EXPECT_FALSE(first);

    Error released = Error("not yet");
    std::thread waiter([&] { released = limiter.WaitN(Context::background(), 1000); });
    // Makes sure the waiter is asleep before the limit changes; otherwise it might not wait at
    // all.
    ASSERT_TRUE(clock.waitForTimers(1));
    limiter.SetLimit(Inf); // no time passes
    waiter.join();
    EXPECT_FALSE(released);

    limiter.SetLimit(1000); // a full bucket again
    // Empties the bucket, so that the next waiter blocks until it is cancelled.
    EXPECT_FALSE(limiter.WaitN(Context::background(), 1000));
    auto [ctx, cancel] = WithCancel(Context::background());
    Error cancelled;
    std::thread cancelledWaiter([&] { cancelled = limiter.WaitN(ctx, 1000); });
    ASSERT_TRUE(clock.waitForTimers(1));
    cancel();
    cancelledWaiter.join();
    EXPECT_TRUE(cancelled.is(kCanceled));
}

} // namespace
} // namespace fetchrelay::downloader
