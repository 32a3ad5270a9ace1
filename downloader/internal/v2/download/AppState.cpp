#include "AppState.h"

#include "EngineFiles.h"
#include "FileFailure.h"

#include "Checksum.h"
#include "FileOperate.h"
#include "JsonFields.h"
#include "base/ErrorCollector.h"
#include "base/log/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <unistd.h>

namespace fetchrelay::download {
namespace {

using ordered = nlohmann::ordered_json;

ordered stateDLCsJson(const std::optional<std::vector<StateDLC>> &dlcs)
{
    if (!dlcs)
        return nullptr;
    ordered list = ordered::array();
    for (const StateDLC &dlc : *dlcs)
        list.push_back(ordered{{"AppContentId", dlc.AppContentId}, {"Version", dlc.Version}});
    return list;
}

ordered contentJson(const AppContentState &c)
{
    ordered o = ordered::object();
    o["AppContentId"] = c.AppContentId;
    o["DownloadableId"] = c.DownloadableId;
    o["Version"] = c.Version;
    o["DLCs"] = stateDLCsJson(c.DLCs);
    o["UseCompatibleGzip"] = c.UseCompatibleGzip;
    o["Mode"] = c.Mode;
    o["RepairFiles"] = c.RepairFiles ? ordered(*c.RepairFiles) : ordered(nullptr);
    return o;
}

ordered contentsJson(const std::map<std::string, AppContentState> &contents)
{
    ordered o = ordered::object();
    for (const auto &[id, content] : contents)
        o[id] = contentJson(content);
    return o;
}

Error readContent(const nlohmann::json &j, AppContentState &c)
{
    utils::JsonFields f(j, "AppContentState");
    f.text("AppContentId", c.AppContentId);
    f.text("DownloadableId", c.DownloadableId);
    f.text("Version", c.Version);
    f.boolean("UseCompatibleGzip", c.UseCompatibleGzip);
    f.integer("Mode", c.Mode);
    if (const nlohmann::json *dlcs = f.find("DLCs"); dlcs && !dlcs->is_null()) {
        c.DLCs.emplace();
        f.objects("DLCs", [&](const nlohmann::json &item) {
            StateDLC dlc;
            utils::JsonFields d(item, "StateDLC");
            d.text("AppContentId", dlc.AppContentId);
            d.text("Version", dlc.Version);
            c.DLCs->push_back(dlc);
            return d.error();
        });
    }
    if (const nlohmann::json *files = f.find("RepairFiles"); files && !files->is_null()) {
        c.RepairFiles.emplace();
        f.textList("RepairFiles", *c.RepairFiles);
    }
    return f.error();
}

Error readContents(const nlohmann::json *j, const char *key,
                   std::map<std::string, AppContentState> &out)
{
    if (!j || j->is_null())
        return {};
    if (!j->is_object())
        return Error(
            fmt::format("json: cannot unmarshal {} into AppState.{}", j->type_name(), key));
    for (const auto &[id, value] : j->items()) {
        if (value.is_null()) {
            out[id] = AppContentState{};
            continue;
        }
        if (!value.is_object())
            return Error(
                fmt::format("json: cannot unmarshal {} into AppContentState", value.type_name()));
        if (Error err = readContent(value, out[id]))
            return err;
    }
    return {};
}

std::optional<AppContentState> entryOf(const std::map<std::string, AppContentState> &contents,
                                       std::int64_t appContentId)
{
    const auto it = contents.find(std::to_string(appContentId));
    if (it == contents.end())
        return std::nullopt;
    return it->second;
}

AppContentState newEntry(std::int64_t appContentId, const std::string &downloadableId,
                         const std::string &version, const std::vector<DLCInfo> &dlcs)
{
    AppContentState entry;
    entry.AppContentId = std::to_string(appContentId);
    entry.DownloadableId = downloadableId;
    entry.Version = version;
    entry.DLCs = toStateDLC(dlcs);
    return entry;
}

Result<std::string> readWhole(File &file)
{
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Error::fromErrno("read", file.path(), errno);
        if (got == 0)
            return data;
        data.append(buffer, std::size_t(got));
    }
}

} // namespace

std::string encodeAppState(const AppStateRecord &r)
{
    ordered o = ordered::object();
    o["Name"] = r.Name;
    o["AppId"] = r.AppId;
    o["HelvoMode"] = r.HelvoMode;
    o["DiskVerifyMode"] = r.DiskVerifyMode;
    o["DownloadConfig"] = r.DownloadConfig ? ordered(*r.DownloadConfig) : ordered(nullptr);
    o["installed_contents"] = contentsJson(r.installed_contents);
    o["staged_contents"] = contentsJson(r.staged_contents);
    o["StateFlag"] = r.StateFlag;
    return o.dump(4);
}

