/*
 * Checks how the memory score follows from the best time of four kernels, and how those times are
 * taken. Fixed times go straight into memoryScore first. Then a scripted counter drives the whole
 * measurement, so the best times are known beforehand, and last the real clock is used, where just
 * loose bounds can hold. The scripted counter finds the current kernel and repetition from the
 * number of readings so far, so the measurement must read it exactly twice per kernel run, in
 * kernel order.
 */
#include "MemoryBandwidth.h"

#include <gtest/gtest.h>

#include <vector>

using namespace benchmark;

namespace {

TEST(MemoryScore, MeanBandwidthOverFifty)
{
    struct Case
    {
        const char *name;
        std::array<double, kMemoryKernels> minima;
        float score;
    };
    // In the first row 32 MB in 0.0032 s and 48 MB in 0.0048 s both give 10,000 MB/s, and 10,000 /
    // 50 = 200. A copy at 20,000 lifts the mean to 12,500, hence 250.
    const Case cases[] = {
        {"10,000 MB/s in every kernel", {0.0032, 0.0032, 0.0048, 0.0048}, 200.0f},
        {"copy twice as fast", {0.0016, 0.0032, 0.0048, 0.0048}, 250.0f},
        {"add and triad count 48 MB", {0.0032, 0.0032, 0.0032, 0.0032}, 250.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(memoryScore(c.minima), c.score);
    }
    EXPECT_EQ(memoryKernelBytes(Copy), 32e6);
    EXPECT_EQ(memoryKernelBytes(Scale), 32e6);
    EXPECT_EQ(memoryKernelBytes(Add), 48e6);
    EXPECT_EQ(memoryKernelBytes(Triad), 48e6);
}

// Readings in pairs around each kernel: start, then start + the ticks the test chose for it.
class ScriptedCounter : public PerformanceCounter
{
public:
    std::int64_t now() const override
    {
        // Two readings make one run: readings 162 and 163 belong to run 81, which is kernel 1 in
        // repetition 20.
        const std::size_t run = m_readings / 2;
        // Runs start a million ticks apart, more than the longest run of 100,000, so the time
        // never goes backwards.
        const std::int64_t base = std::int64_t(run) * 1000000;
        const bool end = m_readings++ % 2 == 1;
        if (!end)
            return base;
        const int kernel = int(run % kMemoryKernels);
        const int repetition = int(run / kMemoryKernels);
        return base + ticks(kernel, repetition);
    }
    // Integer ticks a millisecond: 10,000, the 999 dropped.
    std::int64_t frequency() const override { return 10000999; }
    int readings() const { return int(m_readings); }

private:
    static std::int64_t ticks(int kernel, int repetition)
    {
        // copy is fastest in the first repetition, triad in the last, the others in between.
        if (kernel == Copy)
            return repetition == 0 ? 32000 : 40000;
        if (kernel == Triad)
            return repetition == 49 ? 48000 : 60000;
        // Scale is kernel 1 and Add is kernel 2, so their best runs take 32,000 and 48,000 ticks.
        return repetition == 20 ? 32000 + 16000 * (kernel - 1) : 100000;
    }
    mutable std::size_t m_readings = 0;
};

TEST(MemoryBandwidth, BestOfFiftyRepetitionsInCounterTicks)
{
    const ScriptedCounter counter;
    const MemoryBandwidth result = measureMemoryBandwidth(counter);
    EXPECT_EQ(counter.readings(), 50 * 4 * 2);
    // 32,000 ticks at 10,000 a millisecond: 3.2 ms.
    EXPECT_NEAR(result.minimumSeconds[Copy], 0.0032, 1e-9);
    EXPECT_NEAR(result.minimumSeconds[Scale], 0.0032, 1e-9);
    EXPECT_NEAR(result.minimumSeconds[Add], 0.0048, 1e-9);
    EXPECT_NEAR(result.minimumSeconds[Triad], 0.0048, 1e-9);
    EXPECT_FLOAT_EQ(memoryScore(result.minimumSeconds), 200.0f);
}

// Also run with OMP_NUM_THREADS=1 in the environment (see CMakeLists.txt).
TEST(MemoryBandwidth, RealRunOnTwoThreads)
{
    const MemoryBandwidth result = measureMemoryBandwidth(MonotonicCounter());
    // The count is 2 even when the environment asks for one thread, so the measurement sets it
    // itself.
    EXPECT_EQ(result.threads, 2);
    for (int kernel = 0; kernel < kMemoryKernels; ++kernel) {
        SCOPED_TRACE(memoryKernelName(kernel));
        EXPECT_GT(result.minimumSeconds[kernel], 0.0);
        EXPECT_LT(result.minimumSeconds[kernel], 3.4e38);
    }
    EXPECT_GT(memoryScore(result.minimumSeconds), 0.0f);
}

} // namespace
