/*
 * Carries one download request from its arguments to a running Manager, and stops it again on a
 * pause. A run holds m_downloadLock. It first checks the staged entry in the app state against the
 * request and drops an entry that no longer fits, noting the files to repair if an update was
 * abandoned. It then resolves versions to manifests through the injected steps, stops early if the
 * target is already installed, and otherwise compares manifests, records the staged entry and
 * starts the job. The query, the repair settings and the downloadable info are members, so what
 * one run changes there is seen by the next.
 */
#include "Cmd.h"

#include "EngineSteps.h"
#include "FinalMove.h"
#include "HeadGroupRecords.h"
#include "PatchState.h"
#include "RunBack.h"
#include "Setup.h"
#include "WorkerGroups.h"

#include "EngineFiles.h"
#include "FileOperate.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "cdn_failover/CdnFailOver.h"
#include "http_dns/HttpDns.h"

#include <malloc.h>

#include <algorithm>
#include <filesystem>

namespace fetchrelay::download {
namespace {

const std::string engineVersion = "v1.0.0";
// Given as the origin version, this word makes run() put the installed version and its DLCs in its
// place.
const std::string localOrigin = "local";
// These numbers are stored in the staged entry and compared by later runs, so renumbering them
// would misread entries already written.
constexpr int modeFirstDownload = 1;
constexpr int modeUpdate = 2;
constexpr int modeRepair = 3;

} // namespace

// Pairs each entry of a with an entry of b that is not yet taken, so duplicates count. With
// content ids {1, 1, 2} and {1, 2, 2} at one version, the second 1 finds its only partner taken
// and the result is false.
bool isDLCListEqual(const std::vector<DLCInfo> &a, const std::vector<DLCInfo> &b)
{
    // With equal sizes, a partner for each entry of a also uses up b, so no second pass from b to
    // a is needed.
    if (a.size() != b.size())
        return false;
    std::vector<bool> matched(b.size(), false);
    for (const DLCInfo &entry : a) {
        bool found = false;
        for (std::size_t i = 0; i < b.size() && !found; ++i) {
            if (!matched[i] && b[i].AppContentId == entry.AppContentId
                && b[i].VersionCode == entry.VersionCode) {
                matched[i] = true;
                found = true;
            }
        }
        if (!found)
            return false;
    }
    return true;
}

bool isGamePathHasFile(const std::string &gamePath)
{
    FR_LOG.info("start check game path:", gamePath);
    Result<std::vector<std::string>> names = common::fileOperator().fs().readDir(gamePath);
    if (!names.ok()) {
        FR_LOG.withError(names.error())
            .error("check game path failed to read dir, treat as has file:", gamePath);
        // A folder that can't be listed counts as filled, so isTargetInstalled keeps trusting the
        // installed record instead of downloading everything again.
        return true;
    }
    // An empty folder, or one that holds just .dlstorage, gives false.
    return std::any_of(names.value().begin(), names.value().end(),
                       [](const std::string &name) { return name != ".dlstorage"; });
}

// Members are initialised in the order the class declares them: m_settings has to stay ahead of
// m_downloadState and m_info, which receive it, and m_steps ahead of m_info. logEvent is read from
// m_steps because the steps parameter has been moved from by then.
Cmd::Cmd(const CmdInit &init, common::FileManager &fm, CmdSteps steps, Clock &clock,
         FinishExit::ExitFunction exit)
    : m_init(init)
    , m_fm(fm)
    , m_steps(std::move(steps))
    , m_clock(clock)
    , m_downloadState(m_settings, fm.DownloadingPath, init.gameId, init.targetVersion,
                      init.contentId, clock)
    , m_finishExit(clock, std::chrono::seconds(10), std::move(exit))
    , m_query{init.gameId,        init.contentId,  init.originVersion,
              init.targetVersion, init.originDLCs, init.targetDLCs,
              init.deviceId,      init.appVersion, init.version}
    , m_info(m_settings, cdn_failover::GetManager(), clock, m_steps.logEvent)
{
    FR_LOG.info("create download cmd, target version:", init.targetVersion);
}

Cmd::~Cmd() = default;

void Cmd::Download(const ContextPtr &ctx)
{
    FR_LOG.info("main download start, version:", engineVersion, ", os:", "windows",
                ", arch:", "amd64");
    // A second request returns at once instead of queuing behind the running one. The same happens
    // to a request that arrives while Pause holds the lock.
    std::unique_lock<std::mutex> lock(m_downloadLock, std::try_to_lock);
    if (!lock.owns_lock()) {
        FR_LOG.error("download is locking");
        return;
    }
    m_isDownloading = true;
    auto [runCtx, cancel] = WithCancel(ctx);
    base::SetCurrentContext(runCtx, cancel);
    // The init-capture copies runCtx because a structured binding can't be captured by plain name
    // before C++20. ErrorHandle takes in what run() raises, so the clean-up below still happens
    // after a failed run.
    base::ErrorHandle([this, runCtx = runCtx] { run(runCtx); });
    cancel(); // everything of the run has ended: this only releases the run context
    // Cleared before the unlock, so a Pause waiting for the lock finds IsDownloading() false once
    // it gets it.
    m_isDownloading = false;
    lock.unlock();
    FR_LOG.info("download unlocked");
    base::UnsetCurrentContext();
}

void Cmd::Pause(const CancelFunc &cancel)
{
    base::ErrorHandle([&] {
        // Cancelling has to come before the lock: the run keeps m_downloadLock until it ends, so
        // locking first would wait for a run that nobody has told to stop.
        if (cancel)
            cancel();
        std::lock_guard<std::mutex> lock(m_downloadLock);
        m_isPausing = true;
        // The run has ended and the held lock keeps a new one from starting, so the stopped state
        // is not mixed with a run's own reports.
        m_downloadState.Stop();
        FR_LOG.info("paused download");
        // Gives free heap memory back to the system while no run needs it.
        malloc_trim(0);
        m_isPausing = false;
    });
}

void Cmd::run(const ContextPtr &ctx)
{
    if (m_runBackRepair) {
        // The repair of an earlier run back belongs to that run only.
        m_settings.SetRepairMode(false, {});
        m_runBackRepair = false;
    }
    // Emptied before checkDownloadArgsChange, which may fill it again; files left from an earlier
    // run would otherwise be repaired once more.
    m_runBackFiles.clear();
    // Has to run before the installed record is read below, because it may clear that record.
    checkDownloadArgsChange();
    struct CloseStateOnExit
    {
        // Closes the state on each way out of run(), the early returns and a raised failure
        // included.
        DownloadState &state;
        ~CloseStateOnExit() { state.Close(); }
    } closeState{m_downloadState};

    m_downloadState.Reset(m_init.gameId);
    m_downloadState.UpdateStateFlag(2);

    const std::optional<AppContentState> installed
        = m_downloadState.appState()->GetInstalledContent(m_init.contentId);
    // With nothing installed, the version and the DLC list stay empty, and an empty origin version
    // then stands for a first download.
    const std::string installedVersion = installed ? installed->Version : std::string();
    const std::vector<DLCInfo> installedDLCs
        = installed ? fromStateDLC(installed->DLCs) : std::vector<DLCInfo>();
    // The replacement is written to m_query, so later runs of this process start from the resolved
    // version and no longer see the word "local".
    if (m_query.OriginVersion == localOrigin) {
        m_query.OriginVersion = installedVersion;
        m_query.OriginDLCs = installedDLCs;
    }
    takeStagedContent();

    // takeStagedContent may have switched repair mode on with the stored list already. A resumed
    // repair then keeps that list, and the list file is read just for a new repair.
    if (m_init.isRepairMode && !m_settings.GlobalRepairMode()) {
        FR_LOG.info("first set repair mode, start parse files:", m_init.repairListPath);
        auto [files, err] = m_steps.parseRepairFiles(m_init.repairListPath);
        if (err)
            base::ErrorCollector.Panic(err, "parse repair files failed: " + err.text(), 301);
        m_settings.SetRepairMode(true, files);
        FR_LOG.info("set parse files success:", fmt::format("{}", fmt::join(files, " ")));
    }
    if (!m_runBackFiles.empty()) {
        FR_LOG.info("[run back] repair the files of the abandoned update:",
                    fmt::format("{}", fmt::join(m_runBackFiles, " ")));
        // The run is not a repair by request, so m_runBackRepair marks the mode as borrowed and
        // the next run switches it off again.
        m_settings.SetRepairMode(true, m_runBackFiles);
        m_runBackRepair = true;
    }
    // A repair builds from the target alone, so the service is asked for no origin version.
    if (m_settings.GlobalRepairMode()) {
        m_query.OriginVersion.clear();
        m_query.OriginDLCs.clear();
    }
    if (!initByVersion(ctx))
        return;
    if (isTargetInstalled(installedDLCs, installedVersion))
        return;
    downloadJob(ctx);
}

void Cmd::checkDownloadArgsChange()
{
    std::shared_ptr<AppState> appState
        = AppState::InitOrOpenAppState(m_settings, m_fm.DownloadingPath, m_init.gameId);
    // Closes this separately opened app state before run() goes on to reset m_downloadState.
    struct CloseOnExit
    {
        AppState &state;
        ~CloseOnExit() { state.Close(); }
    } closeAppState{*appState};
    const std::optional<AppContentState> staged = appState->GetStagedContent(m_init.contentId);
    if (!staged)
        return;
    bool clean = false;
    // An entry without a version is not taken as a change of target. Staged 2.0 with target 1.0 is
    // dropped; staged 2.0 with target 2.0 is kept and resumed.
    if (!staged->Version.empty() && staged->Version != m_query.TargetVersion) {
        FR_LOG.info("target version:", m_query.TargetVersion);
        FR_LOG.info("staged version:", staged->Version);
        FR_LOG.info("staged version abandon, clean all download cache");
        clean = true;
    }
    if (staged->Mode == modeRepair && !m_init.isRepairMode) {
        FR_LOG.info("stage repair mode, but current download mode is not repair, clean files");
        clean = true;
    }
    if (clean) {
        takeAbandonedUpdate(*appState, *staged);
        // Only this content's staged entry goes: the installed records and the local overrides
        // stay, so the client can still adopt the folder.
        FR_LOG.info("clean app state");
        // Without a staged entry, downloadJob treats the job as new and clears the download
        // directory, the head file and the patch file.
        appState->ClearStagedContent(m_init.contentId);
    }
    if (!m_runBackFiles.empty()) {
        // The folder holds files of the abandoned update: until they are repaired it does not
        // hold the installed version.
        FR_LOG.info("[run back] installed version no longer whole, clear installed record");
        // If the process ended before the repair finished, a kept record would make the next run
        // find the target installed and report it as finished with files of two versions in the
        // folder.
        appState->ClearInstalledContent(m_init.contentId);
    }
}

void Cmd::takeAbandonedUpdate(const AppState &appState, const AppContentState &staged)
{
    const std::optional<AppContentState> installed
        = appState.GetInstalledContent(m_init.contentId);
    // Applies just when an update is given up for the version still recorded as installed. For
    // example, with 1.0 installed and an update to 2.0 staged, a request for 1.0 passes, while a
    // request for 3.0 returns here.
    if (m_init.isRepairMode || staged.Mode != modeUpdate || !installed
        || installed->Version != m_query.TargetVersion)
        return;
    // The update's files were moved into the game folder as each was built; its patch state
    // names them.
    m_fm.UpdateDownloadableId(installed->DownloadableId, staged.DownloadableId, false);
    // The path depends on the ids set just above, so the two calls must stay in this order.
    // downloadJob later sets the ids of the new job.
    const std::string patchPath = m_fm.GetPatchPath();
    m_runBackFiles = filesBuiltOrBuilding(patchPath);
    // If no file was touched, the installed version is still whole and its record may stay.
    if (m_runBackFiles.empty())
        return;
    FR_LOG.info("[run back] abandoned update", staged.Version, "touched",
                m_runBackFiles.size(), "files, back to", installed->Version);
    if (const Error err = common::Remove(patchPath); err && !common::IsNotExist(err))
        FR_LOG.withError(err).error("[run back] remove patch state of the abandoned update failed:",
                                    patchPath);
}

void Cmd::takeStagedContent()
{
    const std::optional<AppContentState> staged
        = m_downloadState.appState()->GetStagedContent(m_init.contentId);
    if (!staged)
        return;
    const std::vector<DLCInfo> stagedDLCs = fromStateDLC(staged->DLCs);
    // A mismatch is just logged here; dropping an entry that does not fit is the work of
    // checkDownloadArgsChange.
    if (!isDLCListEqual(m_query.TargetDLCs, stagedDLCs))
        FR_LOG.warn("stage dlc not match:", fmtDLC(m_query.TargetDLCs), "!=", fmtDLC(stagedDLCs));
    else if (staged->Version != m_query.TargetVersion)
        FR_LOG.warn("target version not match stage version:", m_query.TargetVersion,
                    "!=", staged->Version);
    else
        FR_LOG.info("stage version match:", staged->Version, ", dlc:", fmtDLC(stagedDLCs));
    if (staged->Mode != modeRepair)
        return;
    const std::vector<std::string> repairFiles
        = staged->RepairFiles.value_or(std::vector<std::string>());
    FR_LOG.info("stage content is repair, version:", staged->Version, fmtDLC(stagedDLCs),
                ", repair list:", fmt::format("{}", fmt::join(repairFiles, " ")));
    if (!m_init.isRepairMode) {
        FR_LOG.warn("stage content is repair, but not in repair mode");
        return;
    }
    // The stored list and DLCs win over the request, so an interrupted repair goes on with what it
    // began.
    m_settings.SetRepairMode(true, repairFiles);
    m_query.TargetVersion = staged->Version;
    m_query.TargetDLCs = stagedDLCs;
    FR_LOG.info("in repair mode and has stage repair, set repair mode and files");
}

bool Cmd::initByVersion(const ContextPtr &ctx)
{
    const Error err = m_steps.initDownloadableInfoByVersion(ctx, m_info, m_query,
                                                            m_downloadState.appState()->record());
    if (!err)
        return true;
    // A pause is no failure: the run ends quietly, without state 9 and without an error report.
    if (err.is(base::kPauseError)) {
        FR_LOG.info("receive pause, initByVersion canceled");
        return false;
    }
    // Set before Panic, which does not return; that is also why the function ends without a return
    // value.
    m_downloadState.UpdateStateFlag(9);
    if (err.is(api::kNeedUpgrade))
        base::ErrorCollector.Panic(err, "downloader version too low, need upgrade platform", 210);
    base::ErrorCollector.Panic(err, "initByVersion failed", 302);
}

bool Cmd::isTargetInstalled(const std::vector<DLCInfo> &installedDLCs,
                            const std::string &installedVersion)
{
    if (!isDLCListEqual(installedDLCs, m_query.TargetDLCs)
        || installedVersion != m_query.TargetVersion)
        return false;
    FR_LOG.info("target version is same with installed version:", installedVersion,
                fmtDLC(installedDLCs));
    if (m_settings.GlobalRepairMode()) {
        FR_LOG.info("repair mode, continue repair download");
        return false;
    }
    // A request with an origin version trusts the record. Without one, the folder is looked at
    // too: if the user emptied it, the record alone must not end the run.
    if (!m_query.OriginVersion.empty() || isGamePathHasFile(m_fm.GamePath)) {
        FR_LOG.info("target version is installed, no need to update");
        FR_LOG.info("set app state to finish");
        m_downloadState.UpdateStateFlag(8);
        return true;
    }
    FR_LOG.info("first download and no file in game path, continue download");
    return false;
}

int Cmd::stagedMode() const
{
    // Tested first because repair mode also empties OriginVersion, and the entry would otherwise
    // be stored as a first download and not be recognised as a repair on resume.
    if (m_settings.GlobalRepairMode())
        return modeRepair;
    return m_query.OriginVersion.empty() ? modeFirstDownload : modeUpdate;
}

void Cmd::downloadJob(const ContextPtr &ctx)
{
    const DownloadableInfo &info = m_info;
    FR_LOG.info("downloadable id from", info.OriginManifestId, "to", info.TargetManifestId);
    if (!info.OriginManifestId.empty()) {
        FR_LOG.info("update mode");
        setDirectBuildMode(m_settings, false);
        m_isUpdate = true;
    } else {
        FR_LOG.info("first download, use direct build mode");
        setDirectBuildMode(m_settings, true);
    }
    m_fm.UpdateDownloadableId(info.OriginManifestId, info.TargetManifestId,
                              m_settings.GlobalRepairMode());
    m_steps.initRunSwitches(ctx, m_info, m_downloadState.appState()->record());

    // Read before UpdateStageInfo writes the entry for this job; afterwards a new job could not be
    // told from a resumed one.
    const std::optional<AppContentState> staged
        = m_downloadState.appState()->GetStagedContent(m_init.contentId);
    // A resumed job keeps the compression choice it started with. info refers to m_info, so the
    // manifest reads below see this value and the line has to stay ahead of them.
    if (staged)
        m_info.useCompatibleGzip = staged->UseCompatibleGzip;

    FR_LOG.info("start read target manifest");
    auto [target, pathToAesKey] = m_steps.readManifest(
        ctx, info.TargetManifestId, info.targetManifestUrl, info.targetManifestXXHash,
        info.TargetSubManifestList, info.useCompatibleGzip);
    FR_LOG.info("read target manifest success, files count:", target.Files.size(),
                ", stage size:", target.StageSize, ", download size:", target.DownloadSize,
                ", pb size:", target.PbSize,
                ", extra:", fmt::format("{}", fmt::join(target.Extra.IgnorePaths, " ")));
    // A file that came with the abandoned update and is not in the target can't be repaired from
    // it, so it is removed. The repair list is then rebuilt from the target's manifest before
    // keepRepairFiles uses it.
    if (m_runBackRepair) {
        removeFilesTheTargetLacks(m_settings, m_fm.GamePath, target, m_runBackFiles);
        m_settings.SetRepairMode(true, runBackRepairFiles(target, m_runBackFiles));
    }
    if (m_settings.GlobalRepairMode())
        m_steps.keepRepairFiles(target, m_settings.GlobalRepairFiles());

    common::CompareManifest cm;
    std::vector<common::Manifest> originFiles;
    std::map<std::string, std::string> originPathToAesKey;
    if (m_isUpdate) {
        FR_LOG.info("start read origin manifest");
        auto [origin, originKeys] = m_steps.readManifest(
            ctx, info.OriginManifestId, info.originManifestUrl, info.originManifestXXHash,
            info.OriginSubManifestList, info.useCompatibleGzip);
        // The comparison reads origin.Files, so the list may be moved away only after it.
        cm = target.CompareOldManifest(origin.Files, origin.Links, info.IgnoreRegexPaths,
                                       info.IgnoreSuffixes);
        originFiles = std::move(origin.Files);
        originPathToAesKey = std::move(originKeys);
    } else {
        cm = target.GetCompareManifest();
    }
    FR_LOG.info("compare manifest success, new files count:", cm.New.size(),
                "same:", cm.Same.size(), "diff:", cm.DiffNew.size(), "diff old:", cm.DiffOld.size(),
                "delete:", cm.DeleteOld.size(), "new link:", cm.NewLink.size(),
                "delete link:", cm.DeleteOldLink.size(), "dir:", cm.Dir.size(),
                "ignore rule:", cm.Ignore.size());

    std::vector<std::string> subIds = fmtSubDownloadableInfo(info.OriginSubManifestList);
    const std::vector<std::string> targetSubIds
        = fmtSubDownloadableInfo(info.TargetSubManifestList);
    subIds.insert(subIds.end(), targetSubIds.begin(), targetSubIds.end());
    m_fm.DeleteUselessFile(info.OriginManifestId, info.TargetManifestId, subIds);
    FR_LOG.info("delete useless file success");

    // The clean-up comes before the new entry is written. If the process stops in between, the
    // next run finds no entry and cleans again, instead of resuming from another job's leftovers.
    if (staged) {
        FR_LOG.info("stage content not null, resume download");
    } else {
        FR_LOG.info("stage content is null, clean download file directory");
        removeDownloadFileDir(m_fm, m_settings);
        m_fm.CleanHeadFile();
        m_fm.CleanPatchFile();
    }
    m_downloadState.SizeOnDisk = target.StageSize;
    m_downloadState.UpdateStageInfo(m_init.contentId, info.TargetManifestId, m_query.TargetVersion,
                                    m_query.TargetDLCs, info.useCompatibleGzip, stagedMode(),
                                    m_settings.GlobalRepairFiles(), target.StageSize);
    FR_LOG.info("update stage info success");
    initGlobalHeadSaveVersion<HeadGroupBrief, FileChunkGroup>(m_settings);

    std::map<std::string, int> pathToCompressMethod;
    // Collected now because target.Files is released right after; directories have no content to
    // compress.
    for (const common::Manifest &entry : target.Files) {
        if (!entry.IsDir())
            pathToCompressMethod[entry.Name] = entry.CompressMethod;
    }
    // The comparison holds every entry the run uses from here on. (Assigning {} would keep the
    // list's storage.)
    target.Files = std::vector<common::Manifest>();
    ManagerJob job{m_init.gameId,
                   m_init.contentId,
                   info.TargetManifestId,
                   m_query.TargetVersion,
                   info.OriginManifestId,
                   std::move(pathToAesKey),
                   m_query.TargetDLCs,
                   info.aesKey,
                   std::move(originPathToAesKey),
                   std::move(pathToCompressMethod),
                   std::move(originFiles),
                   std::move(cm),
                   m_isUpdate};
    Manager manager(std::move(job),
                    ManagerServices{m_settings, m_downloadState, m_fm, m_finishExit,
                                    m_steps.managerPhases, m_clock, m_steps.logEvent});
    manager.startDownload(ctx);
    FR_LOG.info("download end, from", info.OriginManifestId, "to", info.TargetManifestId);
}

std::unique_ptr<Cmd> NewCmd(const CmdInit &init)
{
    // Has to come first, since the storage layout that FileManagerTool() hands out below is set up
    // here.
    SetupEnv(init.env, init.oversea, init.contentId, init.path, false);
    http_dns::Init(init.oversea);
    cdn_failover::GetManager();
    return std::make_unique<Cmd>(init, *common::FileManagerTool(), engineSteps(init));
}

} // namespace fetchrelay::download
