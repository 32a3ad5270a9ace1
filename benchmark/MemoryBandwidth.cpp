#include "MemoryBandwidth.h"

#include <omp.h>

#include <algorithm>
#include <cfloat>
#include <memory>

namespace benchmark {
namespace {

constexpr long kLength = 2000000;
constexpr int kRepetitions = 50;
constexpr int kThreads = 2;

struct Arrays
{
    std::unique_ptr<double[]> a{new double[kLength]};
    std::unique_ptr<double[]> b{new double[kLength]};
    std::unique_ptr<double[]> c{new double[kLength]};
};

// One kernel over every index, split statically among the threads; returns when all are done.
void runKernel(int kernel, Arrays &arrays, double s)
{
    double *const a = arrays.a.get();
    double *const b = arrays.b.get();
    double *const c = arrays.c.get();
    switch (kernel) {
    case Copy:
#pragma omp parallel for schedule(static)
        for (long j = 0; j < kLength; ++j)
            c[j] = a[j];
        break;
    case Scale:
#pragma omp parallel for schedule(static)
        for (long j = 0; j < kLength; ++j)
            b[j] = s * c[j];
        break;
    case Add:
#pragma omp parallel for schedule(static)
        for (long j = 0; j < kLength; ++j)
            c[j] = a[j] + b[j];
        break;
    case Triad:
#pragma omp parallel for schedule(static)
        for (long j = 0; j < kLength; ++j)
            a[j] = b[j] + s * c[j];
        break;
    }
}

} // namespace

double memoryKernelBytes(int kernel)
{
    const int arrays = kernel == Add || kernel == Triad ? 3 : 2;
    return double(arrays) * sizeof(double) * kLength;
}

const char *memoryKernelName(int kernel)
{
    static const char *const kNames[kMemoryKernels] = {"copy", "scale", "add", "triad"};
    return kNames[kernel];
}

MemoryBandwidth measureMemoryBandwidth(const PerformanceCounter &counter)
{
    const double ticksPerMs = double(counter.frequency() / 1000);
    omp_set_num_threads(kThreads);

    MemoryBandwidth result;
    Arrays arrays;
    double *const a = arrays.a.get();
    double *const b = arrays.b.get();
    double *const c = arrays.c.get();
    int threads = 0;
#pragma omp parallel for schedule(static) reduction(max : threads)
    for (long j = 0; j < kLength; ++j) {
        threads = omp_get_num_threads();
        a[j] = 1.0;
        b[j] = 2.0;
        c[j] = 0.0;
    }
    result.threads = threads;
#pragma omp parallel for schedule(static)
    for (long j = 0; j < kLength; ++j)
        a[j] = 2.0 * a[j];

    const double s = 3.0;
    result.minimumSeconds.fill(FLT_MAX);
    for (int repetition = 0; repetition < kRepetitions; ++repetition) {
        for (int kernel = 0; kernel < kMemoryKernels; ++kernel) {
            const double start = double(counter.now());
            runKernel(kernel, arrays, s);
            const double end = double(counter.now());
            const double seconds = end / ticksPerMs / 1000 - start / ticksPerMs / 1000;
            result.minimumSeconds[kernel] = std::min(result.minimumSeconds[kernel], seconds);
        }
    }
    return result;
}

float memoryScore(const std::array<double, kMemoryKernels> &minimumSeconds)
{
    double sum = 0;
    for (int kernel = 0; kernel < kMemoryKernels; ++kernel)
        sum += memoryKernelBytes(kernel) * 1e-6 / minimumSeconds[kernel];
    const auto mean = float(sum * 0.25);
    return float(mean / 50.0);
}

float memoryBandwidthScore()
{
    return memoryScore(measureMemoryBandwidth(MonotonicCounter()).minimumSeconds);
}

} // namespace benchmark
