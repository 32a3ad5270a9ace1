#include "DownloadState.h"

#include "PatchState.h"

#include "base/ErrorCollector.h"
#include "base/log/Log.h"
#include "base/task/Go.h"
#include "helvo/Helvo.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace fetchrelay::download {
namespace {

std::string quoted(const std::string &text)
{
    return nlohmann::json(text).dump();
}

double fraction(std::int64_t done, std::int64_t total)
{
    return total == 0 ? 0 : double(done) / double(total);
}

} // namespace

std::string jsonNumber(double value)
{
    const double magnitude = std::fabs(value);
    const bool exponent = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
    char buffer[64];
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value,
                        exponent ? std::chars_format::scientific : std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    // "e-07" becomes "e-7", as the client's other records write it.
    const std::size_t n = text.size();
    if (exponent && n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0')
        text.erase(n - 2, 1);
    return text;
}

std::string getShowRateStr(std::int64_t rate)
{
    const auto [number, unit] = downloader::HumanizeBytes(double(rate));
    return fmt::format("{} {}/s", number, unit);
}

std::string DownloadStateResp::toJson() const
{
    return fmt::format(
        "{{\"StateFlags\":{},\"ShowTextKey\":{},\"ShowDownloadHeadRate\":{},"
        "\"ShowDownloadHeadRateStr\":{},\"ShowDownloadHeadSize\":{},"
        "\"ShowDownloadHeadPercent\":{},\"ShowDownloadRate\":{},\"ShowDownloadRateStr\":{},"
        "\"ShowDownloadSize\":{},\"ShowDownloadPercent\":{},\"ShowBuildRate\":{},"
        "\"ShowBuildRateStr\":{},\"ShowBuildSize\":{},\"ShowBuildPercent\":{},"
        "\"ShowVerifyPercent\":{}}}",
        StateFlags, quoted(ShowTextKey), ShowDownloadHeadRate, quoted(ShowDownloadHeadRateStr),
        ShowDownloadHeadSize, jsonNumber(ShowDownloadHeadPercent), ShowDownloadRate,
        quoted(ShowDownloadRateStr), ShowDownloadSize, jsonNumber(ShowDownloadPercent),
        ShowBuildRate, quoted(ShowBuildRateStr), ShowBuildSize, jsonNumber(ShowBuildPercent),
        jsonNumber(ShowVerifyPercent));
}

DownloadState::DownloadState(EngineSettings &settings, std::string downloadingPath,
                             std::int64_t appId, std::string targetVersion,
                             std::int64_t appContentId, Clock &clock)
    : stageRate(clock)
    , downloadRate(clock)
    , downloadHeadRate(clock)
    , m_settings(settings)
    , m_downloadingPath(std::move(downloadingPath))
    , m_clock(clock)
    , m_targetVersion(std::move(targetVersion))
    , m_appId(appId)
    , m_appContentId(appContentId)
    , m_appState(AppState::NewAppState(settings, m_downloadingPath, appId))
{}

DownloadState::~DownloadState()
{
    StopCronCallback();
    callbackChan.close();
    m_forwarder.wait();
}

void DownloadState::SetPatchStateManager(std::shared_ptr<PatchStateManager> psm)
{
    std::lock_guard<std::mutex> lock(mu);
    m_psm = std::move(psm);
}

std::shared_ptr<PatchStateManager> DownloadState::psm() const
{
    std::lock_guard<std::mutex> lock(mu);
    return m_psm;
}

std::shared_ptr<AppState> DownloadState::appState() const
{
    std::lock_guard<std::mutex> lock(mu);
    return m_appState;
}

void DownloadState::Reset(std::int64_t appId)
{
    LoadAppState(appId);
    BytePreDownloaded = 0;
    ByteCurrentDownloaded = 0;
    HeadByteCurrentDownloaded = 0;
    BytePreStaged = 0;
    downloadHeadRate.Reset();
    downloadRate.Reset();
    stageRate.Reset();
}

void DownloadState::LoadAppState(std::int64_t appId)
{
    std::shared_ptr<AppState> loaded
        = AppState::InitOrOpenAppState(m_settings, m_downloadingPath, appId);
    const int stored = loaded->record().StateFlag;
    {
        std::lock_guard<std::mutex> lock(mu);
        m_appState = loaded;
        m_stateFlags = (stored == 2 || stored == 3 || stored == 4) ? 6 : stored;
    }
    const std::optional<AppContentState> installed = loaded->GetInstalledContent(m_appContentId);
    if (installed && installed->Version != m_targetVersion && m_stateFlags.load() == 8)
        UpdateStateFlag(1);
}

void DownloadState::Close()
{
    downloadHeadRate.Finish();
    downloadRate.Finish();
    stageRate.Finish();
    appState()->Close();
}

void DownloadState::UpdateHeadByteToDownload(std::int64_t headBytePreDownloaded,
                                             std::int64_t headByteToDownload)
{
    std::lock_guard<std::mutex> lock(mu);
    HeadBytePreDownloaded = headBytePreDownloaded;
    HeadByteToDownload = headByteToDownload;
    m_stateFlags = 3;
}

void DownloadState::UpdateByteToDownload(std::int64_t bytePreDownloaded,
                                         std::int64_t byteToDownload, std::int64_t byteToCopy)
{
    std::lock_guard<std::mutex> lock(mu);
    BytePreDownloaded = bytePreDownloaded;
    ByteToDownload = byteToDownload;
    ByteToCopy = byteToCopy;
    m_stateFlags = 4;
}

void DownloadState::UpdateByteToStage(std::int64_t bytePreStaged, std::int64_t bytesToStage)
{
    std::lock_guard<std::mutex> lock(mu);
    BytePreStaged = bytePreStaged;
    BytesToStage = bytesToStage;
    m_stateFlags = 4;
}

void DownloadState::UpdateStageInfo(std::int64_t appContentId, const std::string &downloadableId,
                                    const std::string &version, const std::vector<DLCInfo> &dlcList,
                                    bool useCompatibleGzip, int mode,
                                    const std::vector<std::string> &repairFiles,
                                    std::int64_t gameSize)
{
    SizeOnDisk = gameSize;
    appState()->UpdateStagedContent(appContentId, downloadableId, version, dlcList,
                                    useCompatibleGzip, mode, repairFiles);
}

void DownloadState::UpdateFileTotal(int fileTotal)
{
    m_fileTotal = fileTotal;
}

void DownloadState::setStateFlag(int flag)
{
    m_stateFlags = flag;
    m_appState->UpdateStageFlag(flag);
}

void DownloadState::UpdateStateFlagNoCallback(int flag)
{
    std::lock_guard<std::mutex> lock(mu);
    setStateFlag(flag);
}

void DownloadState::UpdateStateFlag(int flag)
{
    {
        std::lock_guard<std::mutex> lock(mu);
        if (m_settings.DirectBuildMode.load() && flag == 5)
            flag = 4;
        setStateFlag(flag);
    }
    Callback(flag);
}

void DownloadState::UpdateVerifyStateFlag()
{
    std::lock_guard<std::mutex> lock(updateVerifyStateLock);
    if (hasUpdateVerifyState)
        return;
    UpdateStateFlag(11);
    hasUpdateVerifyState = true;
}

void DownloadState::ResetHasUpdateVerifyState()
{
    std::lock_guard<std::mutex> lock(updateVerifyStateLock);
    hasUpdateVerifyState = false;
}

void DownloadState::Stop()
{
    FR_LOG.info("DownloadState Stop");
    UpdateStateFlag(6);
}

void DownloadState::Finish(std::int64_t appContentId, const std::string &downloadableId,
                           const std::string &version, const std::vector<DLCInfo> &targetDLCs)
{
    appState()->UpdateInstalledContent(appContentId, downloadableId, version, targetDLCs);
    UpdateStateFlag(8);
}

std::tuple<double, double, double> DownloadState::Percent() const
{
    return {fraction(HeadByteCurrentDownloaded + HeadBytePreDownloaded, HeadByteToDownload),
            fraction(ByteCurrentDownloaded + BytePreDownloaded, ByteToDownload),
            fraction(stageRate.GetDownloaded() + BytePreStaged, BytesToStage)};
}

double DownloadState::GetVerifyPercent() const
{
    const int total = m_fileTotal.load();
    return total == 0 ? 0 : double(GetVerifiedFileCount()) / double(total);
}

int DownloadState::GetDownloadedFileCount() const
{
    const std::shared_ptr<PatchStateManager> manager = psm();
    if (!manager) {
        FR_LOG.error("GetDownloadedFileCount psm is not init");
        return 0;
    }
    return manager->GetDownloadedFileCount();
}

bool DownloadState::IsAllFileDownloaded() const
{
    if (m_fileTotal.load() == 0)
        FR_LOG.warn("fileTotal is 0");
    return GetDownloadedFileCount() >= m_fileTotal.load();
}

int DownloadState::GetVerifiedFileCount() const
{
    if (!m_settings.GlobalDiskVerifyOpen.load())
        return 0;
    const std::shared_ptr<PatchStateManager> manager = psm();
    if (!manager) {
        FR_LOG.error("GetVerifiedFileCount psm is not init");
        return 0;
    }
    // The need-verify set may still hold files that were recorded as finished and then deleted
    // for a rebuild; such a surplus shows as 0.
    const int verified
        = manager->GetDownloadedFileCount() - int(manager->state().NeedVerifyFile.size());
    return std::max(verified, 0);
}

DownloadStateResp DownloadState::GetDownloadState()
{
    {
        // Tested and changed under the lock: a run that has set its own flag meanwhile keeps it.
        std::lock_guard<std::mutex> lock(mu);
        if (m_stateFlags.load() == 1 && m_appState->GetStagedContent(m_appContentId))
            setStateFlag(6);
    }

    DownloadStateResp resp;
    resp.StateFlags = m_stateFlags.load();
    resp.ShowDownloadHeadRate = downloadHeadRate.GetRate();
    resp.ShowDownloadRate
        = helvo::IsHelvoOpen() ? helvo::GetCurrentNetSpeed() : downloadRate.GetRate();
    resp.ShowBuildRate = stageRate.GetRateAverage();
    resp.ShowDownloadHeadRateStr = getShowRateStr(resp.ShowDownloadHeadRate);
    resp.ShowDownloadRateStr = getShowRateStr(resp.ShowDownloadRate);
    resp.ShowBuildRateStr = getShowRateStr(resp.ShowBuildRate);

    const auto [head, download, build] = Percent();
    resp.ShowDownloadHeadSize = HeadByteToDownload;
    resp.ShowDownloadHeadPercent = std::min(head, 1.0);
    resp.ShowDownloadSize = ByteToDownload;
    resp.ShowDownloadPercent = std::min(download, 1.0);
    resp.ShowBuildSize = BytesToStage;
    resp.ShowBuildPercent = std::min(build, 1.0);
    if (m_settings.DirectBuildMode.load())
        resp.ShowDownloadPercent = resp.ShowBuildPercent;
    resp.ShowVerifyPercent = GetVerifyPercent();
    return resp;
}

void DownloadState::InitCallback(StateCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_callback = std::move(callback);
    if (m_forwarderStarted)
        return;
    m_forwarderStarted = true;
    go(
        "state-forward", [this] { runForwarder(); }, &m_forwarder);
}

void DownloadState::runForwarder()
{
    while (const std::optional<int> trigger = callbackChan.pop(Context::background())) {
        std::string json;
        int state = 0;
        try {
            const DownloadStateResp resp = GetDownloadState();
            json = resp.toJson();
            state = resp.StateFlags;
        } catch (const nlohmann::json::exception &e) {
            FR_LOG.error("marshal download state error", e.what());
            continue;
        }
        FR_LOG.info(json);
        StateCallback callback;
        {
            std::lock_guard<std::mutex> lock(m_callbackLock);
            callback = m_callback;
        }
        if (callback)
            callback(state, json);
    }
}

void DownloadState::Callback(int state)
{
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        if (!m_forwarderStarted)
            return;
    }
    if (state == 3 || state == 4) {
        if (!callbackChan.tryPush(state))
            FR_LOG.info("waiting callback");
        return;
    }
    callbackChan.push(Context::background(), state);
}

