// The game library model's tables, its entry lookup and the plain readings of an entry.
#include "MyGamesModel.h"

#include "BrindlePartyModel.h"
#include "HollinModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "SqlModel.h"

#include <spdlog/spdlog.h>

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QDateTime>

#include <algorithm>

namespace {

// A server's text that names a key of the translation catalogue shows that key's text; any other
// text shows as the server sent it.
std::string catalogueText(const std::string &text)
{
    return QCoreApplication::translate("KIV", text.c_str()).toStdString();
}

template <class Entries>
auto findById(Entries &entries, int gameId) -> decltype(&*entries.begin())
{
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [gameId](const auto &entry) { return entry.app_id == gameId; });
    return it == entries.end() ? nullptr : &*it;
}

template <class Map>
auto valueOr(const Map &map, int key, typename Map::mapped_type fallback = {})
{
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

} // namespace

bool isV63Game(int gameId)
{
    return gameId == 1 || gameId == 81;
}

bool isSchemeGameId(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

bool isH5ButtonGame(int gameId)
{
    return gameId == 24 || isSchemeGameId(gameId);
}

// ---- lookup ----

bool MyGamesModel::channelReleased() const
{
    const auto repo = repository();
    return !repo || repo->isChannelReleased();
}

const AppInfo *MyGamesModel::tableEntry(int gameId, bool released) const
{
    if (const AppInfo *entry = findById(m_installed, gameId))
        return entry;
    if (!released && m_touristGame && m_touristGame->app_id == gameId)
        return &*m_touristGame;
    const auto detail = m_details.find(gameId);
    return detail == m_details.end() ? nullptr : &detail->second;
}

std::optional<AppInfo> MyGamesModel::storedEntry(int gameId) const
{
    const auto repo = repository();
    if (!repo)
        return std::nullopt;
    const std::string text = repo->gameInfo(gameId).toStdString();
    if (text.empty())
        return std::nullopt;
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    AppInfo entry;
    bool usable = document.is_object();
    if (usable) {
        try {
            from_json(document, entry);
        } catch (const nlohmann::json::exception &error) {
            SPDLOG_WARN("stored GameInfo of game {} is unreadable: {}", gameId, error.what());
            usable = false;
        }
    }
    if (usable && entry.app_id == gameId)
        return entry;
    SPDLOG_WARN("stored GameInfo of game {} is unusable and removed", gameId);
    repo->removeGameInfo(gameId);
    return std::nullopt;
}

std::optional<AppInfo> MyGamesModel::findEntry(int gameId) const
{
    return readEntry(gameId, [](const AppInfo &entry) { return entry; });
}

bool MyGamesModel::hasGameInfo(int gameId) const
{
    return readEntry(gameId, [](const AppInfo &) { return true; }).has_value();
}

bool MyGamesModel::existGame(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return findById(m_installed, gameId) || m_details.count(gameId) > 0;
}

void MyGamesModel::storeEntry(const AppInfo &entry)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (AppInfo *installed = findById(m_installed, entry.app_id))
            *installed = entry;
        else if (findById(m_brief, entry.app_id))
            m_installed.push_back(entry);
        else
            m_details[entry.app_id] = entry;
    }
    const auto repo = repository();
    if (repo && repo->hasVersionCode(entry.app_id)) {
        nlohmann::json document;
        to_json(document, entry);
        repo->setGameInfo(entry.app_id, QString::fromStdString(document.dump(0, ' ', true)));
    }
}

std::vector<AppInfo> MyGamesModel::installedGameList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed;
}

std::vector<CommonDataType::InstalledGameBrief> MyGamesModel::installedGameBriefList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_brief;
}

bool MyGamesModel::isInBriefList(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return findById(m_brief, gameId) != nullptr;
}

bool MyGamesModel::isInstalledBriefListEmpty() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_brief.empty();
}

AppInfo MyGamesModel::getTouristGame() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_touristGame.value_or(AppInfo());
}

void MyGamesModel::removeInstalledGame(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto sameId = [gameId](const auto &entry) { return entry.app_id == gameId; };
    m_installed.erase(std::remove_if(m_installed.begin(), m_installed.end(), sameId),
                      m_installed.end());
    m_brief.erase(std::remove_if(m_brief.begin(), m_brief.end(), sameId), m_brief.end());
}

