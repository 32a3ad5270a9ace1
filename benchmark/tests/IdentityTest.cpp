// The benchmark form over fixed facts: the identity, the two writes, the scores line and the level.
#include "BenchmarkApp.h"
#include "HardwareIdentity.h"
#include "Measurements.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace benchmark;

// The overrides hand back public fields, so a test changes one fact by assigning to it before the
// run and leaves the rest as they are.
class FakeMeasurements : public Measurements
{
public:
    // The blanks and the line end around the serial must be trimmed before hashing: kFullId is the
    // digest of a text that holds just WD-123.
    std::string serial = "  WD-123 \r\n";
    // The fraction tells cutting from rounding: 1620.7 must show up as 1620 in the scores line,
    // where rounding would give 1621.
    CpuFacts cpuFacts{"Test CPU @ 3.60GHz", 8, 1620.7f};
    int memoryMb = 16384;
    float memory = 1300.2f;
    // The first three values make the gpu part of the identity, 4318|7298|Acme GX 100. The video
    // memory, 8192, goes into the scores line but not into the identity.
    std::optional<MainAdapter> adapter = MainAdapter{4318, 7298, "Acme GX 100", 8192};
    float gpu = 2500.9f;
    int gpuRuns = 0;
    std::function<void()> duringGpu;

    std::string diskSerial() override { return serial; }
    CpuFacts cpu() override { return cpuFacts; }
    int physicalMemoryMb() override { return memoryMb; }
    float memoryScore() override { return memory; }
    std::optional<MainAdapter> mainAdapter() override { return adapter; }
    float gpuScore() override
    {
        // The hook runs before the score is returned, so it sees the disk as it stands while the
        // GPU is still being measured.
        ++gpuRuns;
        if (duringGpu)
            duringGpu();
        return gpu;
    }
};

namespace {

// MD5 of the full identity text checked in the first test. A change to the format of that text
// changes this value and so the expected file contents below.
const std::string kFullId = "c86acdc91594fee449ef7bcc67a1ddb1";

} // namespace

class BenchmarkFormTest : public ::testing::Test
{
protected:
    std::string directory() const { return dir.path().toStdString() + '/'; }
    QString iniPath() const { return dir.filePath(QStringLiteral("benchmark.ini")); }

