// The download command: the one object of the process that turns a download request into a run.
// A run decides the kind of job (first download, update from the installed version, repair of
// listed files), learns the versions' downloadables from the distribution service, prepares and
// compares the manifests, records the staged content and hands the job to the download manager.
// Runs repeat within the process (pause, resume); at most one runs at a time.
#pragma once

#include "AppState.h"
#include "DownloadState.h"
#include "DownloadableInfo.h"
#include "EngineSettings.h"
#include "FinishExit.h"
#include "Manager.h"

#include "Api.h"
#include "FileManager.h"
#include "Manifest.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace fetchrelay::download {

// NewCmd's arguments.
struct CmdInit
{
    std::int64_t gameId = 0;
    std::int64_t contentId = 0;
    std::string path;
    std::string env;
    bool oversea = false;
    std::string targetVersion;
    std::string originVersion;
    std::vector<DLCInfo> targetDLCs;
    std::vector<DLCInfo> originDLCs;
    bool isRepairMode = false;
    std::string repairListPath;
    std::string deviceId;
    std::string appVersion;
    std::string secKeyPath;
    std::string version;           // the downloader's own version
    std::vector<std::string> args; // the command line after the program name
};

// One manifest with its sub-downloadables folded in, and the chunk key of each file they brought.
using ManifestWithKeys = std::pair<common::Manifests, std::map<std::string, std::string>>;

// The steps of a run that other parts of the engine carry out.
struct CmdSteps
{
    // Asks the service for the downloadables of the query's versions, with the app state's local
    // overrides of the download configuration (DownloadableInfo::initDownloadableInfoByVersion).
    std::function<Error(const ContextPtr &ctx, DownloadableInfo &info,
                        const DownloadableQuery &query, const AppStateRecord &appState)>
        initDownloadableInfoByVersion;
    // The configuration switches, the argument-signature check, the acceleration library and the
    // verification switch, in this order, with the app state's local modes.
    std::function<void(const ContextPtr &ctx, DownloadableInfo &info,
                       const AppStateRecord &appState)>
        initRunSwitches;
    // Reads a manifest with its sub-downloadables, then applies the compression choice.
    std::function<ManifestWithKeys(
        const ContextPtr &ctx, const std::string &manifestId, const std::string &manifestUrl,
        const std::string &manifestXXHash, const std::vector<api::SubDownloadableInfo> &subList,
        bool useCompatibleGzip)>
        readManifest;
    // Keeps the folders and the listed files of a repair's target manifest.
    std::function<void(common::Manifests &manifest, const std::vector<std::string> &repairFiles)>
        keepRepairFiles;
    // Reads the repair list file.
    std::function<std::pair<std::vector<std::string>, Error>(const std::string &path)>
        parseRepairFiles;
    ManagerPhases managerPhases;
    // Sends an analytics event (the analytics client's when empty).
    DownloadableInfo::LogEventFunction logEvent;
};

// DLC lists are equal when they hold the same entries, each as often, in any order.
bool isDLCListEqual(const std::vector<DLCInfo> &a, const std::vector<DLCInfo> &b);

// True when the game folder holds anything besides ".dlstorage", or cannot be listed.
bool isGamePathHasFile(const std::string &gamePath);

// What the program's entry uses of the download command: a run per request, the pause and the
// state records. The entry's own tests put a scripted command in its place.
class DownloadCommand
{
public:
    virtual ~DownloadCommand() = default;
    // One run under `ctx`; returns when the run ended.
    virtual void Download(const ContextPtr &ctx) = 0;
    // Cancels the run with `cancel`, waits for it to end and reports the stopped state.
    virtual void Pause(const CancelFunc &cancel) = 0;
    virtual bool IsDownloading() const = 0;
    virtual bool IsPausing() const = 0;
    // Every state record and event goes out through `callback`.
    virtual void InitCallback(StateCallback callback) = 0;
};

class Cmd final : public DownloadCommand
{
public:
    // The command of the process. `fm` is the process's storage layout; the command owns the
    // engine settings, the download state and the delayed exit after a finished job.
    Cmd(const CmdInit &init, common::FileManager &fm, CmdSteps steps, Clock &clock = Clock::real(),
        FinishExit::ExitFunction exit = {});
    ~Cmd() override;
    Cmd(const Cmd &) = delete;
    Cmd &operator=(const Cmd &) = delete;

    // One run under `ctx`; returns when the run ended. A failure is reported, never raised.
    void Download(const ContextPtr &ctx) override;
    // Cancels the running run with `cancel`, waits for it to end and reports state 6.
    void Pause(const CancelFunc &cancel) override;
    bool IsDownloading() const override { return m_isDownloading; }
    bool IsPausing() const override { return m_isPausing; }

    void InitCallback(StateCallback callback) override
    {
        m_downloadState.InitCallback(std::move(callback));
    }
    DownloadStateResp GetDownloadState() { return m_downloadState.GetDownloadState(); }

    EngineSettings &settings() { return m_settings; }
    DownloadState &downloadState() { return m_downloadState; }

private:
    void run(const ContextPtr &ctx);
    void checkDownloadArgsChange();
    // Of an update abandoned for a run back to the installed version: the files it touched.
    void takeAbandonedUpdate(const AppState &appState, const AppContentState &staged);
    void takeStagedContent();
    bool initByVersion(const ContextPtr &ctx);
    bool isTargetInstalled(const std::vector<DLCInfo> &installedDLCs,
                           const std::string &installedVersion);
    void downloadJob(const ContextPtr &ctx);
    int stagedMode() const;

    const CmdInit m_init;
    common::FileManager &m_fm;
    const CmdSteps m_steps;
    Clock &m_clock;
    EngineSettings m_settings;
    DownloadState m_downloadState;
    FinishExit m_finishExit;

    std::mutex m_downloadLock;
    std::atomic<bool> m_isDownloading{false};
    std::atomic<bool> m_isPausing{false};

    // What runs learn and keep for the later runs of the process.
    DownloadableQuery m_query;
    DownloadableInfo m_info;
    bool m_isUpdate = false;
    // The files an abandoned update had touched, when this run goes back to the installed
    // version over them (a repair of those files).
    std::vector<std::string> m_runBackFiles;
    bool m_runBackRepair = false;
};

// The command of the program: sets up the process (environment, storage layout, log file),
// HTTP-DNS and the CDN fail-over, then makes the command with the program's steps.
std::unique_ptr<Cmd> NewCmd(const CmdInit &init);

} // namespace fetchrelay::download