void MyGamesModel::clearUserData()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_installed.clear();
    m_brief.clear();
    m_startTickets.clear();
    m_launchIdentities.clear();
    m_qrUuids.clear();
    m_qrCodes.clear();
    m_startRecords.clear();
    m_ownPlayingApps.clear();
    m_pendingLoginGame = 0;
    m_lastSearch = SearchTopNData();
}

// ---- the entry's library record ----

bool MyGamesModel::supportMultiPkg(int gameId) const
{
    return entryField(gameId, &AppInfo::multi_pkg_support);
}

std::vector<MultiPkgInfo> MyGamesModel::getMultiPkgInfo(int gameId) const
{
    return entryField(gameId, &AppInfo::multi_pkg_info);
}

QStringList MyGamesModel::getMultiPkgIds(int gameId) const
{
    QStringList ids;
    for (const MultiPkgInfo &entry : getMultiPkgInfo(gameId))
        ids << QString::fromStdString(entry.pkg_index);
    return ids;
}

bool MyGamesModel::getAppType(int gameId) const
{
    return getAppTypeValue(gameId) == 3;
}

QString MyGamesModel::getPatchMd5FilePath(int gameId) const
{
    return QString::fromStdString(extendField(gameId, &GameClientConfig::patchmd5_file_path));
}

// ---- plain readings ----

