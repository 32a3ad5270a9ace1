#include "PipelineTiming.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {

std::atomic<double> periodScale{1.0};

int designedMs(PipelinePeriod period)
{
    switch (period) {
    case PipelinePeriod::Tick:
        return 100;
    case PipelinePeriod::Dots:
        return 700;
    case PipelinePeriod::SyncWait:
        return 1000;
    case PipelinePeriod::WriterIdle:
        return 10;
    case PipelinePeriod::Recheck:
        return 2000;
    case PipelinePeriod::Save:
        return 5000;
    case PipelinePeriod::Fetch:
        return 5000;
    case PipelinePeriod::Retry:
        return 10000;
    case PipelinePeriod::CrashCheck:
        return 10000;
    case PipelinePeriod::CopyRetryPause:
        return 50;
    }
    return 100;
}

} // namespace

int pipelinePeriodMs(PipelinePeriod period)
{
    const double scaled = designedMs(period) * periodScale.load(std::memory_order_relaxed);
    return std::max(1, static_cast<int>(std::lround(scaled)));
}

void setPipelinePeriodScale(double scale)
{
    periodScale.store(scale > 0 ? scale : 1.0, std::memory_order_relaxed);
}
