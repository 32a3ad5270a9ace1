#include "BehaviorModel.h"

#include "AppEnvironment.h"
#include "ConfigResp.h"
#include "DiskUtil.h"
#include "LogicRequest.h"
#include "ModelProvider.h"
#include "NotificationsModel.h"
#include "RepositoryModel.h"
#include "SystemInfo.h"
#include "UserSessionModel.h"
#include "WeakSelf.h"
#include "utils.h"

#include <spdlog/spdlog.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QScreen>

namespace {

const char *const kPlatform = "platform";
const char *const kQB806 = "qb806";
const char *const kP731 = "p731";
const char *const kT559 = "t559";
constexpr int kT559GameId = 37;

std::string screenText()
{
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    const QScreen *screen = gui ? gui->primaryScreen() : nullptr;
    const QSize size = screen ? screen->size() : QSize(0, 0);
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

} // namespace

// ---- configuration and posting ----

void BehaviorModel::requestConfig(std::function<void(ModelResult, Behavior::BehaviorConfig::Res)> callback)
{
    LogicRequest().requestBehaviorConfig([weak = weakSelf(this), callback](BehaviorConfigResp response) {
        const Behavior::BehaviorConfig::Res config{response.project_name, response.project_secret,
                                                   response.telvane_auth_token,
                                                   response.telvane_auth_user, response.telvane_url};
        if (const auto self = weak.lock(); self && response.ok && response.code == 200) {
            {
                std::lock_guard<std::mutex> lock(self->m_mutex);
                self->m_config = config;
            }
            if (auto next = self->takeNext())
                self->post(std::move(*next));
        } else if (!(response.ok && response.code == 200)) {
            SPDLOG_WARN("behavior config not received, code {}", response.code);
        }
        if (callback)
            callback(makeModelResult(response), config);
    });
}

void BehaviorModel::raise(const std::string &reporter, const std::string &name, nlohmann::json fields)
{
    Event event{name, reporter, QDateTime::currentMSecsSinceEpoch(), std::move(fields)};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_waiting.size() >= kMaxWaitingEvents) {
            m_waiting.pop_front();
            if (!m_droppedWarned) {
                m_droppedWarned = true;
                SPDLOG_WARN("usage events: more than {} waiting, the oldest are dropped",
                            kMaxWaitingEvents);
            }
        }
        m_waiting.push_back(std::move(event));
    }
    if (auto next = takeNext())
        post(std::move(*next));
}

std::optional<BehaviorModel::Event> BehaviorModel::takeNext()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool usable = m_config && !m_config->telvane_url.empty();
    if (!usable || m_posting || m_waiting.empty())
        return std::nullopt;
    m_posting = true;
    Event next = std::move(m_waiting.front());
    m_waiting.pop_front();
    return next;
}

void BehaviorModel::post(Event event)
{
    Behavior::BehaviorConfig::Res config;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        config = *m_config;
    }
    const auto session = ModelProvider::getModel<UserSessionModel>();
    nlohmann::json common = commonFields();
    common["user_id"] = session ? session->getUserId() : std::string();
    nlohmann::json body = {{"event", event.name},
                           {"reporter", event.reporter},
                           {"time", event.time},
                           {"project_name", config.project_name},
                           {"common", std::move(common)},
                           {"fields", std::move(event.fields)}};
    const nlohmann::json headers = {{"X-Auth-User", config.telvane_auth_user},
                                    {"X-Auth-Token", config.telvane_auth_token},
                                    {"X-Content-Type", "application/json"}};
    const std::string name = event.name;
    LogicRequest().postBehavior(config.telvane_url, headers, std::move(body),
                                [weak = weakSelf(this), name](PostBehaviorResp response) {
        if (!(response.ok && response.code == 200))
            SPDLOG_DEBUG("usage event {} not accepted: {}", name, response.code);
        const auto self = weak.lock();
        if (!self)
            return;
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_posting = false;
        }
        if (auto next = self->takeNext())
            self->post(std::move(*next));
    });
}