int MyGamesModel::getAppContentId(int gameId) const { return entryField(gameId, &AppInfo::app_content_id); }
int MyGamesModel::getAppTypeValue(int gameId) const { return entryField(gameId, &AppInfo::app_type); }
bool MyGamesModel::isAppType4(int gameId) const { return getAppTypeValue(gameId) == 4; }
std::string MyGamesModel::getGameName(int gameId) const { return entryField(gameId, &AppInfo::app_name); }
std::string MyGamesModel::getDeveloper(int gameId) const { return entryField(gameId, &AppInfo::developer); }
std::string MyGamesModel::getAppBuildPkgIcon(int gameId) const { return entryField(gameId, &AppInfo::app_build_pkg_icon); }
std::string MyGamesModel::getGameImage(int gameId) const { return entryField(gameId, &AppInfo::main_image); }
std::string MyGamesModel::getGameLibraryLogo(int gameId) const { return entryField(gameId, &AppInfo::game_library_logo); }
std::string MyGamesModel::getBackgroundImage(int gameId) const { return entryField(gameId, &AppInfo::background_image); }
std::string MyGamesModel::getBackgroundVideo(int gameId) const { return entryField(gameId, &AppInfo::background_video); }
std::string MyGamesModel::getGameAppChannel(int gameId) const { return entryField(gameId, &AppInfo::game_appchannel); }
std::string MyGamesModel::getGameCostCenterCode(int gameId) const { return entryField(gameId, &AppInfo::game_cost_center_code); }
std::string MyGamesModel::getGamePathSelectTips(int gameId) const { return catalogueText(entryField(gameId, &AppInfo::game_path_select_tips)); }
std::string MyGamesModel::getForceUninstallTips(int gameId) const { return entryField(gameId, &AppInfo::force_uninstall_tips); }
std::string MyGamesModel::getButtonGradient(int gameId) const { return entryField(gameId, &AppInfo::button_gradient); }
std::string MyGamesModel::getButtonTextColor(int gameId) const { return entryField(gameId, &AppInfo::button_text_color); }
std::string MyGamesModel::getDlProgBarColor(int gameId) const { return entryField(gameId, &AppInfo::dl_prog_bar_color); }
std::string MyGamesModel::getDlcRedPointColor(int gameId) const { return entryField(gameId, &AppInfo::dlc_red_point_color); }
std::string MyGamesModel::getActivitiesAndNewsWebviewDisplayStyle(int gameId) const { return entryField(gameId, &AppInfo::activities_and_news_webview_display_style); }
std::string MyGamesModel::getBannersDisplayStyle(int gameId) const { return entryField(gameId, &AppInfo::banners_display_style); }
bool MyGamesModel::getDownloadFallbackClassic(int gameId) const { return entryField(gameId, &AppInfo::download_fallback_classic); }
bool MyGamesModel::getRepairUseClassic(int gameId) const { return entryField(gameId, &AppInfo::repair_use_classic); }
bool MyGamesModel::getGameDiscussionOpen(int gameId) const { return entryField(gameId, &AppInfo::game_discussion_open); }
bool MyGamesModel::getShowPlatformAfterGameExit(int gameId) const { return entryField(gameId, &AppInfo::show_platform_after_game_exit); }
bool MyGamesModel::getShowOptAutoLaunchAfterDl(int gameId) const { return entryField(gameId, &AppInfo::show_opt_auto_launch_after_dl); }
bool MyGamesModel::getOptAutoLaunchAfterDlDefault(int gameId) const { return entryField(gameId, &AppInfo::opt_auto_launch_after_dl_default_val); }
bool MyGamesModel::getAutoUpdate(int gameId) const { return entryField(gameId, &AppInfo::pkg_auto_update); }
bool MyGamesModel::getRegLimitOpen(int gameId) const { return entryField(gameId, &AppInfo::reg_limit_open); }
bool MyGamesModel::isGameShutdown(int gameId) const { return entryField(gameId, &AppInfo::shutdown) != 0; }
int MyGamesModel::getInstallPathMaxLength(int gameId) const { return entryOr<int>(gameId, [](const AppInfo &e) { return e.install_path_max_length; }, 150); }
int MyGamesModel::getDlcRedPointNum(int gameId) const { return entryField(gameId, &AppInfo::dlc_red_point_num); }
int MyGamesModel::getGameLibraryActivityNewsSync(int gameId) const { return entryField(gameId, &AppInfo::game_library_activity_news_sync); }
RegLimitStatus MyGamesModel::getGameRegLimit(int gameId) const { return entryField(gameId, &AppInfo::reg_limit); }
TitleValue MyGamesModel::getOptionalStartupParam(int gameId) const { return entryField(gameId, &AppInfo::optional_startup_param); }
InstallActions MyGamesModel::getInstallScript(int gameId) const { return entryField(gameId, &AppInfo::install_script); }
std::vector<GameOwnedPath> MyGamesModel::getGameOwnedPaths(int gameId) const { return entryField(gameId, &AppInfo::game_owned_paths); }
std::vector<TitledLink> MyGamesModel::getBanners(int gameId) const { return entryField(gameId, &AppInfo::banners); }
MainActivity MyGamesModel::getMainActivity(int gameId) const { return entryField(gameId, &AppInfo::main_activity); }
std::vector<QuickAccessItem> MyGamesModel::getQuickAccess(int gameId) const { return entryField(gameId, &AppInfo::quick_access); }
std::vector<PlatformDisplay> MyGamesModel::getOfficialAccounts(int gameId) const { return entryField(gameId, &AppInfo::official_accounts); }
std::vector<TextIconAccount> MyGamesModel::getTextIconOfficialAccounts(int gameId) const { return entryField(gameId, &AppInfo::text_icon_official_accounts); }
std::vector<AppDlcEntry> MyGamesModel::getDlcs(int gameId) const { return entryField(gameId, &AppInfo::dlcs); }
std::vector<DlcOption> MyGamesModel::getDlcOptionList(int gameId) const { return entryField(gameId, &AppInfo::dlc_options); }
std::vector<GameMenuItem> MyGamesModel::getMenuItems(int gameId) const { return entryField(gameId, &AppInfo::menu_items); }
InstallPrevention MyGamesModel::getUninstallTips(int gameId) const { return entryField(gameId, &AppInfo::uninstall_tips); }
MinorStatus MyGamesModel::getNewgameTips(int gameId) const { return entryField(gameId, &AppInfo::newgame_tips); }
GameClientConfig MyGamesModel::getExtendData(int gameId) const { return entryField(gameId, &AppInfo::extend_data); }