void DownloadState::StartProgressCron(const ContextPtr &ctx)
{
    std::lock_guard<std::mutex> lock(m_cronLock);
    auto [cronCtx, endCron] = WithCancel(ctx);
    m_endCron = endCron;
    goRecover(
        "progress-cron", "panic recover in progress cron",
        [this, cronCtx = cronCtx] { runProgressCron(cronCtx); }, &m_cron);
}

void DownloadState::runProgressCron(const ContextPtr &cronCtx)
{
    FR_LOG.info(progressLine());
    while (m_clock.sleepFor(cronCtx, std::chrono::seconds(1))) {
        FR_LOG.info(progressLine());
        const int state = m_stateFlags.load();
        if (state == 3 || state == 4 || state == 5 || state == 11)
            Callback(state);
    }
    FR_DEBUG_LOG.debug("go ProgressCron() end");
}

void DownloadState::StopCronCallback()
{
    CancelFunc endCron;
    {
        std::lock_guard<std::mutex> lock(m_cronLock);
        endCron = std::exchange(m_endCron, nullptr);
    }
    if (!endCron)
        return;
    endCron();
    m_cron.wait();
    FR_DEBUG_LOG.debug("go StopCronCallback() end");
}

std::string DownloadState::getByteStr(std::int64_t bytes) const
{
    const auto [number, unit] = downloader::HumanizeBytes(double(bytes));
    return number + unit;
}

