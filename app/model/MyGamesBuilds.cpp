// The game library model's builds, versions and download information.
#include "MyGamesModel.h"

#include "DlcModel.h"

#include "LauncherConfig.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "utils/K204Editions.h"
#include "utils/TitlePaths.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Writes the records as a compact JSON list through the to_json of their type. No records give
// "[]", which callers can tell from the empty string the getters below return for an unknown game.
template <class Record>
std::string jsonText(const std::vector<Record> &records)
{
    nlohmann::json list = nlohmann::json::array();
    for (const Record &record : records) {
        nlohmann::json element;
        to_json(element, record);
        list.push_back(std::move(element));
    }
    return list.dump();
}

// The installed DLCs of a "game/<id>/dlcs" text (a JSON list of {app_content_id, version_code});
// an empty text is an empty list. False when the text cannot be read.
bool readDlcList(const std::string &text, std::vector<DlcVersion> &dlcs)
{
    dlcs.clear();
    if (text.empty())
        return true;
    // With exceptions off, malformed text gives a discarded value; it is not an array, so it fails
    // the same test as valid JSON of another kind.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array())
        return false;
    try {
        for (const nlohmann::json &element : list) {
            DlcVersion dlc;
            from_json(element, dlc);
            dlcs.push_back(dlc);
        }
    } catch (const nlohmann::json::exception &) {
        // A field that from_json rejects ends the reading; `dlcs` then still holds the entries
        // before it, so callers must not use the list after false.
        return false;
    }
    return true;
}

// Ids 7 and 9 give "[7,9]", no DLCs give "[]"; the versions are left out.
std::string dlcIdsText(const std::vector<DlcVersion> &dlcs)
{
    std::string text = "[";
    for (std::size_t i = 0; i < dlcs.size(); ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(dlcs[i].app_content_id);
    }
    return text + "]";
}

// Hidden and system entries count too, so a folder with nothing but a dot file is not empty. A
// missing folder gives false, like an empty one.
bool folderHasEntries(const QString &path)
{
    const QDir folder(path);
    return folder.exists() && !folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                                | QDir::System).isEmpty();
}

} // namespace

bool MyGamesModel::hasGameLastBuild(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastBuilds.count(gameId) > 0;
}

// Both maps change under one lock, so no other holder of the mutex finds the tags of a build that
// is gone.
void MyGamesModel::removeGameLastBuild(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lastBuilds.erase(gameId);
    m_lastBuildTags.erase(gameId);
}

// Compares the stored DLC list with the build's, by id and version and in any order: {7 v1, 9 v2}
// matches {9 v2, 7 v1}, but not {7 v1, 9 v3}. With equal sizes the one-way search is enough as
// long as the build lists no DLC twice. `parsed` tells an unreadable list from a differing one, as
// both return false. Without a repository the installed list counts as empty.
bool MyGamesModel::installedDlcsMatch(int gameId, const std::vector<DlcVersion> &buildDlcs,
                                      bool &parsed)
{
    const auto repo = repository();
    std::vector<DlcVersion> installed;
    parsed = readDlcList(repo ? repo->dlcs(gameId) : std::string(), installed);
    if (!parsed)
        return false;
    if (installed.size() != buildDlcs.size())
        return false;
    return std::all_of(buildDlcs.begin(), buildDlcs.end(), [&installed](const DlcVersion &dlc) {
        return std::any_of(installed.begin(), installed.end(), [&dlc](const DlcVersion &own) {
            return own.app_content_id == dlc.app_content_id && own.version_code == dlc.version_code;
        });
    });
}

// True when the recorded last build differs from what is installed. Versions are compared for
// equality, not order, so installed "1.3" against a build "1.2" is an update too. Without a build
// record or an installed version there is nothing to compare and the answer is false.
bool MyGamesModel::isBuildUpdateAvailable(int gameId)
{
    std::optional<GameLastBuildItem> build;
    {
        // The record is copied, so it stays valid once the lock is released and the repository is
        // read without holding m_mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = m_lastBuilds.find(gameId); it != m_lastBuilds.end())
            build = it->second;
    }
    if (!build)
        return false;
    const auto repo = repository();
    const std::string installed = repo ? repo->versionCode(gameId).toStdString() : std::string();
    if (installed.empty())
        return false;
    if (installed != build->version_code)
        return true;
    bool parsed = false;
    const bool same = installedDlcsMatch(gameId, build->v2_dlcs, parsed);
    // With equal versions only the DLCs decide; an unreadable list is not taken as a difference.
    return parsed && !same;
}

// Not the opposite of isBuildUpdateAvailable: without a build record, an installed version or a
// readable DLC list both are false. It locks m_mutex itself, and a std::mutex cannot be locked
// twice by one thread, so callers must call it before taking the lock.
bool MyGamesModel::matchesInstalledBuild(int gameId)
{
    std::optional<GameLastBuildItem> build;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const auto it = m_lastBuilds.find(gameId); it != m_lastBuilds.end())
            build = it->second;
    }
    const auto repo = repository();
    const std::string installed = repo ? repo->versionCode(gameId).toStdString() : std::string();
    if (!build || installed.empty() || installed != build->version_code)
        return false;
    bool parsed = false;
    return installedDlcsMatch(gameId, build->v2_dlcs, parsed);
}