std::string MyGamesModel::getScreenshotFolderPath(int gameId) const { return extendField(gameId, &GameClientConfig::screenshot_folder_path); }
std::string MyGamesModel::getSystemRequirementIntroUrl(int gameId) const { return extendField(gameId, &GameClientConfig::system_requirement_intro_url); }
std::string MyGamesModel::getLocalIpcSettingPath(int gameId) const { return extendField(gameId, &GameClientConfig::local_ipc_setting_path); }
std::string MyGamesModel::getNuboGamePkgName(int gameId) const { return extendField(gameId, &GameClientConfig::nubo_game_pkg_name); }
bool MyGamesModel::getNeedAdminPermission(int gameId) const { return extendField(gameId, &GameClientConfig::need_admin_permission); }
bool MyGamesModel::getRunDxSetup(int gameId) const { return extendField(gameId, &GameClientConfig::run_dx_setup); }
bool MyGamesModel::getIntegrateSdk(int gameId) const { return extendField(gameId, &GameClientConfig::integrate_sdk); }
bool MyGamesModel::getShowThirdPartyAccountLoginOption(int gameId) const { return extendField(gameId, &GameClientConfig::show_third_party_account_login_option); }
bool MyGamesModel::getCloseThirdPartyAccountLoginTips(int gameId) const { return extendField(gameId, &GameClientConfig::close_third_party_account_login_tips); }
bool MyGamesModel::getNuboStartupAdminRequired(int gameId) const { return extendField(gameId, &GameClientConfig::nubo_game_startup_admin_required); }
bool MyGamesModel::getMustEnPath(int gameId) const { return extendField(gameId, &GameClientConfig::must_en_path); }
bool MyGamesModel::getShowDxOption(int gameId) const { return extendField(gameId, &GameClientConfig::show_dx_option); }
bool MyGamesModel::getShowInstalledGameDetect(int gameId) const { return extendField(gameId, &GameClientConfig::show_installed_game_detect); }
bool MyGamesModel::getHideDownloadingTips(int gameId) const { return extendField(gameId, &GameClientConfig::hide_downloading_tips); }
bool MyGamesModel::getHidePatchPhaseInstallSize(int gameId) const { return extendField(gameId, &GameClientConfig::hide_patch_phase_install_size); }
bool MyGamesModel::getShowNetworkProbeOption(int gameId) const { return extendField(gameId, &GameClientConfig::show_network_probe_option); }
bool MyGamesModel::getSupportMultiOpen(int gameId) const { return extendField(gameId, &GameClientConfig::support_multi_open); }
bool MyGamesModel::getCanIgnoreProtectionFilesFail(int gameId) const { return extendField(gameId, &GameClientConfig::can_ignore_protection_files_fail); }
int MyGamesModel::getMsgPopupDisplaySeconds(int gameId) const { return extendField(gameId, &GameClientConfig::msg_popup_display_seconds); }
std::int64_t MyGamesModel::getGameServerOpenTime(int gameId) const { return extendField(gameId, &GameClientConfig::game_server_open_time); }
std::int64_t MyGamesModel::getNuboFirstReservedDiskSpace(int gameId) const { return extendField(gameId, &GameClientConfig::nubo_first_reserved_disk_space); }
std::int64_t MyGamesModel::getNuboNonFirstReservedDiskSpace(int gameId) const { return extendField(gameId, &GameClientConfig::nubo_non_first_reserved_disk_space); }

std::string MyGamesModel::getActivitiesAndNewsWebview(int gameId) const
{
    return entryOr<std::string>(gameId, [](const AppInfo &e) { return e.activities_and_news_webview.url; });
}

std::string MyGamesModel::getMainActivityDisplayStyle(int gameId) const
{
    const std::string style = entryField(gameId, &AppInfo::main_activity_display_style);
    return style.empty() ? "v1" : style;
}

std::pair<std::string, std::string> MyGamesModel::getGamePageBottomTips(int gameId) const
{
    return entryOr<std::pair<std::string, std::string>>(gameId, [](const AppInfo &e) {
        return std::make_pair(e.extend_data.game_page_bottom_tips,
                              e.extend_data.game_page_buttom_tips_bgcolor);
    });
}

std::pair<std::string, std::string> MyGamesModel::getCadpaAgeLevel(int gameId) const
{
    return entryOr<std::pair<std::string, std::string>>(gameId, [](const AppInfo &e) {
        return std::make_pair(e.cadpa_age_level_icon, e.cadpa_age_level_link);
    });
}

bool MyGamesModel::isAvailableInRegion(int gameId) const
{
    return !entryField(gameId, &AppInfo::is_in_unavailable_region);
}

