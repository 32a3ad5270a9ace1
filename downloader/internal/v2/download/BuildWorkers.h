// The build workers of a run: groups of workers sorted by file size, each worker with its own pool
// of download connections, a dispatcher that hands every saved head group to a worker of the
// group that fits its file, and a monitor that logs the groups' load every 3 seconds. A worker
// holds a thread only while it builds a file: all groups together build a few files per processor
// at once, and each group at least one; and the
// verify-retry worker, which rebuilds the files that failed verification. The file build itself
// is the caller's step, called once per file on the worker's task.
#pragma once

#include "ChunkDownload.h"
#include "DiskVerifier.h"
#include "EngineFiles.h"
#include "EngineSettings.h"
#include "FileBuilder.h"
#include "HeadGroupRecords.h"

#include "Manifest.h"
#include "QueueDownloader.h"
#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::download {

class DownloadState;
class PatchStateManager;

// Connections of the verify-retry worker's pool.
constexpr int VerifyRetryWorkerNum = 16;
// The dispatcher returns freed memory to the system after every this many records.
constexpr int dispatchMemoryReturnEvery = 30;
constexpr std::chrono::seconds buildWorkerMonitorPeriod{3};
// The size a file without a manifest entry is dispatched by.
constexpr std::int64_t unknownFileDispatchSize = 1073741824;

// One worker group while a run builds: the group's tuning, the queue through which its workers'
// pools lend each other connections, and its load. Records reach the group's workers in order
// through a lane of the group's worker count in front of the hand-over, which gives a record only
// to a free worker, so a busy group holds back neither the dispatcher nor the other groups.
struct downloadWorkerGroup
{
    explicit downloadWorkerGroup(const WorkerGroupConfig &config);

    const std::int64_t maxSize;
    const int workerNum;
    const int downloaderWorkerNum;
    const std::shared_ptr<BoundedQueue<bool>> addWorkerChan;
    std::atomic<std::int32_t> aliveWorkerNum{0};
    std::atomic<std::int32_t> currentHandleCount{0};
};

// One file for the build step.
struct BuildFileTask
{
    const HeadGroupBrief &record;
    // The target manifest's entry of the record's head path.
    const common::Manifest &entry;
    // The file's chunk key: the target key map's entry for its name, else the target key.
    const std::string &aesKey;
    // The calling worker's fetch pool.
    const std::shared_ptr<downloader::QueueDownloader> &pool;
};

// Builds one file (a head group); true when it was built, false when the run was cancelled
// meanwhile. A failure that must end the run is raised as a coded failure.
using BuildFileStep = std::function<bool(const ContextPtr &ctx, const BuildFileTask &task)>;

// The build step of a run: a head group per file over `services`, with the installed version's
// file list `originFiles` (which the cross-file matches index) and the chunk download's signal.
BuildFileStep headGroupBuildStep(const FileBuilderServices &services,
                                 std::shared_ptr<const std::vector<common::Manifest>> originFiles,
                                 ChunkDownloadCond &chunkDownloadCond);

// What the build workers of a run use.
struct BuildWorkerServices
{
    // Its tuning, as installed when Download starts, sets the groups of the whole run.
    const EngineSettings &settings;
    // Its download meter counts the bytes of every pool.
    DownloadState &downloadState;
    std::shared_ptr<PatchStateManager> psm;
    // Every file to build, by manifest name ("/" separators).
    const ManifestIndex &pathToDLManifest;
    std::string aesKey;
    const std::map<std::string, std::string> &pathToAesKey;
    BuildFileStep buildFile;
    // The monitor's period.
    Clock &clock = Clock::real();
};

// `Download` of the manager: starts the groups of the current tuning, the monitor and the
// dispatcher, which routes each record of `headGroupQueue` (skipping the files the patch state
// lists as downloaded) to the first group whose maxSize is at least the file's stage size, else to
// the last group. Returns once the queue was closed (by its reader, at its end or on
// cancellation) and every worker, the dispatcher and the monitor have ended. A record whose file
// has no manifest entry ends the run with code 100 in the worker that takes it; on cancellation
// the records still waiting are dropped, and the workers hand the ones they took to the build
// step, which reports them cancelled.
void Download(const ContextPtr &ctx, const BuildWorkerServices &services,
              HeadGroupQueue &headGroupQueue);

// The verify-retry worker: rebuilds every file of `retryQueue` that the patch state does not list
// as downloaded, with a pool of its own, until the verifier closes the queue. A record whose file
// has no manifest entry ends the run with code 100. Returns when it has ended.
void VerifyRetryDownloadWorker(const ContextPtr &ctx, const BuildWorkerServices &services,
                               HeadGroupQueue &retryQueue);

} // namespace fetchrelay::download
