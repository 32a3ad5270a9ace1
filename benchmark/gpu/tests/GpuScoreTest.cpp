// Scores from injected counter readings on real GL: every read of the performance counter
// advances it by a fixed step, so each timed batch lasts exactly that step.
#include "GpuHooks.h"
#include "GpuScore.h"
#include "InstrIssue.h"
#include "MatmatSingle.h"
#include "Outputbandwidth.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace gpu;

namespace {

} // namespace

// Holds the injected counter and the captured log. The hooks are global while their lambdas point
// into this object, so each test installs them for itself and TearDown must take them out again.
class GpuScore : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLogHook([this](LogLevel level, const std::string& message) { logged.push_back({level, message}); });
    }
    void TearDown() override
    {
        setLogHook({});
        setCounterSource({});
        setDeviceOpener({});
    }
    // Every counter read advances by `seconds`.
    void stepCounter(double seconds)
    {
        // The counter is whole ticks, so any fraction of a tick in the step is cut off.
        const auto step = static_cast<std::int64_t>(seconds * kCounterFrequency);
        // Two successive reads differ by one step, whatever the counter held before. That is why
        // it never needs resetting between cases.
        setCounterSource([this, step] { return counter += step; });
    }
    static void configure(InstrIssue& test)
    {
        InstrIssueParameters& p = test.config();
        // Equal bounds leave a single size to measure.
        p.minSize = p.maxSize = 128;
        p.trianglesPerBatch = 500;
        p.instructions = 64;
        p.width = p.height = 128;
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> logged;
    std::int64_t counter = 0;
};

namespace {

// InstrIssue with one kind's program replaced by text the assembler refuses.
class InstrIssueBreakingAt : public InstrIssue {
public:
    // Keeps only a view of the kind, so the argument must outlive the object; the tests pass
    // literals. An empty kind matches none and breaks nothing.
    explicit InstrIssueBreakingAt(std::string_view kind) : broken_(kind) {}

protected:
    std::string programText(std::string_view kind, int n, int components) const override
    {
        return kind == broken_ ? "ps_3_0\nmov r0, c0\nfrc r1, r0\n" : InstrIssue::programText(kind, n, components);
    }

private:
    std::string_view broken_;
};

// Outputbandwidth without its programs: every draw is refused.
class OutputbandwidthWithoutPrograms : public Outputbandwidth {
public:
    // Reports success without preparing anything, so the run goes on to the timed draws and meets
    // the refusals there.
    bool setup() override { return true; }
};

// Matmat_single without render targets: every draw is refused.
class MatmatWithoutTargets : public Matmat_single {
public:
    bool initDevice() override
    {
        rotationCount_ = 2;
        // Calls the CommonDX step directly and so bypasses Matmat_single's own; rotationCount_ is
        // therefore set by hand above.
        return CommonDX::initDevice();
    }
};

} // namespace

TEST_F(GpuScore, InstrIssueSumsTheKindsAndDividesByEight)
{
    struct Case {
        const char* name;
        double batchSeconds;
        const char* brokenKind;
        float score;
        int instructions;  // fewer where the score does not depend on them
    };
    // One kind gives size * size * instructions * triangles / 1e9 / seconds: 128 * 128 * 64 * 500
    // / 1e9 / 0.01 = 52.4288. Eight equal kinds summed and divided by eight give the same figure.
    // A batch of exactly 0.0001 s adds nothing, so that limit is exclusive. With exp broken only
    // two kinds count, yet the divisor stays eight: 13.1072.
    const Case cases[] = {
        {"ten-ms-batches", 0.01, "", 52.4288f, 64},  // 2I = 104.8576
        {"a-tenth-of-a-ms-adds-nothing", 0.0001, "", 0.0f, 4},
        {"just-over-a-tenth-of-a-ms-adds", 0.000101, "", 128.0f * 128 * 4 * 500 / 1e9f / 0.000101f, 4},
        {"failing-kind-stops-the-list", 0.01, "exp", 52.4288f * 2 / 8, 64},  // mul and mad measured
        {"failing-first-kind", 0.01, "mul", 0.0f, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so lines logged by the previous case must go first.
        logged.clear();
        stepCounter(c.batchSeconds);
        InstrIssueBreakingAt test(c.brokenKind);
        std::ostringstream diagnostics;
        test.setDiagnostics(diagnostics);
        configure(test);
        test.config().instructions = c.instructions;
        startGpuTest("InstrIssue", test, 128, 128);
        EXPECT_FLOAT_EQ(test.score(), c.score);
        if (*c.brokenKind) {
            // The message appears once although later kinds were still due, which shows that the
            // list ends at the first failure.
            EXPECT_EQ(diagnostics.str(), "Couldn't bind program.\n");
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].level, LogLevel::Error);
            EXPECT_EQ(logged[0].text, "line 3: unknown instruction 'frc'");
        } else {
            EXPECT_TRUE(logged.empty());
        }
    }
}