bool MyGamesModel::isTrialExpired(int gameId) const
{
    const auto trial = readEntry(gameId, [](const AppInfo &e) {
        return std::make_pair(e.is_free_trial != 0, e.free_trial.end_time);
    });
    return trial && trial->first
           && static_cast<std::int64_t>(trial->second) < QDateTime::currentSecsSinceEpoch();
}

bool MyGamesModel::isMainButtonLimited(int gameId) const
{
    return entryOr<bool>(gameId, [](const AppInfo &e) {
        return e.main_button_limit.is_limited || (e.reg_limit_open && e.reg_limit.is_limited);
    });
}

bool MyGamesModel::isInstallScriptRequired(int gameId) const
{
    return entryOr<bool>(gameId, [](const AppInfo &e) { return e.install_script.is_required; });
}

std::vector<UpdateAction> MyGamesModel::getUpdateActions(int gameId) const
{
    return entryOr<std::vector<UpdateAction>>(
        gameId, [](const AppInfo &e) { return e.install_script.update_actions; });
}

std::uint64_t MyGamesModel::getWebviewConfig(int gameId) const
{
    const WebviewConfig size = extendField(gameId, &GameClientConfig::webview_config);
    return static_cast<std::uint32_t>(size.width)
           | (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size.height)) << 32);
}

std::vector<NewsTab> MyGamesModel::getActivitiesAndNews(int gameId) const
{
    return entryOr<std::vector<NewsTab>>(gameId, [](const AppInfo &e) {
        if (!e.activities_and_news_tabs.empty())
            return e.activities_and_news_tabs;
        std::vector<NewsTab> tabs;
        if (!e.activities_and_news.tops.empty())
            tabs.push_back({e.activities_and_news.tops, e.activities_and_news.more_url, {}, {}});
        return tabs;
    });
}

std::string MyGamesModel::getGameIcon(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto *brief = findById(m_brief, gameId);
    return brief ? brief->icon : std::string();
}

std::string MyGamesModel::getMultiPkgInstalledDesc(int gameId) const
{
    std::string text;
    for (const MultiPkgInfo &package : getMultiPkgInfo(gameId)) {
        if (package.installed_desc.empty())
            continue;
        if (!text.empty())
            text += '\n';
        text += package.installed_desc;
    }
    return text;
}

std::string MyGamesModel::getRecommendedPkgIndex(int gameId) const
{
    const std::vector<MultiPkgInfo> packages = getMultiPkgInfo(gameId);
    if (packages.empty())
        return std::to_string(gameId);
    const auto recommended = std::find_if(packages.begin(), packages.end(),
                                          [](const MultiPkgInfo &p) { return p.is_rec; });
    return recommended != packages.end() ? recommended->pkg_index : packages.front().pkg_index;
}

const MultiPkgInfo *MyGamesModel::currentPackage(const std::vector<MultiPkgInfo> &packages,
                                                 const QString &pkgIndex) const
{
    if (packages.empty())
        return nullptr;
    const std::string index = pkgIndex.toStdString();
    const auto match = std::find_if(packages.begin(), packages.end(),
                                    [&index](const MultiPkgInfo &p) { return p.pkg_index == index; });
    return match != packages.end() ? &*match : &packages.front();
}

std::string MyGamesModel::packageField(int gameId, std::string MultiPkgInfo::*field)
{
    const std::vector<MultiPkgInfo> packages = getMultiPkgInfo(gameId);
    if (packages.empty())
        return {};
    const auto repo = repository();
    const MultiPkgInfo *package = currentPackage(packages, repo ? repo->pkgIndex(gameId) : QString());
    return package->*field;
}

std::string MyGamesModel::getPatcherParams(int gameId)
{
    // Only the package of the current index counts here: no first-entry fall-back.
    const std::vector<MultiPkgInfo> packages = getMultiPkgInfo(gameId);
    const auto repo = repository();
    const std::string index = repo ? repo->pkgIndex(gameId).toStdString() : std::string();
    for (const MultiPkgInfo &package : packages) {
        if (package.pkg_index == index)
            return package.patcher_params;
    }
    return {};
}

