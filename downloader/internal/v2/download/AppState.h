// The app state file "<app id>_app.state" in the game's downloading folder: per content of the
// app, the installed version and the version a download is building, with the last state flag
// and the local overrides. The client reads the same file, so its text form is fixed: JSON, four
// blanks per level, keys in record order, map keys in byte order, absent lists and maps null.
// Every write replaces the file through a temporary file and is read back and checked.
#pragma once

#include "EngineSettings.h"

#include "base/task/Error.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fetchrelay::download {

// A DLC as the command line and the service name it.
struct DLCInfo
{
    std::int64_t AppContentId = 0; // "app_content_id"
    std::string VersionCode;       // "version_code"
};

// A DLC as the app state file holds it.
struct StateDLC
{
    std::string AppContentId;
    std::string Version;
};

struct AppContentState
{
    std::string AppContentId;
    std::string DownloadableId;
    std::string Version;
    std::optional<std::vector<StateDLC>> DLCs;
    bool UseCompatibleGzip = false;
    int Mode = 0; // staged: 1 first download, 2 update, 3 repair; installed: 0
    std::optional<std::vector<std::string>> RepairFiles;
};

// The file's record.
struct AppStateRecord
{
    std::string Name;
    std::string AppId;
    int HelvoMode = 0;
    int DiskVerifyMode = 0;
    std::optional<std::map<std::string, std::string>> DownloadConfig;
    std::map<std::string, AppContentState> installed_contents;
    std::map<std::string, AppContentState> staged_contents;
    int StateFlag = 0;
};

// The file's text; nlohmann::json::type_error for a text that is not UTF-8.
std::string encodeAppState(const AppStateRecord &record);
// The record of a file's text; a missing or null content map reads as empty.
Result<AppStateRecord> decodeAppState(const std::string &text);

// None for an empty list.
std::optional<std::vector<StateDLC>> toStateDLC(const std::vector<DLCInfo> &list);
// Entries whose AppContentId is a decimal integer, in order.
std::vector<DLCInfo> fromStateDLC(const std::optional<std::vector<StateDLC>> &list);
// [{"app_content_id":n,"version_code":"v"},...]; empty text for an empty list.
std::string generateDLCApiStr(const std::vector<DLCInfo> &list);
// "{ 7 : \"1.2\", 8 : \"2\" }"; empty text for an empty list.
std::string fmtDLC(const std::vector<DLCInfo> &list);

class AppState
{
public:
    // The stored record of app `appId` in `downloadingPath`, or an empty one when there is none
    // or it does not decode. App id 0 raises 301; a read error the file failure 201.
    static std::shared_ptr<AppState> InitOrOpenAppState(const EngineSettings &settings,
                                                        const std::string &downloadingPath,
                                                        std::int64_t appId);
    // An empty record; nothing is written.
    static std::shared_ptr<AppState> NewAppState(const EngineSettings &settings,
                                                 const std::string &downloadingPath,
                                                 std::int64_t appId);

    AppStateRecord record() const;
    std::optional<AppContentState> GetInstalledContent(std::int64_t appContentId) const;
    std::optional<AppContentState> GetStagedContent(std::int64_t appContentId) const;

    // Sets the installed entry, drops the staged one and writes; a write failure ends the run.
    void UpdateInstalledContent(std::int64_t appContentId, const std::string &downloadableId,
                                const std::string &version, const std::vector<DLCInfo> &targetDLCs);
    // Sets the staged entry, then UpdateStageFlag(4).
    void UpdateStagedContent(std::int64_t appContentId, const std::string &downloadableId,
                             const std::string &version, const std::vector<DLCInfo> &dlcList,
                             bool useCompatibleGzip, int mode,
                             const std::vector<std::string> &repairFiles);
    // Sets the flag and writes; a write failure is logged and the caller goes on.
    void UpdateStageFlag(int stateFlag);
    // Drops the staged entry of the content and writes; a write failure ends the run (203).
    void ClearStagedContent(std::int64_t appContentId);
    // Drops the installed record of the content (its folder no longer holds that version).
    void ClearInstalledContent(std::int64_t appContentId);
    // Writes the file (code 203 for a temporary file that cannot be made, written or moved).
    void Update();
    // A closed record is never written again.
    void Close();
    // Deletes the file (file failure 204).
    void Remove();

    const std::string &path() const { return m_path; }

private:
    AppState(const EngineSettings &settings, std::string path, AppStateRecord record)
        : m_settings(settings)
        , m_path(std::move(path))
        , m_record(std::move(record))
    {}
    void updateLocked();
    bool doUpdate(const std::string &bytes, const std::string &digest);

    const EngineSettings &m_settings;
    const std::string m_path;
    mutable std::mutex m_lock;
    AppStateRecord m_record;
    bool m_isClosed = false;
};

} // namespace fetchrelay::download
