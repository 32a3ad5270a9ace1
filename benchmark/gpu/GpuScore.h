// The benchmark's graphics score: three timed GPU tests on an offscreen OpenGL device.
#pragma once

#include <functional>
#include <string>

namespace gpu {

enum class LogLevel { Error, Information, Debug };

// Where the GPU tests' log lines go: the program installs its logger at start. Without a hook the
// lines are dropped, as the benchmark's logger does when it has no file.
using LogHook = std::function<void(LogLevel level, const std::string& message)>;
void setLogHook(LogHook hook);

// What each test scored; a test whose device or setup failed keeps 0.
struct GpuScores {
    float instrIssue = 0;       // giga-instructions per second, mean over eight kinds
    float matmat = 0;           // matrix multiplication, 2^30 bytes per second
    float outputBandwidth = 0;  // render-target writes, 2^30 bytes per second
    // (4 × outputBandwidth) + ((2 × instrIssue) + (matmat ÷ 3)), in single precision
    float total() const;
};

// Runs InstrIssue, Matmat_single and Outputbandwidth in that order, each on its own device, logs
// "Test mark : ..." (information) and returns the scores. Takes a few seconds on a software
// renderer. Never fails: a test without a device scores 0.
GpuScores runGpuTests();

// runGpuTests().total(): the GPU score of the benchmark's scores line.
float gpuScore();

} // namespace gpu