std::string MyGamesModel::getGreyStartupPath(int gameId) { return packageField(gameId, &MultiPkgInfo::grey_startup_path); }
std::string MyGamesModel::getGreyWorkingDirectory(int gameId) { return packageField(gameId, &MultiPkgInfo::grey_working_directory); }
std::string MyGamesModel::getGreyConfigAddr(int gameId) { return packageField(gameId, &MultiPkgInfo::grey_config_addr); }
std::string MyGamesModel::getDiskSpaceTips(int gameId) { return packageField(gameId, &MultiPkgInfo::disk_space_warning); }

GameItemInfo MyGamesModel::getDownloadItemInfo(int gameId)
{
    GameItemInfo item;
    const auto copy = [&item](int id, const std::string &name, const std::string &icon) {
        item.gameId = id;
        item.name = QString::fromStdString(name);
        item.iconUrl = QString::fromStdString(icon);
    };
    if (channelReleased()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (const AppInfo *entry = findById(m_installed, gameId))
            copy(entry->app_id, entry->display_name, entry->icon);
        else if (const auto *brief = findById(m_brief, gameId))
            copy(brief->app_id, brief->display_name, brief->icon);
        return item;
    }
    const int mainId = getAppGroupMainAppId(gameId);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (mainId != 0 && mainId != gameId) {
        if (const auto detail = m_details.find(gameId); detail != m_details.end())
            copy(detail->second.app_id, detail->second.display_name, detail->second.icon);
    }
    if (item.name.isEmpty() && item.iconUrl.isEmpty() && item.gameId < 1 && m_touristGame)
        copy(m_touristGame->app_id, m_touristGame->display_name, m_touristGame->icon);
    return item;
}

GameItemInfo MyGamesModel::getToolAppDownloadItemInfo(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_toolApps, gameId);
}

// ---- app groups ----

int MyGamesModel::getAppGroupMainAppId(int gameId) const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto &[mainId, group] : m_appGroups) {
            const auto &members = group.flatten_app_ids;
            if (mainId == gameId || std::find(members.begin(), members.end(), gameId) != members.end())
                return mainId;
        }
    }
    return entryField(gameId, &AppInfo::group_main_app_id);
}

std::vector<int> MyGamesModel::getAppGroupMembers(int mainAppId) const
{
    return getAppGroup(mainAppId).flatten_app_ids;
}

AppGroupData MyGamesModel::getAppGroup(int mainAppId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_appGroups, mainAppId);
}

bool MyGamesModel::isGroup132Game(int gameId) const
{
    return gameId == 95 || isGroup132Only(gameId);
}

bool MyGamesModel::isGroup132Only(int gameId) const
{
    return gameId == 132 || getAppGroupMainAppId(gameId) == 132;
}

int MyGamesModel::alternateGameIdOf(int gameId)
{
    switch (gameId) {
    case 58:
        return 45;
    case 136:
        return 131;
    default:
        return gameId;
    }
}

int MyGamesModel::resolveStartGameId(int gameId) const
{
    if (gameId == 45) {
        if (const auto hollin = ModelProvider::getModel<HollinModel>())
            gameId = hollin->getCurrentGameId();
    }
    if (gameId == 131) {
        if (const auto party = ModelProvider::getModel<BrindlePartyModel>())
            gameId = party->currentGameId();
    }
    return gameId;
}

void MyGamesModel::switchBrindleGameId(int baseId, int gameId)
{
    if (baseId == 45) {
        if (const auto hollin = ModelProvider::getModel<HollinModel>())
            hollin->setCurrentGameId(gameId);
    } else if (baseId == 131) {
        if (const auto party = ModelProvider::getModel<BrindlePartyModel>())
            party->switchGameId(gameId);
    }
}

// ---- the saved accounts ----

bool MyGamesModel::hasSavedAccount(int gameId) const
{
    return isInBriefList(gameId);
}

std::string MyGamesModel::getSavedAccountTicket(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto *brief = findById(m_brief, gameId);
    return brief ? brief->game_id : std::string();
}

std::string MyGamesModel::getAccountServiceGameId(int gameId) const
{
    return getSavedAccountTicket(gameId);
}

// ---- session and page state ----

void MyGamesModel::setGamePageStage(int stage)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_gamePageStage == stage)
            return;
        m_gamePageStage = stage;
    }
    emit sigGamePageStageChanged(stage);
}

void MyGamesModel::setPendingLoginGame(bool clear, int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pendingLoginGame = clear ? 0 : gameId;
}