nlohmann::json BehaviorModel::commonFields()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_common)
            return *m_common;
    }
    const auto repo = repository();
    nlohmann::json gpus = nlohmann::json::array();
    for (const Util::GpuAdapterInfo &gpu : Util::getGpuNames())
        gpus.push_back(gpu.name.toStdString());
    nlohmann::json common = {
        {"device_id", AppEnvironment::instance().deviceId()},
        {"client_version", Util::clientVersionTag().toStdString()},
        {"channel", repo ? repo->channel() : std::string()},
        {"sub_channel", repo ? repo->subChannel() : std::string()},
        {"os_ver", Util::getOsVersion().toStdString()},
        {"cpu", Util::getCpuArch().brand.toStdString()},
        {"gpus", gpus},
        {"memory_mb", Util::getMemoryStatus().totalMB},
        {"mac", Util::macAddress().toStdString()},
        {"screen", screenText()},
    };
    std::lock_guard<std::mutex> lock(m_mutex);
    m_common = common;
    return common;
}

nlohmann::json BehaviorModel::appFields(int appId)
{
    const auto repo = repository();
    return {{"app_id", appId},
            {"channel", repo ? repo->channel() : std::string()},
            {"sub_channel", repo ? repo->subChannel() : std::string()}};
}

nlohmann::json BehaviorModel::ssdFields()
{
    const auto repo = repository();
    const QString path = repo ? repo->installPath(kT559GameId) : QString();
    return {{"is_ssd", !path.isEmpty() && Util::isSSD(path)}};
}

void BehaviorModel::OnBehavior(const std::string &name, nlohmann::json fields)
{
    raise(kPlatform, name, std::move(fields));
}

void BehaviorModel::OnQB806Behavior(const std::string &name, nlohmann::json fields)
{
    raise(kQB806, name, std::move(fields));
}

void BehaviorModel::raiseTitle(const char *reporter, const char *name)
{
    raise(reporter, name, nlohmann::json::object());
}

void BehaviorModel::reportEvent(const std::string &name)
{
    OnBehavior(name);
}

// ---- downloads and installs ----

void BehaviorModel::installGameStart(int gameId, int downloadType, int downloadScene, bool firstTime)
{
    OnBehavior("install_game_start", {{"related_id", gameId}, {"download_type", downloadType},
                                      {"download_scene", downloadScene},
                                      {"download_first_time", firstTime}});
}

void BehaviorModel::installGameResult(int relatedId, int downloadType, bool success, int downloadScene,
                                      bool firstTime, int eventValue, std::string reason, int useTime,
                                      nlohmann::json patchInfo, std::string channel)
{
    nlohmann::json fields = {{"event_type", 4},           {"event_value", eventValue},
                             {"event_count", 1},          {"related_type", 1},
                             {"related_id", relatedId},   {"download_type", downloadType},
                             {"download_scene", downloadScene},
                             {"download_first_time", firstTime}};
    if (!reason.empty())
        fields["reason"] = reason;
    if (useTime != 0)
        fields["download_use_time"] = useTime;
    if (!patchInfo.is_null() && patchInfo != nlohmann::json::object())
        fields["pactch_info"] = patchInfo;
    if (!channel.empty() && downloadScene != 2)
        fields["game_channel"] = channel;
    OnBehavior(success ? "install_game_success" : "install_game_fail", std::move(fields));
}

void BehaviorModel::downloadPkgProgress(int gameId, int percent, std::int64_t speed)
{
    OnBehavior("download_pkg_progress", {{"related_id", gameId}, {"progress", percent}, {"speed", speed}});
}

void BehaviorModel::downloadPkg(int gameId, int index, std::int64_t packageSize, int downloadType)
{
    OnBehavior("download_pkg", {{"related_id", gameId}, {"index", index},
                                {"package_size", packageSize}, {"download_type", downloadType}});
}

void BehaviorModel::downloadProgressStop(int gameId, int downloadScene)
{
    OnBehavior("download_progress_stop", {{"related_id", gameId}, {"download_scene", downloadScene}});
}

void BehaviorModel::downloadModeFallback(int gameId, std::string originVersion, std::string targetVersion)
{
    OnBehavior("download_mode_fallback", {{"app_id", gameId}, {"app_version", originVersion},
                                          {"update_version", targetVersion}});
}

