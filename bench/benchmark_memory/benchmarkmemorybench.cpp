// The memory test's four kernels (best MB/s of 50 repetitions on two threads) and its score,
// then mbw's copy methods on 16 MiB arrays in the same run, all in MB/s (10^6 bytes a second).
// mbw counts the bytes copied; the copy kernel counts those read and written ("moved").
//
//   benchmark_memory [mbw runs, default 50]
#include "MemoryBandwidth.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr double kMbPerMib = 1.048576;

// mbw's per-run lines: "0\tMethod: MEMCPY\tElapsed: 0.00223\tMiB: 16.00000\tCopy: 7168.459 MiB/s".
// Returns false when mbw cannot be run.
bool runMbw(int runs)
{
    const std::string command = "mbw -q -n " + std::to_string(runs) + " 16 2>&1";
    FILE *output = ::popen(command.c_str(), "r");
    if (!output)
        return false;
    std::map<std::string, double> best;
    std::map<std::string, double> averages;
    char line[512];
    while (std::fgets(line, sizeof line, output)) {
        char method[64] = {};
        double elapsed = 0, mib = 0, rate = 0;
        const bool average = std::strncmp(line, "AVG", 3) == 0;
        const char *fields = std::strchr(line, '\t');
        if (!fields
            || std::sscanf(fields, "\tMethod: %63s\tElapsed: %lf\tMiB: %lf\tCopy: %lf", method,
                           &elapsed, &mib, &rate)
                   != 4)
            continue;
        if (average)
            averages[method] = rate * kMbPerMib;
        else if (rate * kMbPerMib > best[method])
            best[method] = rate * kMbPerMib;
    }
    if (::pclose(output) != 0 || best.empty())
        return false;
    for (const auto &[method, rate] : best)
        std::printf("mbw %-8s best %10.1f MB/s copied, %10.1f MB/s moved   mean %10.1f MB/s "
                    "copied\n",
                    method.c_str(), rate, 2 * rate, averages[method]);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const int mbwRuns = argc > 1 ? std::atoi(argv[1]) : 50;
    const benchmark::MemoryBandwidth bandwidth
        = benchmark::measureMemoryBandwidth(benchmark::MonotonicCounter());
    std::printf("memory test, %d threads, 3 arrays of 16,000,000 bytes\n", bandwidth.threads);
    for (int kernel = 0; kernel < benchmark::kMemoryKernels; ++kernel)
        std::printf("%-8s best %10.1f MB/s\n", benchmark::memoryKernelName(kernel),
                    benchmark::memoryKernelBytes(kernel) * 1e-6 / bandwidth.minimumSeconds[kernel]);
    std::printf("memory score %.2f\n", benchmark::memoryScore(bandwidth.minimumSeconds));
    std::printf("\nmbw, %d runs, 2 arrays of 16 MiB (16,777,216 bytes), one thread\n", mbwRuns);
    if (!runMbw(mbwRuns)) {
        std::fprintf(stderr, "mbw did not run (Debian package mbw)\n");
        return 1;
    }
    return 0;
}
