// The download manager: carries one prepared job from the manifest comparison to the finished
// game folder. It opens the patch state, checks the disk, fetches the checksum indexes, then
// fetches chunks and builds files (or builds while fetching in the direct build mode), verifies
// alongside when asked, and at the end moves the built files into place, records the target as
// installed and has the process end ten seconds later. Every task it starts has ended before
// startDownload returns, so a paused job leaves nothing running.
#pragma once

#include "AppState.h"
#include "ChunkDownload.h"
#include "ChunkPrefetch.h"
#include "DiskVerifier.h"
#include "DownloadableInfo.h"
#include "EngineFiles.h"
#include "EngineSettings.h"
#include "HeadGrouper.h"

#include "FileManager.h"
#include "Manifest.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fetchrelay::download {

class DownloadState;
class FinishExit;
class Manager;
class PatchStateManager;

// newManager's arguments.
struct ManagerJob
{
    std::int64_t appId = 0;
    std::int64_t appContentId = 0;
    std::string downloadableId;
    std::string version;
    std::string originDownloadableId;
    std::map<std::string, std::string> pathToAesKey;
    std::vector<DLCInfo> targetDLCs;
    std::string aesKey;
    std::map<std::string, std::string> originPathToAesKey;
    std::map<std::string, int> pathToCompressMethod;
    std::vector<common::Manifest> originFiles;
    common::CompareManifest cm;
    bool isUpdate = false;
};

// What the head step reports: whether every head was fetched and grouped, and the bytes the
// later phases download and copy.
struct HeadStepResult
{
    bool complete = false;
    std::int64_t downloadSize = 0;
    std::int64_t copySize = 0;
};

// The phases other parts of the engine carry out for the manager.
struct ManagerPhases
{
    // Fetches the heads of the files still to group and groups them.
    std::function<HeadStepResult(const ContextPtr &ctx, Manager &manager)> downloadHead;
    // Runs the build workers on the head groups; returns when every worker has ended.
    std::function<void(const ContextPtr &ctx, Manager &manager,
                       const std::shared_ptr<HeadGroupQueue> &headGroupChan)>
        buildFiles;
    // Rebuilds the files the verifier sends; ends when the verifier closes the queue.
    std::function<void(const ContextPtr &ctx, Manager &manager,
                       const std::shared_ptr<HeadGroupQueue> &retryGroupChan)>
        verifyRetry;
};

// What the manager uses of the process.
struct ManagerServices
{
    EngineSettings &settings;
    DownloadState &downloadState;
    common::FileManager &fm;
    FinishExit &finishExit;
    ManagerPhases phases;
    Clock &clock = Clock::real();
    // Sends an analytics event (the analytics client's when empty).
    DownloadableInfo::LogEventFunction logEvent;
};

class Manager
{
public:
    // newManager: builds the maps of the files to build and of the old files.
    Manager(ManagerJob job, ManagerServices services);
    ~Manager();
    Manager(const Manager &) = delete;
    Manager &operator=(const Manager &) = delete;

    // The whole job on the run context; returns when it finished, was paused, or a failure
    // unwound it (every task it started has ended by then).
    void startDownload(const ContextPtr &ctx);

    const ManagerJob &job() const { return m_job; }
    const ManagerServices &services() const { return m_services; }
    // Into the job's lists.
    const ManifestIndex &pathToDLManifest() const { return m_pathToDLManifest; }
    const ManifestIndex &pathToOldManifest() const { return m_pathToOldManifest; }
    const std::map<std::string, std::int32_t> &pathToOldFileIndex() const
    {
        return m_pathToOldFileIndex;
    }
    // Of the running job (null outside startDownload).
    const std::shared_ptr<PatchStateManager> &psm() const { return m_psm; }
    const std::shared_ptr<HeadGrouper> &headGrouper() const { return m_grouper; }
    ChunkDownloadCond &chunkDownloadCond() { return m_chunkDownloadCond; }
    ChunkPrefetch *chunkPrefetch() const { return m_prefetch.get(); }

    void updateStagedSize();
    void updateDownloadedSize(std::int64_t byteToDownload, std::int64_t byteToCopy);

private:
    class RunTasks;

    bool downloadHeads(const ContextPtr &ctx);
    void startFirstPhase(const ContextPtr &ctx, RunTasks &tasks);
    void startVerify(const ContextPtr &ctx, RunTasks &tasks,
                     const std::shared_ptr<HeadGroupQueue> &retryGroupChan);
    void Finish(const ContextPtr &ctx);

    const ManagerJob m_job;
    ManagerServices m_services;
    ManifestIndex m_pathToDLManifest;
    ManifestIndex m_pathToOldManifest;
    std::map<std::string, std::int32_t> m_pathToOldFileIndex;
    std::shared_ptr<PatchStateManager> m_psm;
    std::shared_ptr<HeadGrouper> m_grouper;
    std::shared_ptr<ChunkPrefetch> m_prefetch;
    std::unique_ptr<DiskVerifier> m_verifier;
    ChunkDownloadCond m_chunkDownloadCond;
};

} // namespace fetchrelay::download