void BehaviorModel::gameDownloadStopLongtime(int gameId) { OnBehavior("game_download_stop_longtime", {{"related_id", gameId}}); }
void BehaviorModel::unableToAccessPort() { OnBehavior("unable_to_access_port"); }
void BehaviorModel::nuboDownloadStart() { OnBehavior("nubo_download_start"); }
void BehaviorModel::nuboGameDownloadStart(int gameId) { OnBehavior("nubo_game_download_start", {{"related_id", gameId}}); }
void BehaviorModel::newIndexDownloadStart(int gameId) { OnBehavior("new_index_download_start", appFields(gameId)); }
void BehaviorModel::newIndexDownloadFinish(int gameId) { OnBehavior("new_index_download_finish", appFields(gameId)); }
void BehaviorModel::newDiffDownloadStart(int gameId) { OnBehavior("new_diff_download_start", appFields(gameId)); }
void BehaviorModel::newDiffDownloadFinish(int gameId) { OnBehavior("new_diff_download_finish", appFields(gameId)); }
void BehaviorModel::newAssembleStart(int gameId) { OnBehavior("new_assemble_start", appFields(gameId)); }
void BehaviorModel::newAssembleFinish(int gameId) { OnBehavior("new_assemble_finish", appFields(gameId)); }

void BehaviorModel::newAssembleProgress(int gameId, int percent)
{
    nlohmann::json fields = appFields(gameId);
    fields["progress"] = percent;
    OnBehavior("new_assemble_progress", std::move(fields));
}

void BehaviorModel::newMd5Error(int gameId, std::string message)
{
    nlohmann::json fields = appFields(gameId);
    fields["error"] = message;
    OnBehavior("new_md5_error", std::move(fields));
}

void BehaviorModel::updateMergeTime(int gameId, std::int64_t milliseconds)
{
    OnBehavior("update_merge_time", {{"app_id", gameId}, {"duration", milliseconds}});
}

void BehaviorModel::aria2cMissingDetected() { OnBehavior("aria2c_missing_detected"); }
void BehaviorModel::aria2cRestoreSuccess() { OnBehavior("aria2c_restore_success"); }

void BehaviorModel::aria2cRestoreFail(int errorCode, std::string message)
{
    OnBehavior("aria2c_restore_fail", {{"error_code", errorCode}, {"error_msg", message}});
}

void BehaviorModel::u26DownloadChecksum(int state) { OnBehavior("u26_download_checksum", {{"state", state}}); }
void BehaviorModel::pkgRedownloadCheck(int gameId) { OnBehavior("pkg_redownload_check", {{"related_id", gameId}}); }
void BehaviorModel::exitExceptionOnDownloadK204() { OnBehavior("exit_exception_on_download_k204"); }
void BehaviorModel::skyDownloadLimit() { OnBehavior("sky_download_limit"); }
void BehaviorModel::downloadTipsPageView(std::string loginStatus) { OnBehavior("download_tips_page_view", {{"login_status", loginStatus}}); }
void BehaviorModel::channelPkgGameBeginDownload() { OnBehavior("channel_pkg_game_begin_download"); }
void BehaviorModel::channelPkgGameStartNotLogin() { OnBehavior("channel_pkg_game_start_notlogin"); }

// The click source (2 push, 1 rule message, 0 none) and its message ids come from the
// notifications of the game; until those are kept, a click has no source.
namespace {

// "source" and "msg_ids" of a click report: the game's push messages (2), else its rule messages
// (1), else none (0). The game's two lists are used up.
nlohmann::json clickSource(int gameId)
{
    nlohmann::json fields = {{"source", 0}, {"msg_ids", nlohmann::json::array()}};
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    if (!notifications)
        return fields;
    const QList<int> pushIds = notifications->getPushMessages(gameId);
    const QList<int> ruleIds = notifications->getRuleMessages(gameId);
    const QList<int> &ids = !pushIds.isEmpty() ? pushIds : ruleIds;
    if (!ids.isEmpty()) {
        fields["source"] = !pushIds.isEmpty() ? 2 : 1;
        fields["msg_ids"] = std::vector<int>(ids.begin(), ids.end());
    }
    notifications->removePushMessages(gameId);
    notifications->removeRuleMessages(gameId);
    return fields;
}

} // namespace

void BehaviorModel::reportDownloadGameClick(int gameId)
{
    nlohmann::json fields = clickSource(gameId);
    fields["related_id"] = gameId;
    OnBehavior("download_game_click", std::move(fields));
}

void BehaviorModel::reportStartGameClick(int gameId, std::string versionCode, std::string channel)
{
    nlohmann::json fields = clickSource(gameId);
    fields["app_id"] = gameId;
    fields["app_version"] = versionCode;
    fields["game_channel"] = channel;
    OnBehavior("start_game_click", std::move(fields));
}

void BehaviorModel::startGameButtonClick(int appId) { OnBehavior("start_game_button_click", {{"app_id", appId}}); }