TEST_F(GpuScore, MatmatOfTwoSeconds)
{
    stepCounter(2.0);
    Matmat_single test;
    test.setMatrixSizes(512, 512, 512, 512, 512, 512);
    startGpuTest("Matmat_single", test, 1024, 1024);
    // The score falls in proportion to time: 43.359375 for one second, half of it for two.
    EXPECT_FLOAT_EQ(test.score(), 43.359375f / 2);
}

TEST_F(GpuScore, OutputbandwidthOfHalfASecond)
{
    stepCounter(0.5);
    Outputbandwidth test;
    startGpuTest("outputbandwidth", test, 512, 512);
    // 0.390625 / 0.5 s; the total counts this test four times, which the next line works out as
    // 3.125.
    EXPECT_FLOAT_EQ(test.score(), 0.78125f);
    EXPECT_FLOAT_EQ(4 * test.score(), 3.125f);
}

// A refused batch takes zero seconds, so the score has to come out as 0 and not as a division by
// that time.
TEST_F(GpuScore, BatchesThatCannotBeDrawnScoreZero)
{
    stepCounter(0.5);
    OutputbandwidthWithoutPrograms output;
    startGpuTest("outputbandwidth", output, 512, 512);
    EXPECT_EQ(output.score(), 0.0f);

    MatmatWithoutTargets matmat;
    matmat.setMatrixSizes(512, 512, 512, 512, 512, 512);
    startGpuTest("Matmat_single", matmat, 1024, 1024);
    EXPECT_EQ(matmat.score(), 0.0f);
}

TEST_F(GpuScore, TestWhoseDeviceFailsContributesZeroAndTheMarkIsLogged)
{
    stepCounter(0.01);
    int opened = 0;
    setDeviceOpener([&opened](std::string* error) -> std::unique_ptr<GlDevice> {
        // Devices are opened in the order InstrIssue, Matmat_single, Outputbandwidth. The count of
        // three checked below proves that the failure does not keep the last test from running.
        if (++opened == 2) {  // Matmat_single's device
            *error = "no device";
            return nullptr;
        }
        return GlDevice::open(error);
    });
    const GpuScores scores = runGpuTests();
    EXPECT_EQ(opened, 3);
    EXPECT_FLOAT_EQ(scores.instrIssue, 52.4288f);
    EXPECT_EQ(scores.matmat, 0.0f);
    EXPECT_FLOAT_EQ(scores.outputBandwidth, 39.0625f);  // 0.390625 / 0.01
    EXPECT_FLOAT_EQ(scores.total(), 4 * 39.0625f + 2 * 52.4288f);
    // The failed device leaves no log entry of its own; the only line is the mark, with the
    // weighted scores in running order: 2 * 52.4288, 0 and 4 * 39.0625.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, LogLevel::Information);
    EXPECT_EQ(logged[0].text, "Test mark : 104.857597 0.000000 156.250000\n");
}

TEST(GpuScoreTotal, WeighsTheThreeTests)
{
    const GpuScores scores{52.4288f, 43.359375f / 2, 0.78125f};
    // The weights are 2, 1/3 and 4: 104.8576 + 21.6796875 / 3 + 4 * 0.78125, about 115.209.
    EXPECT_FLOAT_EQ(scores.total(), 3.125f + (104.8576f + 43.359375f / 6));
}