std::string MyGamesModel::getLastBuildVersion(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::string() : it->second.version_code;
}

std::string MyGamesModel::getInstalledBuildVersion(int gameId)
{
    const auto repo = repository();
    return repo ? repo->versionCode(gameId).toStdString() : std::string();
}

std::string MyGamesModel::getBuildInfosOriginVersion(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::string() : it->second.app_origin_version;
}

// The tags are kept as text in a map of their own and returned unchanged, whereas the other tag
// getters build JSON from a record.
std::string MyGamesModel::getGameLastBuildGrayScaleTags(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuildTags.find(gameId);
    return it == m_lastBuildTags.end() ? std::string() : it->second;
}

std::string MyGamesModel::getGameLastBuildDlcs(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::string() : jsonText(it->second.v2_dlcs);
}

// Chooses the record by the installed state: the update record when the installed build is the
// last one, otherwise the full download's. A match without an update record gives an empty string
// and does not fall back.
std::string MyGamesModel::getGameInfosOriginVersion(int gameId)
{
    const bool update = matchesInstalledBuild(gameId);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (update) {
        const auto it = m_updateInfo.find(gameId);
        return it == m_updateInfo.end() ? std::string() : it->second.app_origin_version;
    }
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? std::string() : it->second.app_origin_version;
}

std::string MyGamesModel::getFullDownloadVersionCode(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? std::string() : it->second.main_content.version_code;
}

std::string MyGamesModel::getFullDownloadGrayScaleTags(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? std::string() : jsonText(it->second.main_content.grayscale_tags);
}

std::string MyGamesModel::getFullDownloadDlcs(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? std::string() : jsonText(it->second.main_content.v2_dlcs);
}

// This and the next getters read the update record; the getFullDownload ones read the same fields
// of the full record.
std::string MyGamesModel::getGameVersionCode(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it == m_updateInfo.end() ? std::string() : it->second.main_content.version_code;
}

std::string MyGamesModel::getGameVersionGrayScaleTags(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it == m_updateInfo.end() ? std::string() : jsonText(it->second.main_content.grayscale_tags);
}

std::string MyGamesModel::getGameVersionDlcs(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it == m_updateInfo.end() ? std::string() : jsonText(it->second.main_content.v2_dlcs);
}

std::string MyGamesModel::getGameVersionText(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it == m_updateInfo.end() ? std::string() : it->second.update_text;
}

// An existing update record wins even when its subtitle is empty; the full record is used only
// when there is no update record.
std::string MyGamesModel::getJointDesc(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (const auto update = m_updateInfo.find(gameId); update != m_updateInfo.end())
        return update->second.sub_title;
    const auto full = m_downloadInfo.find(gameId);
    return full == m_downloadInfo.end() ? std::string() : full->second.sub_title;
}

std::string MyGamesModel::getOriginVersion(int gameId) const
{
    return getBuildInfosOriginVersion(gameId);
}

DownloadData MyGamesModel::getDownloadData(int gameId)
{
    // An update download (the flag the download request stores) takes the update record fetched
    // for it: the full record still describes the installed build.
    const auto repo = repository();
    const bool matches = matchesInstalledBuild(gameId);
    const bool updating = repo && repo->updateFlag(gameId);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (matches || updating) {
        const auto it = m_updateInfo.find(gameId);
        if (it != m_updateInfo.end())
            return it->second.main_content;
        // No update record was found. A matching build then gives empty data, while a mere update
        // flag goes on to the full record.
        if (matches)
            return DownloadData();
    }
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? DownloadData() : it->second.main_content;
}

// Reads the full download record, unlike getGameVersionCode and its siblings, which read the
// update record.
DownloadData MyGamesModel::getGameVersionRecord(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? DownloadData() : it->second.main_content;
}

GameDownloadInfoData MyGamesModel::getGameVersionInfo(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? GameDownloadInfoData() : it->second;
}

bool MyGamesModel::isShortcutRebuildForced(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it != m_updateInfo.end() && it->second.rebuild_shortcut == 1;
}

std::vector<UpdateAction> MyGamesModel::getVersionUpdateActions(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_updateInfo.find(gameId);
    return it == m_updateInfo.end() ? std::vector<UpdateAction>()
                                    : it->second.main_content.install_script.update_actions;
}

// Takes the actions from the last-build record, whether or not that build is the installed one;
// getVersionUpdateActions takes them from the update record.
std::vector<UpdateAction> MyGamesModel::getInstalledBuildUpdateActions(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::vector<UpdateAction>() : it->second.update_actions;
}

