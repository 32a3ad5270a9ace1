#include "Manager.h"

#include "DiskSpace.h"
#include "DownloadState.h"
#include "FinalMove.h"
#include "FinishExit.h"
#include "PatchState.h"
#include "WorkerGroups.h"

#include "base/log/Log.h"
#include "base/task/Go.h"
#include "helvo/Helvo.h"
#include "tallyo/Tallyo.h"

#include <fmt/format.h>

namespace fetchrelay::download {

constexpr std::size_t groupQueueCapacity = 5;

// The tasks one job starts, on a child of the run context. However the job is left, every task
// has ended before the job's patch state and grouper close: leaving by a failure cancels them
// first (a normal end has joined them already).
class Manager::RunTasks
{
public:
    RunTasks(const ContextPtr &runCtx, std::function<void()> onExit)
        : m_onExit(std::move(onExit))
    {
        std::tie(ctx, m_cancel) = WithCancel(runCtx);
    }
    ~RunTasks()
    {
        m_cancel();
        m_tasks.wait();
        m_onExit();
    }
    RunTasks(const RunTasks &) = delete;
    RunTasks &operator=(const RunTasks &) = delete;

    void start(const std::string &name, std::function<void()> body)
    {
        go(name, std::move(body), &m_tasks);
    }
    // Waits until every task started so far has ended.
    void join() { m_tasks.wait(); }