std::string DownloadState::progressLine() const
{
    const auto [head, download, build] = Percent();
    const int state = m_stateFlags.load();
    const std::string disk
        = state == 3
              ? fmt::format("head: {}% [net: {}]", int(head * 100),
                            downloadHeadRate.GetRateStr().second)
              : fmt::format("{}% {}% [net: {}, disk: {}]", int(download * 100), int(build * 100),
                            downloadRate.GetRateStr().second, stageRate.GetRateStr().second);
    const int total = m_fileTotal.load();
    return fmt::format("\rdownloading! disk progress: {}; file progress: {}/{}; verify progress: "
                       "{}/{}; file info: download/copy/stage: {}/{}/{}; download state: {}\n",
                       disk, GetDownloadedFileCount(), total, GetVerifiedFileCount(), total,
                       getByteStr(ByteToDownload), getByteStr(ByteToCopy), getByteStr(BytesToStage),
                       state);
}

void DownloadState::reportEvent(int code, const std::string &msg)
{
    StateCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_callbackLock);
        callback = m_callback;
    }
    if (!callback) {
        FR_LOG.info("callback is nil, can't report event, code:", code, ", msg:", msg);
        return;
    }
    callback(code, msg);
    FR_LOG.info("report event, code:", code, ", msg:", msg);
}

void DownloadState::reportFileMd5VerifyFailed(const std::string &filePath,
                                              const std::string &fileMd5,
                                              const std::string &checkMd5, std::int64_t filesize,
                                              std::int64_t fOffset)
{
    std::string data;
    try {
        data = nlohmann::ordered_json{{"filepath", filePath},
                                      {"file_md5", fileMd5},
                                      {"check_md5", checkMd5},
                                      {"filesize", filesize},
                                      {"file_offset", fOffset}}
                   .dump();
    } catch (const nlohmann::json::exception &e) {
        data = fmt::format("failed to marshal event data: {}, data: {{{} {} {} {} {}}}", e.what(),
                           filePath, fileMd5, checkMd5, filesize, fOffset);
    }
    reportEvent(2101, data);
}

} // namespace fetchrelay::download