    QByteArray iniBytes() const
    {
        QFile file(iniPath());
        // A missing file and an empty one both read as empty bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void writeIni(const QByteArray &bytes) const
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    void runOnce()
    {
        // A new context for each run: what carries over from one call to the next is the ini file
        // and the shared facts, where gpuRuns keeps counting.
        BenchmarkContext context(directory(), facts);
        context.run(context.checkIdentity());
    }

    QTemporaryDir dir;
    FakeMeasurements facts;
};

TEST(HardwareIdentity, TextAndDigestLeaveEmptyPartsOut)
{
    HardwareIdentity full;
    full.diskId = trimmedSerial(" \tWD-123 \r\n");
    full.cpu = "Test CPU @ 3.60GHz";
    full.gpu = "4318|7298|Acme GX 100";
    full.memory = "16384";
    EXPECT_EQ(identityText(full),
              "v3_&DiskId=WD-123&cpu=Test CPU @ 3.60GHz&gpu=4318|7298|Acme GX 100&mem=16384");
    EXPECT_EQ(md5Hex(identityText(full)), kFullId);

    // With neither disk nor GPU their names go too, so no bare "DiskId=" stays behind. The form
    // writes this same digest when it finds no serial and no adapter.
    HardwareIdentity sparse;
    sparse.cpu = full.cpu;
    sparse.memory = full.memory;
    EXPECT_EQ(identityText(sparse), "v3_&cpu=Test CPU @ 3.60GHz&mem=16384");
    EXPECT_EQ(md5Hex(identityText(sparse)), "654edacdb30f31af157308e7038e848b");
}

TEST_F(BenchmarkFormTest, FirstRunWritesTheIdentityBeforeMeasuringThenLevelAndScores)
{
    writeIni("orphan = 1\r\n[Display]\r\nmode = 3\r\n");
    QByteArray duringMeasurement;
    facts.duringGpu = [&] {
        duringMeasurement = iniBytes();
    };
    runOnce();

    // The new ID is on disk before the GPU score is known, while Setting and scores are not. The
    // key before the first header is already gone and the foreign section is kept.
    EXPECT_EQ(duringMeasurement, "[Display]\r\nmode = 3\r\n\r\n[benchmark]\r\nID = "
                                     + QByteArray::fromStdString(kFullId) + "\r\n\r\n");
    // Level 2 comes from the sum 1620.7 + 2500.9 + 1300.2 = 5421.8, which is above 4000 but not
    // above 5500.
    EXPECT_EQ(iniBytes(), "[Display]\r\nmode = 3\r\n\r\n[benchmark]\r\nID = "
                              + QByteArray::fromStdString(kFullId)
                              + "\r\nSetting = 2\r\nscores = "
                                "cpu:1620|8,gpu:2500|8192,mem:1300|16384\r\n\r\n");
}

TEST_F(BenchmarkFormTest, AMatchingIdentityLeavesTheFileByteIdentical)
{
    runOnce();
    const QByteArray first = iniBytes();
    runOnce();
    EXPECT_EQ(iniBytes(), first);
    EXPECT_EQ(facts.gpuRuns, 1);
}

TEST_F(BenchmarkFormTest, AnUpperCaseIdentityCountsAsChangedAndIsRewrittenInLowerCase)
{
    // The stored level differs from the one the facts give, so finding 2 afterwards proves that
    // the level was worked out again.
    writeIni("[benchmark]\r\nID = " + QByteArray::fromStdString(kFullId).toUpper()
             + "\r\nSetting = 3\r\n");
    runOnce();
    EXPECT_EQ(facts.gpuRuns, 1);
    EXPECT_TRUE(iniBytes().contains("ID = " + QByteArray::fromStdString(kFullId) + "\r\n"));
    EXPECT_TRUE(iniBytes().contains("Setting = 2\r\n"));
}

TEST_F(BenchmarkFormTest, WithoutAMainAdapterTheGpuIsLeftOutAndTheLevelIsZero)
{
    facts.serial.clear();
    facts.adapter.reset();
    runOnce();
    // The GPU score is still taken and written, but the video memory becomes 0, which is below its
    // minimum and forces level 0 whatever the total is.
    EXPECT_EQ(iniBytes(), "[benchmark]\r\nID = 654edacdb30f31af157308e7038e848b\r\nSetting = 0\r\n"
                          "scores = cpu:1620|8,gpu:2500|0,mem:1300|16384\r\n\r\n");
}

TEST(RecommendedLevel, MinimumsAndTotalsDecideTheLevel)
{
    // Minimums just met; the memory score sets the total (CPU 1000 + GPU 2500 + memory).
    const auto scores = [](float total) {
        // The memory score is what remains of the total: 5501 gives 2001, and 2500 gives -1000,
        // which is harmless here because no minimum applies to that score.
        return Scores{1000.0f, 6, 2500.0f, 1024, total - 3500.0f, 12289};
    };
    struct Case
    {
        const char *name;
        Scores scores;
        int level;
    };
    // The limits are exclusive: 5501 reaches level 3 and 5500 stays at 2. The last five rows start
    // from a high total and are changed below.
    Case cases[] = {
        {"total 5501", scores(5501), 3},
        {"total 5500", scores(5500), 2},
        {"total 4001", scores(4001), 2},
        {"total 4000", scores(4000), 1},
        {"total 2501", scores(2501), 1},
        {"total 2500", scores(2500), 0},
        {"12288 MB of memory", scores(9000), 0},
        {"5 cores", scores(9000), 0},
        {"1023 MB of video memory", scores(9000), 0},
        {"CPU score 750", scores(9000), 0},
        {"GPU score 2000", scores(9000), 0},
    };
    // Each change breaks one minimum and leaves the total far above 5500 (the lowest is 8500, with
    // GPU score 2000), so the minimum alone explains level 0. The indices follow the table order,
    // so a row put in above them shifts them.
    cases[6].scores.physicalMemoryMb = 12288;
    cases[7].scores.cores = 5;
    cases[8].scores.videoMemoryMb = 1023;
    cases[9].scores.cpu = 750;
    cases[10].scores.gpu = 2000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recommendedLevel(c.scores), c.level);
    }
}

TEST(ScoresLine, ScoresAreTruncated)
{
    EXPECT_EQ(scoresLine({1620.99f, 8, 0.5f, 4096, 999.9f, 32000}),
              "cpu:1620|8,gpu:0|4096,mem:999|32000");
}