    ContextPtr ctx;

private:
    const std::function<void()> m_onExit;
    CancelFunc m_cancel;
    WaitGroup m_tasks;
};

Manager::Manager(ManagerJob job, ManagerServices services)
    : m_job(std::move(job))
    , m_services(std::move(services))
{
    for (const common::Manifest &entry : m_job.cm.New)
        m_pathToDLManifest[entry.Name] = &entry;
    for (const common::Manifest &entry : m_job.cm.DiffNew)
        m_pathToDLManifest[entry.Name] = &entry;
    for (std::size_t i = 0; i < m_job.originFiles.size(); ++i) {
        m_pathToOldManifest[m_job.originFiles[i].Name] = &m_job.originFiles[i];
        m_pathToOldFileIndex[m_job.originFiles[i].Name] = static_cast<std::int32_t>(i);
    }
    FR_LOG.info(fmt::format("new and diff manifest count: {} + {} = {}", m_job.cm.New.size(),
                            m_job.cm.DiffNew.size(),
                            m_job.cm.New.size() + m_job.cm.DiffNew.size()));
    FR_LOG.info("total manifest count:", m_pathToDLManifest.size());
}

Manager::~Manager() = default;

void Manager::startDownload(const ContextPtr &runCtx)
{
    FR_LOG.info("start download...");
    EngineSettings &settings = m_services.settings;
    DownloadState &downloadState = m_services.downloadState;
    common::FileManager &fm = m_services.fm;

    RunTasks tasks(runCtx, [this, &downloadState] {
        downloadState.StopCronCallback();
        m_verifier.reset();
        if (m_grouper)
            m_grouper->close();
        m_prefetch.reset();
        if (m_psm)
            m_psm->close();
    });
    const ContextPtr &ctx = tasks.ctx;
    m_psm = PatchStateManager::newPatchStateManager(
        ctx, PatchStateManager::Services{downloadState, settings, m_services.clock, m_job.appId},
        fm.GetPatchPath(), m_pathToDLManifest.size());
    downloadState.SetPatchStateManager(m_psm);

    const DiskSpaceServices diskServices{settings, downloadState, *m_psm, fm.GamePath,
                                         fm.downloadStagePath};
    checkDiskSizeEnough(m_job.cm, diskServices);
    MakeGameDirectories(m_job.cm, fm, settings, m_services.clock);
    downloadState.StartProgressCron(ctx);
    m_grouper = std::make_shared<HeadGrouper>(
        ctx, settings, m_psm, fm.GetHeadPath(), fm.GetChunkHeadPath(), m_pathToDLManifest,
        m_pathToOldManifest, m_pathToOldFileIndex, m_job.pathToCompressMethod);
    // A first install fetches the chunks of grouped files while other indexes still arrive.
    if (settings.DirectBuildMode && !m_psm->state().IsHeadDownloaded) {
        m_prefetch = std::make_shared<ChunkPrefetch>(
            ctx, m_pathToDLManifest, m_job.aesKey, m_job.pathToAesKey, downloadState.downloadRate);
        // A file an earlier run began or finished needs none of its first chunks again.
        m_grouper->setGroupedListener(
            [this, prefetch = m_prefetch.get()](const FileChunkGroup &group) {
                const std::string name = toManifestName(group.Path);
                if (!m_psm->LoadDownloadingFile2Offset(name) && !m_psm->IsFileDownloaded(name))
                    prefetch->offer(group);
            });
    }
    const bool headsDone = downloadHeads(ctx);
    if (m_prefetch)
        m_prefetch->endOffers();
    if (!headsDone)
        return;
    FR_LOG.info("download head complete, start download file");

    if (checkDiskSizeEnough(m_job.cm, diskServices))
        setMultiBuildWorkerInUpdate(settings);
    // The acceleration library's own decision (the local mode over the service's switch, and a
    // fall-back since), not the service's switch.
    if (helvo::IsHelvoOpen())
        setHelvoBuildWorker(settings, helvo::MaxConcurrentTasks());
    updateStagedSize();
    updateDownloadedSize(m_psm->state().ByteToDownload, m_psm->state().ByteToCopy);
    downloadState.ResetHasUpdateVerifyState();

    startFirstPhase(ctx, tasks);
    auto headGroupChan = std::make_shared<HeadGroupQueue>(groupQueueCapacity);
    tasks.start("head-group-read",
                [this, headGroupChan] { m_grouper->ReadHeadGroups(headGroupChan); });
    if (settings.GlobalDiskVerifyOpen)
        startVerify(ctx, tasks, std::make_shared<HeadGroupQueue>(groupQueueCapacity));
    m_services.phases.buildFiles(ctx, *this, headGroupChan);
    // The verifier, its retry worker and the chunk download end before anything is reported, so
    // that no phase's state or event can follow building complete.
    tasks.join();
    FR_LOG.info("stop cron callback");
    downloadState.StopCronCallback();

    if (ctx->done()) {
        if (const Error err = m_psm->flush(true))
            FR_LOG.withError(err).error("flush patch state failed when paused");
        FR_LOG.info("manager download paused");
        return;
    }
    downloadState.reportEvent(2006, "building complete");
    const DownloadableInfo::LogEventFunction logEvent
        = m_services.logEvent ? m_services.logEvent
                              : DownloadableInfo::LogEventFunction(tallyo::LogEvent);
    if (helvo::IsHelvoOpen())
        logEvent("fetchrelay_helvo_final_success", nlohmann::json::object(), false);
    if (settings.GlobalDiskVerifyOpen)
        logEvent("fetchrelay_verify_final_success", nlohmann::json::object(), false);
    Finish(ctx);
    FR_LOG.info("manager download finished");
}

bool Manager::downloadHeads(const ContextPtr &ctx)
{
    patchState &state = m_psm->state();
    if (state.IsHeadDownloaded)
        return true;
    FR_LOG.info("head not downloaded, start download head");
    m_services.downloadState.reportEvent(2001, "download head start");
    const HeadStepResult result = m_services.phases.downloadHead(ctx, *this);
    if (!result.complete) {
        FR_LOG.info("download head not complete(maybe canceled), exit");
        return false;
    }
    state.ByteToDownload = result.downloadSize;
    state.ByteToCopy = result.copySize;
    state.IsHeadDownloaded = true;
    if (const Error err = m_psm->flush(false))
        FR_LOG.withError(err).error("flush patch state failed");
    m_services.downloadState.reportEvent(2002, "download head completed");
    return true;
}

void Manager::startFirstPhase(const ContextPtr &ctx, RunTasks &tasks)
{
    DownloadState &downloadState = m_services.downloadState;
    const EngineSettings &settings = m_services.settings;
    if (settings.GlobalDiskVerifyOpen && downloadState.IsAllFileDownloaded()) {
        downloadState.UpdateVerifyStateFlag();
        return;
    }
    if (m_psm->state().IsAllChunkDownloaded || settings.DirectBuildMode) {
        downloadState.reportEvent(2005, "building start");
        downloadState.UpdateStateFlag(5);
        return;
    }
    downloadState.reportEvent(2003, "download chunk start");
    downloadState.UpdateStateFlag(4);
    auto chunkGroupChan = std::make_shared<ChunkGroupQueue>(groupQueueCapacity);
    tasks.start("chunk-group-read",
                [this, chunkGroupChan] { m_grouper->ReadChunkGroups(chunkGroupChan); });
    ChunkDownloadServices chunkServices{downloadState, settings, m_psm, m_chunkDownloadCond,
                                        m_services.fm.downloadChunkPath};
    tasks.start("chunk-download", [this, ctx, chunkGroupChan, chunkServices] {
        DownloadChunks(ctx, *chunkGroupChan, m_job.aesKey, m_job.pathToAesKey,
                       m_job.pathToCompressMethod, chunkServices);
    });
}

void Manager::startVerify(const ContextPtr &ctx, RunTasks &tasks,
                          const std::shared_ptr<HeadGroupQueue> &retryGroupChan)
{
    m_verifier = std::make_unique<DiskVerifier>(
        ctx, m_psm, m_services.downloadState, m_pathToDLManifest, *m_grouper,
        m_services.fm.downloadStagePath, m_services.fm.GamePath, m_services.clock);
    tasks.start("disk-verify", [this, retryGroupChan] { m_verifier->startVerify(retryGroupChan); });
    tasks.start("verify-retry", [this, ctx, retryGroupChan] {
        m_services.phases.verifyRetry(ctx, *this, retryGroupChan);
    });
}

void Manager::updateStagedSize()
{
    std::int64_t staged = 0;
    std::int64_t total = 0;
    auto add = [&](const std::vector<common::Manifest> &entries) {
        for (const common::Manifest &entry : entries) {
            total += entry.StageSize;
            if (std::optional<std::int64_t> offset = m_psm->LoadDownloadingFile2Offset(entry.Name))
                staged += *offset;
            else if (m_psm->IsFileDownloaded(entry.Name))
                staged += entry.StageSize;
        }
    };
    add(m_job.cm.New);
    if (m_job.isUpdate)
        add(m_job.cm.DiffNew);
    m_services.downloadState.UpdateFileTotal(static_cast<int>(m_pathToDLManifest.size()));
    FR_LOG.info("total file:", m_pathToDLManifest.size(), "pre stage size:", staged,
                ", total stage size:", total);
    m_services.downloadState.UpdateByteToStage(staged, total);
}

void Manager::updateDownloadedSize(std::int64_t byteToDownload, std::int64_t byteToCopy)
{
    std::int64_t downloaded = 0;
    for (const auto &[chunkId, size] : m_psm->state().DownloadedChunk.copy())
        downloaded += size;
    for (const auto &[chunkId, offset] : m_psm->state().DownloadingChunk2Offset.copy())
        downloaded += offset;
    m_services.downloadState.UpdateByteToDownload(downloaded, byteToDownload, byteToCopy);
    FR_LOG.info("total download size:", byteToDownload, "copy size:", byteToCopy);
}

void Manager::Finish(const ContextPtr &ctx)
{
    FR_LOG.info("start finish download");
    m_grouper->close();
    FinalMove(ctx, FinalMoveServices{m_services.settings, *m_psm, m_services.fm.downloadStagePath,
                                     m_services.fm.GamePath, m_job.appId, m_services.clock})
        .cleanFiles(m_job.cm);
    removeDownloadFileDir(m_services.fm, m_services.settings);
    m_psm->closeAndClean();
    m_services.fm.CleanHeadFile();
    m_services.downloadState.Finish(m_job.appContentId, m_job.downloadableId, m_job.version,
                                    m_job.targetDLCs);
    m_services.finishExit.triggerFinishExit();
}

} // namespace fetchrelay::download
