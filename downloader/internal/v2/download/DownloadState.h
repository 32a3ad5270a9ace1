// How far the process's download has come, and what the client sees of it: the state flag, the
// byte counters of the three phases (checksum indexes, chunks, building), the file counts and
// three rate meters. Every flag change, and once a second while a phase runs, the one state
// forwarder builds the progress record from the values current at that moment and sends it as
// JSON with the flag as its code. Events go out on the reporting task.
#pragma once

#include "AppState.h"
#include "EngineSettings.h"

#include "RateCalculator.h"
#include "base/task/BoundedQueue.h"
#include "base/task/Clock.h"
#include "base/task/Context.h"
#include "base/task/WaitGroup.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>

namespace fetchrelay::download {

class PatchStateManager;

// The progress record; its JSON keys are the field names, in this order.
struct DownloadStateResp
{
    int StateFlags = 0;
    std::string ShowTextKey;
    std::int64_t ShowDownloadHeadRate = 0;
    std::string ShowDownloadHeadRateStr;
    std::int64_t ShowDownloadHeadSize = 0;
    double ShowDownloadHeadPercent = 0;
    std::int64_t ShowDownloadRate = 0;
    std::string ShowDownloadRateStr;
    std::int64_t ShowDownloadSize = 0;
    double ShowDownloadPercent = 0;
    std::int64_t ShowBuildRate = 0;
    std::string ShowBuildRateStr;
    std::int64_t ShowBuildSize = 0;
    double ShowBuildPercent = 0;
    double ShowVerifyPercent = 0;

    // Compact JSON; fractions in their shortest form, exponent form below 0.000001.
    std::string toJson() const;
};

// A JSON number for `value` as the client's records carry it: the shortest text that reads back
// to the same value, in exponent form below 1e-6 and from 1e21 ("1e-7", "4.5e-10").
std::string jsonNumber(double value);
// "500.00  B/s": the number, a blank, and the unit with its leading blank.
std::string getShowRateStr(std::int64_t rate);

// Receives every state record and event: (code, text).
using StateCallback = std::function<void(int code, const std::string &data)>;

class DownloadState
{
public:
    // An empty app state for `appId` in `downloadingPath`; the meters are not started. The app
    // id is always the command line's game id: the client reads "<game id>_app.state".
    DownloadState(EngineSettings &settings, std::string downloadingPath, std::int64_t appId,
                  std::string targetVersion, std::int64_t appContentId,
                  Clock &clock = Clock::real());
    // Ends the forwarder and the progress task.
    ~DownloadState();
    DownloadState(const DownloadState &) = delete;
    DownloadState &operator=(const DownloadState &) = delete;

    void SetPatchStateManager(std::shared_ptr<PatchStateManager> psm);
    // The start of a run: the app state from the file, this run's counts at 0, the meters
    // started afresh.
    void Reset(std::int64_t appId);
    void LoadAppState(std::int64_t appId);
    // The end of a run: the meters stop, the app state is closed.
    void Close();
    std::shared_ptr<AppState> appState() const;

    void UpdateHeadByteToDownload(std::int64_t headBytePreDownloaded,
                                  std::int64_t headByteToDownload);
    void UpdateByteToDownload(std::int64_t bytePreDownloaded, std::int64_t byteToDownload,
                              std::int64_t byteToCopy);
    void UpdateByteToStage(std::int64_t bytePreStaged, std::int64_t bytesToStage);
    void UpdateStageInfo(std::int64_t appContentId, const std::string &downloadableId,
                         const std::string &version, const std::vector<DLCInfo> &dlcList,
                         bool useCompatibleGzip, int mode,
                         const std::vector<std::string> &repairFiles, std::int64_t gameSize);
    void UpdateFileTotal(int fileTotal);

    // Sets the flag (5 becomes 4 in direct-build mode), writes it to the app state and posts a
    // trigger.
    void UpdateStateFlag(int flag);
    void UpdateStateFlagNoCallback(int flag);
    // State 11, at most once per run.
    void UpdateVerifyStateFlag();
    void ResetHasUpdateVerifyState();
    void Stop();
    void Finish(std::int64_t appContentId, const std::string &downloadableId,
                const std::string &version, const std::vector<DLCInfo> &targetDLCs);

    // (head, download, build); each 0 when its total is 0, not capped.
    std::tuple<double, double, double> Percent() const;
    double GetVerifyPercent() const;
    int GetDownloadedFileCount() const;
    bool IsAllFileDownloaded() const;
    // Finished files not waiting for verification; 0 while verification is off, never below 0.
    int GetVerifiedFileCount() const;

    // Registers the callback; the first call starts the state forwarder.
    void InitCallback(StateCallback callback);
    // The progress record as of now (flag 1 with staged content becomes 6 first).
    DownloadStateResp GetDownloadState();
    // Asks the forwarder for a record: for states 3 and 4 only when none is pending.
    void Callback(int state);

    // Starts the progress task on `ctx`: a progress line every second and a record while a
    // phase runs. StopCronCallback ends it and waits for it.
    void StartProgressCron(const ContextPtr &ctx);
    void StopCronCallback();

    void reportEvent(int code, const std::string &msg);
    void reportFileMd5VerifyFailed(const std::string &filePath, const std::string &fileMd5,
                                   const std::string &checkMd5, std::int64_t filesize,
                                   std::int64_t fOffset);

    // The progress line of the log.
    std::string progressLine() const;

    int StateFlags() const { return m_stateFlags.load(); }
    int fileTotal() const { return m_fileTotal.load(); }

    downloader::RateCalculator stageRate;
    downloader::RateCalculator downloadRate;
    downloader::RateCalculator downloadHeadRate;

    std::atomic<std::int64_t> BytePreDownloaded{0};
    std::atomic<std::int64_t> ByteCurrentDownloaded{0};
    std::atomic<std::int64_t> BytePreStaged{0};
    std::atomic<std::int64_t> ByteToDownload{0};
    std::atomic<std::int64_t> ByteToCopy{0};
    std::atomic<std::int64_t> BytesToStage{0};
    std::atomic<std::int64_t> HeadBytePreDownloaded{0};
    std::atomic<std::int64_t> HeadByteCurrentDownloaded{0};
    std::atomic<std::int64_t> HeadByteToDownload{0};
    std::atomic<std::int64_t> SizeOnDisk{0};

private:
    // Sets the flag and writes it to the app state; `mu` is held.
    void setStateFlag(int flag);
    void runForwarder();
    void runProgressCron(const ContextPtr &cronCtx);
    std::shared_ptr<PatchStateManager> psm() const;
    std::string getByteStr(std::int64_t bytes) const;

    EngineSettings &m_settings;
    const std::string m_downloadingPath;
    Clock &m_clock;
    const std::string m_targetVersion;
    const std::int64_t m_appId;
    const std::int64_t m_appContentId;
    std::atomic<int> m_fileTotal{0};
    std::atomic<int> m_stateFlags{0};

    mutable std::mutex mu;
    std::shared_ptr<AppState> m_appState;
    std::shared_ptr<PatchStateManager> m_psm;

    std::mutex updateVerifyStateLock;
    bool hasUpdateVerifyState = false;

    std::mutex m_callbackLock;
    StateCallback m_callback;
    bool m_forwarderStarted = false;
    BoundedQueue<int> callbackChan{1};
    WaitGroup m_forwarder;

    std::mutex m_cronLock;
    CancelFunc m_endCron;
    WaitGroup m_cron;
};

} // namespace fetchrelay::download