void BehaviorModel::gameExeStartFail(int gameId, int errorNumber)
{
    if (errorNumber == 0)
        OnBehavior("game_exe_start_success", {{"app_id", gameId}});
    else
        OnBehavior("game_exe_start_fail", {{"app_id", gameId}, {"event_value", errorNumber}});
}

void BehaviorModel::repairePkg(int gameId) { OnBehavior("repaire_pkg", {{"related_id", gameId}}); }
void BehaviorModel::startFix(int gameId) { OnBehavior("start_fix", {{"related_id", gameId}}); }
void BehaviorModel::fixSuccess(int gameId) { OnBehavior("fix_success", {{"related_id", gameId}}); }
void BehaviorModel::remindDownloadGame(int gameId, int ruleId) { OnBehavior("remind_download_game", {{"related_id", gameId}, {"rule_id", ruleId}}); }
void BehaviorModel::remindContinueDownloadGame(int gameId, int ruleId) { OnBehavior("remind_continue_download_game", {{"related_id", gameId}, {"rule_id", ruleId}}); }
void BehaviorModel::locateClick() { OnBehavior("locate_click"); }
void BehaviorModel::locateSuccess() { OnBehavior("locate_success"); }
void BehaviorModel::locateFail() { OnBehavior("locate_fail"); }
void BehaviorModel::locateAgain() { OnBehavior("locate_again"); }
void BehaviorModel::locateFinish() { OnBehavior("locate_finish"); }
void BehaviorModel::k204GameRunning() { OnBehavior("k204_game_running"); }

// ---- the K6 title ----

void BehaviorModel::krStartGame(std::string channel) { OnBehavior("k6_start_game", {{"game_channel", channel}}); }
void BehaviorModel::orvelK6StartGame() { OnBehavior("orvel_k6_start_game"); }
void BehaviorModel::krStartDownloadFirstGame() { OnBehavior("k6_start_download_first_game", ssdFields()); }
void BehaviorModel::orvelK6StartDownloadFirstGame() { OnBehavior("orvel_k6_start_download_first_game", ssdFields()); }
void BehaviorModel::krStartDownloadFirstGameFinish() { OnBehavior("k6_start_download_first_game_finish"); }
void BehaviorModel::orvelK6StartDownloadFirstGameFinish() { OnBehavior("orvel_k6_start_download_first_game_finish"); }
void BehaviorModel::krStartDownloadGame() { OnBehavior("k6_start_download_game"); }
void BehaviorModel::orvelK6StartDownloadGame() { OnBehavior("orvel_k6_start_download_game"); }
void BehaviorModel::krStartDownloadGameFinish(std::string channel) { OnBehavior("k6_start_download_game_finish", {{"game_channel", channel}}); }
void BehaviorModel::orvelK6StartDownloadGameFinish() { OnBehavior("orvel_k6_start_download_game_finish"); }
void BehaviorModel::krStartPatch() { OnBehavior("k6_start_patch", ssdFields()); }
void BehaviorModel::krPatchFinish() { OnBehavior("k6_patch_finish"); }

// ---- the titles' own reporting ----

void BehaviorModel::qb806Install() { raiseTitle(kQB806, "Install"); }
void BehaviorModel::qb806Update() { raiseTitle(kQB806, "Update"); }
void BehaviorModel::qb806Activation() { raiseTitle(kQB806, "Activation"); }
void BehaviorModel::qb806OpenUrl() { raiseTitle(kQB806, "open_url"); }
void BehaviorModel::qb806LauncherInstallGameSuccess() { raiseTitle(kQB806, "launcher_install_game_success"); }
void BehaviorModel::qb806LauncherInstallGameFail() { raiseTitle(kQB806, "launcher_install_game_fail"); }
void BehaviorModel::qb806LauncherUpdateGameSuccess() { raiseTitle(kQB806, "launcher_update_game_success"); }
void BehaviorModel::qb806LauncherUpdateGameFail() { raiseTitle(kQB806, "launcher_update_game_fail"); }
void BehaviorModel::p731Update() { raiseTitle(kP731, "update"); }
void BehaviorModel::p731Start() { raiseTitle(kP731, "start"); }
void BehaviorModel::t559EnterGame() { raiseTitle(kT559, "EnterGame"); }
void BehaviorModel::t559LaunchGame() { raiseTitle(kT559, "LaunchGame"); }
void BehaviorModel::t559InstallGame() { raiseTitle(kT559, "InstallGame"); }