Result<AppStateRecord> decodeAppState(const std::string &text)
{
    Result<nlohmann::json> parsed = utils::parseJson(text);
    if (!parsed.ok())
        return parsed.error();
    const nlohmann::json &j = parsed.value();
    if (j.is_null())
        return AppStateRecord{};
    if (!j.is_object())
        return Error(fmt::format("json: cannot unmarshal {} into AppState", j.type_name()));
    AppStateRecord r;
    utils::JsonFields f(j, "AppState");
    f.text("Name", r.Name);
    f.text("AppId", r.AppId);
    f.integer("HelvoMode", r.HelvoMode);
    f.integer("DiskVerifyMode", r.DiskVerifyMode);
    if (const nlohmann::json *config = f.find("DownloadConfig"); config && !config->is_null()) {
        r.DownloadConfig.emplace();
        f.textMap("DownloadConfig", *r.DownloadConfig);
    }
    f.integer("StateFlag", r.StateFlag);
    if (f.error())
        return f.error();
    if (Error err
        = readContents(f.find("installed_contents"), "installed_contents", r.installed_contents))
        return err;
    if (Error err = readContents(f.find("staged_contents"), "staged_contents", r.staged_contents))
        return err;
    return r;
}

std::optional<std::vector<StateDLC>> toStateDLC(const std::vector<DLCInfo> &list)
{
    if (list.empty())
        return std::nullopt;
    std::vector<StateDLC> out;
    for (const DLCInfo &dlc : list)
        out.push_back(StateDLC{std::to_string(dlc.AppContentId), dlc.VersionCode});
    return out;
}

std::vector<DLCInfo> fromStateDLC(const std::optional<std::vector<StateDLC>> &list)
{
    std::vector<DLCInfo> out;
    if (!list)
        return out;
    for (const StateDLC &dlc : *list) {
        std::int64_t id = 0;
        const char *end = dlc.AppContentId.data() + dlc.AppContentId.size();
        const auto [ptr, ec] = std::from_chars(dlc.AppContentId.data(), end, id);
        if (ec != std::errc() || ptr != end || dlc.AppContentId.empty())
            continue;
        out.push_back(DLCInfo{id, dlc.Version});
    }
    return out;
}

std::string generateDLCApiStr(const std::vector<DLCInfo> &list)
{
    if (list.empty())
        return {};
    ordered array = ordered::array();
    for (const DLCInfo &dlc : list)
        array.push_back(
            ordered{{"app_content_id", dlc.AppContentId}, {"version_code", dlc.VersionCode}});
    return array.dump();
}

std::string fmtDLC(const std::vector<DLCInfo> &list)
{
    if (list.empty())
        return {};
    std::vector<std::string> entries;
    for (const DLCInfo &dlc : list)
        entries.push_back(
            fmt::format("{} : {}", dlc.AppContentId, nlohmann::json(dlc.VersionCode).dump()));
    return fmt::format("{{ {} }}", fmt::join(entries, ", "));
}

std::shared_ptr<AppState> AppState::NewAppState(const EngineSettings &settings,
                                                const std::string &downloadingPath,
                                                std::int64_t appId)
{
    AppStateRecord record;
    record.AppId = std::to_string(appId);
    return std::shared_ptr<AppState>(new AppState(
        settings, downloadingPath + "/" + std::to_string(appId) + "_app.state", std::move(record)));
}

std::shared_ptr<AppState> AppState::InitOrOpenAppState(const EngineSettings &settings,
                                                       const std::string &downloadingPath,
                                                       std::int64_t appId)
{
    if (appId == 0)
        base::ErrorCollector.Panic(Error("AppId must be specified"), "AppId must be specified",
                                   301);
    std::shared_ptr<AppState> empty = NewAppState(settings, downloadingPath, appId);
    Result<File> file = common::fileOperator().fs().open(empty->path(), O_RDONLY | O_CLOEXEC, 0);
    if (!file.ok() && common::IsNotExist(file.error()))
        return empty;
    Result<std::string> content = file.ok() ? readWhole(file.value()) : file.error();
    panicFileError(settings, content.ok() ? Error() : content.error(), "read app state",
                   empty->path(), "", 201);
    Result<AppStateRecord> record = decodeAppState(content.value());
    if (!record.ok()) {
        FR_LOG.withError(record.error()).error("Unable to unmarshal app state writeFile");
        return empty;
    }
    return std::shared_ptr<AppState>(new AppState(settings, empty->path(), record.value()));
}

AppStateRecord AppState::record() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_record;
}

std::optional<AppContentState> AppState::GetInstalledContent(std::int64_t appContentId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return entryOf(m_record.installed_contents, appContentId);
}

std::optional<AppContentState> AppState::GetStagedContent(std::int64_t appContentId) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return entryOf(m_record.staged_contents, appContentId);
}

void AppState::UpdateInstalledContent(std::int64_t appContentId, const std::string &downloadableId,
                                      const std::string &version,
                                      const std::vector<DLCInfo> &targetDLCs)
{
    std::lock_guard<std::mutex> lock(m_lock);
    const std::string id = std::to_string(appContentId);
    m_record.installed_contents[id] = newEntry(appContentId, downloadableId, version, targetDLCs);
    m_record.staged_contents.erase(id);
    updateLocked();
}

