// Every period of the K204 pipeline in one table. Tests scale the table down so that waits end
// quickly; the code never names a period's milliseconds itself.
#pragma once

enum class PipelinePeriod {
    Tick,          // 100 ms: a manager's state tick, a download worker's poll
    Dots,          // 700 ms: the "…" animation of the progress texts
    SyncWait,      // 1000 ms: waits of the install-while-downloading worker
    WriterIdle,    // 10 ms: the package writer's idle wait
    Recheck,       // 2 s: re-checks of a condition that is not met yet
    Save,          // 5 s: periodic saves of the download state
    Fetch,         // 5 s: time limit of a blocking list fetch
    Retry,         // 10 s: the download retry
    CrashCheck,    // 10 s: the patch worker's crash check
    CopyRetryPause // 50 ms: pause between attempts of the engine-file copy
};

// The period in milliseconds, scaled; at least 1. Any thread.
int pipelinePeriodMs(PipelinePeriod period);

// Multiplies every period by `scale` (> 0); 1 gives the designed values. Any thread.
void setPipelinePeriodScale(double scale);

// Scales the table for one scope (a test) and restores the designed values when it ends.
class ScopedPipelinePeriodScale
{
public:
    explicit ScopedPipelinePeriodScale(double scale) { setPipelinePeriodScale(scale); }
    ~ScopedPipelinePeriodScale() { setPipelinePeriodScale(1.0); }
    ScopedPipelinePeriodScale(const ScopedPipelinePeriodScale &) = delete;
    ScopedPipelinePeriodScale &operator=(const ScopedPipelinePeriodScale &) = delete;
};
