/*
 * Configures and runs the three tests one after another and folds their results into one weighted
 * number. Each test lives in its own block, so it is destroyed before the next is constructed. A
 * score is read whatever the run did; it starts at 0 and stays there when no measurement is
 * reached.
 */
#include "GpuScore.h"

#include "GpuHooks.h"
#include "InstrIssue.h"
#include "MatmatSingle.h"
#include "Outputbandwidth.h"

#include <cstdio>

namespace gpu {

float GpuScores::total() const
{
    // The grouping matters in single precision, since regrouping the sum can change its last bits.
    // Scores of 2, 3 and 1 give 4 + (4 + 1) = 9.
    const float twiceI = 2.0f * instrIssue;
    const float thirdM = matmat / 3.0f;
    const float fourO = 4.0f * outputBandwidth;
    return fourO + (twiceI + thirdM);
}

GpuScores runGpuTests()
{
    GpuScores scores;
    {
        InstrIssue test;
        InstrIssueParameters& p = test.config();
        p.minSize = p.maxSize = 128;
        p.sizeStep = 1;
        p.multiplyStep = false;
        p.trianglesPerBatch = 500;
        p.instructions = 64;
        p.components = 4;
        p.triangles = true;
        p.width = p.height = p.maxSize;
        startGpuTest("InstrIssue", test, p.width, p.height);
        scores.instrIssue = test.score();
    }
    {
        Matmat_single test;
        // N is 512 and a pass takes 6 steps, so 512 % 6 = 2 steps are left over and setup() also
        // assembles a remainder program.
        test.setMatrixSizes(512, 512, 512, 512, 512, 512);
        MatmatParameters& p = test.config();
        p.repetitions = 10;
        p.stepsPerPass = 6;
        p.matrixTileSize = 512;
        p.oneMultiplyAdd = false;
        p.width = p.height = 1024;
        startGpuTest("Matmat_single", test, p.width, p.height);
        scores.matmat = test.score();
    }
    {
        Outputbandwidth test;
        OutputbandwidthParameters& p = test.config();
        p.width = p.height = p.maxSize;
        startGpuTest("outputbandwidth", test, p.width, p.height);
        scores.outputBandwidth = test.score();
    }
    char line[128];
    std::snprintf(line, sizeof line, "Test mark : %f %f %f\n", static_cast<double>(2.0f * scores.instrIssue),
                  static_cast<double>(scores.matmat / 3.0f), static_cast<double>(4.0f * scores.outputBandwidth));
    logLine(LogLevel::Information, line);
    return scores;
}

float gpuScore()
{
    return runGpuTests().total();
}

} // namespace gpu