void AppState::UpdateStagedContent(std::int64_t appContentId, const std::string &downloadableId,
                                   const std::string &version, const std::vector<DLCInfo> &dlcList,
                                   bool useCompatibleGzip, int mode,
                                   const std::vector<std::string> &repairFiles)
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        AppContentState entry = newEntry(appContentId, downloadableId, version, dlcList);
        entry.UseCompatibleGzip = useCompatibleGzip;
        entry.Mode = mode;
        if (!repairFiles.empty())
            entry.RepairFiles = repairFiles;
        m_record.staged_contents[entry.AppContentId] = entry;
    }
    UpdateStageFlag(4);
}

void AppState::UpdateStageFlag(int stateFlag)
{
    try {
        std::lock_guard<std::mutex> lock(m_lock);
        m_record.StateFlag = stateFlag;
        updateLocked();
    } catch (const base::Exception &) {
        FR_LOG.error("UpdateStageFlag panic", base::currentFailureText());
    }
}

void AppState::ClearStagedContent(std::int64_t appContentId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_record.staged_contents.erase(std::to_string(appContentId));
    updateLocked();
}

void AppState::ClearInstalledContent(std::int64_t appContentId)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_record.installed_contents.erase(std::to_string(appContentId));
    updateLocked();
}

void AppState::Update()
{
    std::lock_guard<std::mutex> lock(m_lock);
    updateLocked();
}

void AppState::Close()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_isClosed = true;
}

void AppState::Remove()
{
    panicFileError(m_settings, common::RemoveAll(m_path), "remove app state", m_path, "", 204);
}

void AppState::updateLocked()
{
    if (m_isClosed) {
        FR_LOG.info("app state is closed, skip update:", m_path);
        return;
    }
    std::string bytes;
    try {
        bytes = encodeAppState(m_record);
    } catch (const nlohmann::json::exception &e) {
        base::ErrorCollector.Panic(Error(e.what()), "Unable to marshal app state writeFile", 100);
    }
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (doUpdate(bytes, common::CalcXXHash(bytes))) {
            FR_LOG.info("app state update success");
            return;
        }
        FR_LOG.error("app state hash check failed, retry flush, retry times:", attempt);
    }
}

bool AppState::doUpdate(const std::string &bytes, const std::string &digest)
{
    common::FileSystem &fs = common::fileOperator().fs();
    const std::string tmp = tempFilePath(m_path);
    if (fs.lstat(tmp).ok()) {
        if (Error err = fs.remove(tmp); err && !common::IsNotExist(err))
            FR_LOG.withError(err).error("remove app state tmp file failed:", tmp, err);
    }
    Result<File> file = common::OpenFileAutoCreate(tmp, O_RDWR | O_TRUNC | O_CLOEXEC, 0666);
    panicFileError(m_settings, file.ok() ? Error() : file.error(), "create app state tmp file",
                   m_path, "", 203);
    File &out = file.value();
    const Error truncated
        = ::ftruncate(out.fd(), 0) == 0 ? Error() : Error::fromErrno("truncate", tmp, errno);
    panicFileError(m_settings, truncated, "truncate app state tmp file", m_path, "", 203);
    panicFileError(m_settings, out.write(bytes), "write app state tmp file", m_path, "", 203);
    panicFileError(m_settings, common::SyncFile(out), "sync app state tmp file", m_path, "", 203);
    panicFileError(m_settings, out.close(), "close app state tmp file", m_path, "", 203);
    panicFileError(m_settings, common::RenameFile(tmp, m_path), "rename app state tmp file", m_path,
                   "", 203);
    FR_LOG.info("rename app state tmp file success:", tmp, "->", m_path);
    // The file is in place; a folder that cannot be synced only weakens its survival of a power
    // loss.
    if (const Error err = common::SyncParentDir(m_path))
        FR_LOG.withError(err).error("sync app state folder failed:", m_path);

    Result<File> check = fs.open(m_path, O_RDONLY | O_CLOEXEC, 0);
    if (!check.ok()) {
        FR_LOG.error("failed to open app state in update check:", m_path, check.error());
        return false;
    }
    Result<std::string> read = readWhole(check.value());
    bool passed = false;
    if (!read.ok()) {
        FR_LOG.error("failed to read app state in update check:", m_path, read.error());
    } else {
        const std::string readDigest = common::CalcXXHash(read.value());
        passed = readDigest == digest;
        if (passed)
            FR_LOG.info("check app state hash success:", m_path, readDigest, digest);
        else
            FR_LOG.error("check app state hash failed:", m_path, readDigest, digest);
    }
    if (Error err = check.value().close())
        FR_LOG.error("failed to close app state in update check:", err);
    return passed;
}

} // namespace fetchrelay::download
