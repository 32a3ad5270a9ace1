// The engine's process-wide values: the build tuning of the current run (worker groups, write
// buffers, fetch time-outs, chunk connections), the run's switches (direct build, SSD, repair,
// disk verification), the last disk need and the version of the saved head groups. The program
// holds exactly one (the download command's); every unit test makes its own. A run installs a
// new tuning snapshot before its tasks start; tasks keep the snapshot they were given, so a task
// of an earlier run never sees a list being replaced.
#pragma once

#include "base/task/Clock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::download {

// One build worker group: files up to `maxSize` stage bytes (the last group takes every larger
// one), built `workerNum` at a time with `downloaderWorkerNum` connections each.
struct WorkerGroupConfig
{
    std::int64_t maxSize = 0;
    int workerNum = 0;
    int downloaderWorkerNum = 0;

    bool operator==(const WorkerGroupConfig &o) const
    {
        return maxSize == o.maxSize && workerNum == o.workerNum
               && downloaderWorkerNum == o.downloaderWorkerNum;
    }
};

// Stall limit of one fetch (start, growth after each stall, cap) and the whole-exchange
// time-out, in seconds.
struct FetchTimeouts
{
    int stallMin = 30;
    int stallInc = 15;
    int stallMax = 120;
    int exchange = 540;

    bool operator==(const FetchTimeouts &o) const
    {
        return stallMin == o.stallMin && stallInc == o.stallInc && stallMax == o.stallMax
               && exchange == o.exchange;
    }
};

constexpr std::int64_t KiB = 1024;
constexpr std::int64_t MiB = 1024 * KiB;
constexpr std::int64_t GiB = 1024 * MiB;

// The tuning of one run, fixed by the job kind and the disk kind, then by the adjustments after
// the head step. Immutable once installed.
struct BuildTuning
{
    std::vector<WorkerGroupConfig> groups{{6291456, 1, 16}};
    // Ascending write-buffer sizes of the file builder.
    std::vector<std::int64_t> flushBufferSizes{2 * MiB, 8 * MiB};
    int chunkDownloadWorkerNum = 45;
    FetchTimeouts timeouts;

    // The first group whose maxSize is at least `stageSize`, else the last one.
    std::size_t groupIndexFor(std::int64_t stageSize) const;
};

using BuildTuningPtr = std::shared_ptr<const BuildTuning>;

// Divisor of the disk check's safety margin, and the spare room beyond the second-largest file
// that allows a second build worker in an update.
constexpr std::int64_t PatchStateSizeRate = 150;
constexpr std::int64_t canMultiBuildExtraSize = 20 * GiB;

// Prefix of the saved head groups' version.
inline const std::string GlobalHeadSaveVersionPrefix = "1";

class EngineSettings
{
public:
    EngineSettings();

    // The tuning of the current run; a task keeps the pointer it took.
    BuildTuningPtr tuning() const;
    void setTuning(BuildTuning tuning);

    std::atomic<bool> isSSD{true};
    std::atomic<bool> DirectBuildMode{false};
    std::atomic<bool> GlobalDiskVerifyOpen{false};
    // Needed bytes of the last disk check, reported by every disk-full failure.
    std::atomic<std::int64_t> currentNeedDiskSize{0};

    bool GlobalRepairMode() const;
    std::vector<std::string> GlobalRepairFiles() const;
    // Logs both values, then sets them.
    void SetRepairMode(bool repair, std::vector<std::string> repairFiles);

    // The version of the saved head-group records and its digest; empty until a run fixed them.
    std::string GlobalHeadSaveVersion() const;
    std::string GlobalHeadSaveVersionTag() const;
    void setHeadSaveVersion(std::string version, std::string tag);

    // True, and `now` remembered, when no folder-read failure of the final clean-up was reported
    // in the last 10 s.
    bool shouldReportFolderReadFailure(TimePoint now);

private:
    mutable std::mutex m_mutex;
    BuildTuningPtr m_tuning;
    bool m_repairMode = false;
    std::vector<std::string> m_repairFiles;
    std::string m_headSaveVersion;
    std::string m_headSaveVersionTag;
    std::optional<TimePoint> m_lastReportTime;
};

} // namespace fetchrelay::download