// ---- sign-in ----

void BehaviorModel::loginClick(std::string costCode, int eventType, int startSeconds)
{
    OnBehavior("login_click", {{"cost_code", costCode}, {"event_type", eventType},
                               {"related_id", startSeconds}});
}

void BehaviorModel::loginFail(int code, std::string reason, int startSeconds)
{
    OnBehavior("login_fail", {{"errorcode", code}, {"reason", reason}, {"related_id", startSeconds}});
}

void BehaviorModel::loginSuccess(int startSeconds)
{
    const qint64 elapsed = QDateTime::currentSecsSinceEpoch() - startSeconds;
    OnBehavior("login_success", {{"related_id", startSeconds}, {"event_value", elapsed}});
}

void BehaviorModel::loginDowngrade() { OnBehavior("login_downgrade"); }
void BehaviorModel::logoutClick() { OnBehavior("logout_click"); }

void BehaviorModel::getTicketFail(int gameId, std::string userId, int loginType, int eventType)
{
    OnBehavior("get_ticket_fail", {{"app_id", gameId}, {"user_id", userId},
                                   {"login_type", loginType}, {"event_type", eventType}});
}

void BehaviorModel::qrLogin(int gameId) { OnBehavior("qr_login", appFields(gameId)); }
void BehaviorModel::qrLoginSuccess(int gameId) { OnBehavior("qr_login_success", appFields(gameId)); }
void BehaviorModel::lastQrLogin(int gameId) { OnBehavior("last_qr_login", appFields(gameId)); }
void BehaviorModel::lastQrLoginChangeAccount(int gameId) { OnBehavior("last_qr_login_change_account", appFields(gameId)); }
void BehaviorModel::lastQrLoginSuccess(int gameId) { OnBehavior("last_qr_login_success", appFields(gameId)); }
void BehaviorModel::qrLoginNormal(int gameId) { OnBehavior("qr_login_normal", appFields(gameId)); }
void BehaviorModel::qrLoginNormalBackQr(int gameId) { OnBehavior("qr_login_normal_back_qr", appFields(gameId)); }
void BehaviorModel::qrLoginNormalClick(int gameId) { OnBehavior("qr_login_normal_click", appFields(gameId)); }
void BehaviorModel::gameInstallerBindSuccessWindowView() { OnBehavior("game_installer_bind_success_window_view"); }
void BehaviorModel::gameInstallerBindFailureWindowView() { OnBehavior("game_installer_bind_failure_window_view"); }
void BehaviorModel::gameInstallerLoginWindowView() { OnBehavior("game_installer_login_window_view"); }

// ---- pages, messages and the rest ----

void BehaviorModel::clickTabStore() { OnBehavior("click_tab_store"); }
void BehaviorModel::clientUiView(std::string pageName) { OnBehavior("clientUiView", {{"page_name", pageName}}); }
void BehaviorModel::closeLauncher() { OnBehavior("close_launcher"); }
void BehaviorModel::moreGameClick() { OnBehavior("more_game_click"); }
void BehaviorModel::storePage() { OnBehavior("store_page"); }
void BehaviorModel::pcMyAccountClick() { OnBehavior("pc_my_account_click"); }
void BehaviorModel::tombrilLaunchApp() { OnBehavior("launch_app"); }
void BehaviorModel::myGameView(int gameId) { OnBehavior("my_game_view", {{"related_id", gameId}}); }

void BehaviorModel::myGameViewFromMsgDetail(int gameId, int msgId)
{
    OnBehavior("my_game_view", {{"from", "msg_detail"}, {"related_id", gameId}, {"msg_id", msgId}});
}

void BehaviorModel::myGameViewFromRuleMsgDesk(int appId, int ruleId)
{
    OnBehavior("my_game_view", {{"from", "rule_msg_desk"}, {"related_type", 1},
                                {"related_id", appId}, {"msg_id", ruleId}});
}

void BehaviorModel::pageView(std::string pageName, int relatedId, int value)
{
    OnBehavior("page_view", {{"page_name", pageName}, {"related_id", relatedId}, {"related_type", value}});
}

void BehaviorModel::searchResultView(QString keyword, bool noResult)
{
    OnBehavior("search_result_view", {{"keyword", keyword.toStdString()}, {"no_result", noResult}});
}

void BehaviorModel::feedbackButtonClick(int from)
{
    OnBehavior(from == 1 ? "game_menu_feedback_button_click" : "navigation_bar_feedback_button_click");
}