bool MyGamesModel::isNotPendingLoginGame(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pendingLoginGame != gameId;
}

void MyGamesModel::setAutoUpdateMark(int gameId, bool autoUpdate)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (autoUpdate)
        m_autoUpdateMarks.insert(gameId);
    else
        m_autoUpdateMarks.erase(gameId);
}

bool MyGamesModel::isAutoUpdate(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_autoUpdateMarks.count(gameId) > 0;
}

bool MyGamesModel::isQuickAccessTipShown(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_quickAccessTipShown.count(gameId) > 0;
}

void MyGamesModel::setQuickAccessTipShown(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_quickAccessTipShown.insert(gameId);
}

void MyGamesModel::setStartTicket(int gameId, const std::string &ticket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_startTickets[gameId] = ticket;
}

std::string MyGamesModel::getStartTicket(int gameId) const
{
    if (getAppTypeValue(gameId) == 0)
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_startTickets, gameId);
}

void MyGamesModel::setNuboLaunchIdentity(int gameId, const std::string &identity)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_launchIdentities[gameId] = identity;
}

std::string MyGamesModel::getNuboLaunchIdentity(int gameId) const
{
    if (!getAppType(gameId))
        return {};
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_launchIdentities, gameId);
}

void MyGamesModel::setOwnPlayingApps(std::vector<PlayingApp> apps)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_ownPlayingApps = std::move(apps);
}

std::vector<PlayingApp> MyGamesModel::ownPlayingApps() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_ownPlayingApps;
}

void MyGamesModel::clearQrCodeUuid(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_qrUuids.erase(gameId);
}

void MyGamesModel::clearQrCodeLoginCode(int gameId)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_qrCodes.erase(gameId);
}

std::string MyGamesModel::getQrCodeUuid(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_qrUuids, gameId);
}

std::string MyGamesModel::getQrCodeLoginCode(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_qrCodes, gameId);
}

int MyGamesModel::getGameDownloadField(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto record = m_startRecords.find(gameId);
    return record == m_startRecords.end() ? -1 : record->second.tick_record_id;
}

int MyGamesModel::getDownloadErrorState(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_errorStates, gameId, 0);
}

void MyGamesModel::setDownloadErrorState(int gameId, int state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errorStates[gameId] = state;
}

SearchTopNData MyGamesModel::lastSearch() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lastSearch;
}

GameRelateCheckResult MyGamesModel::gameRelateCheckResult(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto stored = m_checkResults.find(gameId);
    if (stored == m_checkResults.end())
        return {};
    return {stored->second.result == 0, catalogueText(stored->second.msg), stored->second.link};
}

NetworkProbConfigData MyGamesModel::getNetworkProbConfig(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return valueOr(m_networkProbe, gameId);
}

std::vector<NewsTab> MyGamesModel::getAppActivityNewsTabs(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto cached = m_activityNews.find(gameId);
    if (cached == m_activityNews.end())
        return {};
    const AppActivityNewsData &news = cached->second;
    if (!news.activities_and_news_tabs.empty())
        return news.activities_and_news_tabs;
    return {{news.activities_and_news.tops, news.activities_and_news.more_url, {}, {}}};
}

std::vector<TitledLink> MyGamesModel::getAppActivityNews(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto cached = m_activityNews.find(gameId);
    return cached == m_activityNews.end() ? std::vector<TitledLink>() : cached->second.banners;
}

DriftwingServerInfo MyGamesModel::driftwingServerInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_driftwing;
}

bool MyGamesModel::allOtherGamesHidden(int gameId) const
{
    const auto sql = ModelProvider::getModel<SqlModel>();
    const QList<int> hidden = sql ? sql->hiddenGames() : QList<int>();
    const int ownGroup = getAppGroupMainAppId(gameId);
    const int own = ownGroup > 0 ? ownGroup : gameId;
    for (const CommonDataType::InstalledGameBrief &entry : installedGameBriefList()) {
        const int group = getAppGroupMainAppId(entry.app_id);
        const int counted = group > 0 ? group : entry.app_id;
        if (counted != own && !hidden.contains(entry.app_id) && !hidden.contains(counted))
            return false;
    }
    return true;
}

bool MyGamesModel::isLastVisibleGame(int gameId) const
{
    return allOtherGamesHidden(gameId);
}
