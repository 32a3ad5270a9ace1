// The memory test: four vector kernels (copy, scale, add, triad) over three arrays of two million
// doubles on two OpenMP threads, best of 50 repetitions each, turned into the memory score.
#pragma once

#include "PerformanceCounter.h"

#include <array>

namespace benchmark {

enum MemoryKernel { Copy = 0, Scale = 1, Add = 2, Triad = 3 };
constexpr int kMemoryKernels = 4;

// Bytes each kernel moves per run: 32,000,000 for copy and scale, 48,000,000 for add and triad.
double memoryKernelBytes(int kernel);
const char *memoryKernelName(int kernel); // "copy", "scale", "add", "triad"

struct MemoryBandwidth
{
    std::array<double, kMemoryKernels> minimumSeconds{}; // per kernel, over the 50 repetitions
    int threads = 0;                                     // the threads of the parallel regions
};

// Runs the kernels, timed with `counter`, over 48 MB of arrays allocated for the run.
MemoryBandwidth measureMemoryBandwidth(const PerformanceCounter &counter);

// The mean of the four kernels' MB/s (10^6 bytes a second) divided by 50, in single precision.
float memoryScore(const std::array<double, kMemoryKernels> &minimumSeconds);

// Measures with the monotonic clock and scores. Called once per benchmark run.
float memoryBandwidthScore();

} // namespace benchmark
