#include "EngineSteps.h"

#include "BuildWorkers.h"
#include "FileBuilder.h"
#include "HeadStep.h"
#include "ManifestPreparation.h"
#include "ParamVerifier.h"

#include "base/Settings.h"
#include "tallyo/Tallyo.h"

namespace fetchrelay::download {
namespace {

HeadStepResult downloadHead(const ContextPtr &ctx, Manager &manager)
{
    const ManagerJob &job = manager.job();
    const HeadStepJob headJob{job.cm, job.aesKey, job.pathToAesKey, job.originPathToAesKey,
                              job.originDownloadableId};
    HeadGrouper &grouper = *manager.headGrouper();
    const bool complete = DownloadHead(ctx, headJob, grouper, manager.services().downloadState,
                                       manager.services().clock);
    return HeadStepResult{complete, grouper.totalDownloadSize(), grouper.totalCopySize()};
}

BuildWorkerServices buildWorkerServices(Manager &manager)
{
    const ManagerServices &services = manager.services();
    const ManagerJob &job = manager.job();
    FileBuilderServices builders{services.settings,    services.downloadState,
                                 manager.psm(),        services.fm.downloadStagePath,
                                 services.fm.GamePath, services.fm.downloadChunkPath};
    builders.prefetch = manager.chunkPrefetch();
    // The manager outlives its workers: its old file list is shared without a copy.
    std::shared_ptr<const std::vector<common::Manifest>> originFiles(std::shared_ptr<void>(),
                                                                     &job.originFiles);
    return BuildWorkerServices{
        services.settings,
        services.downloadState,
        manager.psm(),
        manager.pathToDLManifest(),
        job.aesKey,
        job.pathToAesKey,
        headGroupBuildStep(builders, std::move(originFiles), manager.chunkDownloadCond()),
        services.clock};
}

} // namespace

CmdSteps engineSteps(const CmdInit &init)
{
    CmdSteps steps;
    steps.initDownloadableInfoByVersion
        = [](const ContextPtr &ctx, DownloadableInfo &info, const DownloadableQuery &query,
             const AppStateRecord &appState) {
              return info.initDownloadableInfoByVersion(ctx, query, appState.DownloadConfig);
          };
    auto paramVerifier = std::make_shared<ParamVerifier>(init.secKeyPath, init.args,
                                                         settings::masterKey(), tallyo::LogEvent);
    steps.initRunSwitches
        = [paramVerifier, oversea = init.oversea](const ContextPtr &ctx, DownloadableInfo &info,
                                                  const AppStateRecord &appState) {
              info.initByDownloadConfig();
              paramVerifier->checkParamVerify(info.downloadConfig);
              info.initHelvo(ctx, appState.HelvoMode, oversea);
              info.initDiskVerify(appState.DiskVerifyMode);
          };
    steps.readManifest
        = [](const ContextPtr &ctx, const std::string &manifestId, const std::string &manifestUrl,
             const std::string &manifestXXHash,
             const std::vector<api::SubDownloadableInfo> &subList, bool useCompatibleGzip) {
              ManifestWithKeys manifest
                  = readManifestWithSub(ctx, manifestId, manifestUrl, manifestXXHash, subList);
              HandleCompressForManifest(manifest.first, useCompatibleGzip);
              return manifest;
          };
    steps.keepRepairFiles = handleRepairManifest;
    steps.parseRepairFiles = parseRepairFiles;
    steps.managerPhases.downloadHead = downloadHead;
    steps.managerPhases.buildFiles = [](const ContextPtr &ctx, Manager &manager,
                                        const std::shared_ptr<HeadGroupQueue> &headGroupChan) {
        Download(ctx, buildWorkerServices(manager), *headGroupChan);
    };
    steps.managerPhases.verifyRetry = [](const ContextPtr &ctx, Manager &manager,
                                         const std::shared_ptr<HeadGroupQueue> &retryGroupChan) {
        VerifyRetryDownloadWorker(ctx, buildWorkerServices(manager), *retryGroupChan);
    };
    return steps;
}

} // namespace fetchrelay::download