void BehaviorModel::customerServiceClick() { OnBehavior("customer_service_click"); }
void BehaviorModel::footballOpenNewsUrl() { OnBehavior("football_open_news_url"); }
void BehaviorModel::gameBannerClick(int gameId, std::string bannerId) { OnBehavior("game_banner_click", {{"related_id", gameId}, {"banner_id", bannerId}}); }

void BehaviorModel::msgDetailShow(bool fromDesktop, int msgId)
{
    OnBehavior("msg_detail_show", {{"from", fromDesktop ? "desk" : "mymsg"}, {"msg_id", msgId}});
}

void BehaviorModel::myMsgView(int msgId) { OnBehavior("my_msg_view", {{"msg_id", msgId}}); }
void BehaviorModel::myMsgClick(int msgId) { OnBehavior("my_msg_click", {{"msg_id", msgId}}); }
void BehaviorModel::deskMsgView(int msgId) { OnBehavior("desk_msg_view", {{"msg_id", msgId}}); }
void BehaviorModel::deskMsgClick(int msgId) { OnBehavior("desk_msg_click", {{"msg_id", msgId}}); }
void BehaviorModel::ruleMsgDeskView(int ruleId) { OnBehavior("rule_msg_desk_view", {{"msg_id", ruleId}}); }
void BehaviorModel::ruleMsgDeskClick(int ruleId) { OnBehavior("rule_msg_desk_click", {{"msg_id", ruleId}}); }
void BehaviorModel::gameCrash(int gameId, int crashType) { OnBehavior("game_crash", {{"app_id", gameId}, {"crash_type", crashType}}); }
void BehaviorModel::gameCrashView(int gameId) { OnBehavior("game_crash_view", {{"app_id", gameId}}); }
void BehaviorModel::gameCrashClickRepair(int gameId) { OnBehavior("game_crash_click_repair", {{"app_id", gameId}}); }
void BehaviorModel::gameCrashClickFeedback(int gameId) { OnBehavior("game_crash_click_feedback", {{"app_id", gameId}}); }
void BehaviorModel::tarnfellCpuView(int appId) { OnBehavior("tarnfell_cpu_view", {{"app_id", appId}}); }
void BehaviorModel::tarnfellCpuClick(int appId) { OnBehavior("tarnfell_cpu_click", {{"app_id", appId}}); }
void BehaviorModel::addFriendButtonClick() { OnBehavior("add_friend_button_click"); }
void BehaviorModel::friendAvatarButtonClick() { OnBehavior("friend_avatar_button_click"); }
void BehaviorModel::acceptFriendButtonClick() { OnBehavior("accept_friend_button_click"); }

// ---- the emulator ----

void BehaviorModel::nuboExpireError(int errorCode) { OnBehavior("nubo_expire_error", {{"errorCode", errorCode}}); }
void BehaviorModel::nuboKillFail(int errorCode, bool master) { OnBehavior("nubo_kill_fail", {{"errorCode", errorCode}, {"master", master}}); }
void BehaviorModel::nuboGameLaunchFail(int gameId, int errorCode) { OnBehavior("nubo_game_launch_fail", {{"app_id", gameId}, {"errorCode", errorCode}}); }
void BehaviorModel::nuboLaunchFail(int gameId, int errorCode) { OnBehavior("nubo_launch_fail", {{"app_id", gameId}, {"errorCode", errorCode}}); }
void BehaviorModel::nuboTapBlockTip() { OnBehavior("nubo_tap_block_tip"); }
void BehaviorModel::nuboInstallStart(int appId) { OnBehavior("nubo_install_start", {{"app_id", appId}}); }
void BehaviorModel::nuboInstallFinish(int appId) { OnBehavior("nubo_install_finish", {{"app_id", appId}}); }
void BehaviorModel::nuboInstallFail(int appId, int errorCode) { OnBehavior("nubo_install_fail", {{"app_id", appId}, {"errorCode", errorCode}}); }
void BehaviorModel::nuboGameInstallStart(int appId) { OnBehavior("nubo_game_install_start", {{"app_id", appId}}); }
void BehaviorModel::nuboGameInstallFinish(int appId) { OnBehavior("nubo_game_install_finish", {{"app_id", appId}}); }
void BehaviorModel::nuboGameInstallFail(int appId, int errorCode) { OnBehavior("nubo_game_install_fail", {{"app_id", appId}, {"errorCode", errorCode}}); }