std::vector<DownloadFileEntry> MyGamesModel::getDownloadFiles(int gameId, bool forUpdate) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (forUpdate) {
        const auto it = m_updateInfo.find(gameId);
        return it == m_updateInfo.end() ? std::vector<DownloadFileEntry>()
                                         : it->second.main_content.files;
    }
    const auto it = m_downloadInfo.find(gameId);
    return it == m_downloadInfo.end() ? std::vector<DownloadFileEntry>()
                                       : it->second.main_content.files;
}

std::string MyGamesModel::getFirstDownloadFileName(int gameId, bool forUpdate) const
{
    // getDownloadFiles takes m_mutex itself and returns a copy, so the lock must not be held here.
    const std::vector<DownloadFileEntry> files = getDownloadFiles(gameId, forUpdate);
    return files.empty() ? std::string() : files.front().path;
}

// Tries three sources in order: the fixed name for a K204 edition, the last build's name unless it
// is empty, then the name stored in the repository. The inner block ends the lock before the
// repository is asked.
std::string MyGamesModel::getRunningProcessName(int gameId)
{
    if (isK204EditionId(gameId))
        return TitlePaths::gameExeName;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_lastBuilds.find(gameId);
        if (it != m_lastBuilds.end() && !it->second.running_process_name.empty())
            return it->second.running_process_name;
    }
    const auto repo = repository();
    return repo ? repo->runningProcessName(gameId).toStdString() : std::string();
}

std::string MyGamesModel::getRunningProcessPaths(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::string() : it->second.running_process_paths;
}

std::string MyGamesModel::getUninstallProcessName(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? std::string() : it->second.uninstall_process_name;
}

// An unreadable list gives "[]", not the ids read before the bad entry.
std::string MyGamesModel::getDownloadDlcIds(int gameId)
{
    const auto repo = repository();
    std::vector<DlcVersion> installed;
    if (!repo || !readDlcList(repo->dlcs(gameId), installed))
        return "[]";
    return dlcIdsText(installed);
}

// Falls back to the installed DLCs when no target is stored or it cannot be read. A stored "[]" is
// a readable target without DLCs, so it gives "[]" and no fallback.
std::string MyGamesModel::getTargetDlcIds(int gameId)
{
    const auto repo = repository();
    std::vector<DlcVersion> target;
    const std::string stored = repo ? repo->targetDlcs(gameId) : std::string();
    if (stored.empty() || !readDlcList(stored, target))
        return getDownloadDlcIds(gameId);
    return dlcIdsText(target);
}

bool MyGamesModel::hasInstalledPackage(int gameId)
{
    const auto repo = repository();
    if (!repo)
        return false;
    const QStringList packages = getMultiPkgIds(gameId);
    return std::any_of(packages.begin(), packages.end(), [&](const QString &package) {
        return !repo->gameVersionCode(gameId, package.toStdString()).isEmpty();
    });
}

// A K204 edition answers from its configuration without the lock; another game has the size in its
// last-build record, with 0 when there is none.
std::int64_t MyGamesModel::getK204NeededSpace(int gameId) const
{
    if (isK204EditionId(gameId))
        return LauncherConfig::instanceForGame(gameId)->getRequiredSpace();
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_lastBuilds.find(gameId);
    return it == m_lastBuilds.end() ? 0 : it->second.size;
}

// A `dlcId` of -1 stands for the game itself; other ids are looked up in the DLC model, with 0
// when it is absent.
std::int64_t MyGamesModel::getNeededDownloadSize(int gameId, int dlcId) const
{
    if (dlcId == -1)
        return getK204NeededSpace(gameId);
    const auto dlcs = ModelProvider::getModel<DlcModel>();
    return dlcs ? dlcs->getDlcDownloadSize(gameId, dlcId) : 0;
}

// The version is looked up under the id that alternateGameIdOf returns for `gameId`.
bool MyGamesModel::hasGameDownload(int gameId)
{
    const auto repo = repository();
    return repo && !repo->gameVersionCode(alternateGameIdOf(gameId)).isEmpty();
}

// True when the repository still records a version but the files are gone: no install path, an
// empty or missing install folder, or an empty or missing folder of the start program. A game
// without a recorded version has nothing to uninstall.
bool MyGamesModel::checkForceUninstall(int gameId)
{
    const auto repo = repository();
    if (!repo || repo->gameVersionCode(gameId).isEmpty())
        return false;
    // An emulator game lives inside the emulator: its package file goes once installed.
    if (isEmulatorApp(gameId))
        return false;
    const QString installFolder = repo->installPath(gameId);
    if (installFolder.isEmpty() || !folderHasEntries(installFolder))
        return true;
    const QString startup = repo->startupPath(gameId);
    if (startup.isEmpty())
        return false;
    // With "/games/a" and "bin/run.exe" the folder tested is "/games/a/bin"; the program file
    // itself is not looked for, so other files there are enough for false.
    const QFileInfo program(QDir(installFolder).filePath(startup));
    return !folderHasEntries(program.absolutePath());
}
