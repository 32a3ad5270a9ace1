// Usage events: each operation builds one event and posts it to the analytics service.
//
// The analytics service's address and credentials come from the project configuration
// (requestConfig). Until a usable configuration exists (a reply with code 200 and a non-empty
// address), events wait in a queue of at most 500, the oldest dropped first; then they are posted
// in the order they were raised, one after the other. Posting is fire and forget: a failure is
// logged at debug level and not retried. The configuration's secret and token never reach a log
// line.
//
// An event is the JSON object {"event", "reporter" ("platform", or a title's own reporter),
// "time" (milliseconds since 1970), "project_name", "common" {device_id, client_version,
// channel, sub_channel, os_ver, cpu, gpus, memory_mb, mac, screen "WxH", user_id}, "fields"}.
// It carries no token, cookie or ticket. The common fields are gathered on the first event and
// kept; user_id is read for each event (empty while nobody is signed in).
//
// Every operation may be called from any thread.
#pragma once

#include "Model.h"
#include "ModelResult.h"
#include "MyGamesTypes.h"

#include <nlohmann/json.hpp>

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

class BehaviorModel : public QObject, public Model
{
    Q_OBJECT

public:
    static constexpr int kModelId = 14;
    static constexpr std::size_t kMaxWaitingEvents = 500;

    void init() override {}
    void uninit() override {}

    // Asks the analytics service for the project configuration and keeps its five texts on a
    // reply with code 200, replacing earlier ones. The callback (may be empty) runs on the GUI
    // thread, also after a failure.
    void requestConfig(std::function<void(ModelResult, Behavior::BehaviorConfig::Res)> callback);

    // Posts the event `name` with the extra fields (a JSON object) for the platform.
    void OnBehavior(const std::string &name, nlohmann::json fields = nlohmann::json::object());
    // The same for the QB806 title's own reporting.
    void OnQB806Behavior(const std::string &name, nlohmann::json fields = nlohmann::json::object());
    // A bare event.
    void reportEvent(const std::string &name);

    // ---- downloads and installs ----
    void installGameStart(int gameId, int downloadType, int downloadScene, bool firstTime);
    // "install_game_success" or "install_game_fail".
    void installGameResult(int relatedId, int downloadType, bool success, int downloadScene,
                           bool firstTime, int eventValue, std::string reason, int useTime,
                           nlohmann::json patchInfo, std::string channel);
    void downloadPkgProgress(int gameId, int percent, std::int64_t speed);
    void downloadPkg(int gameId, int index, std::int64_t packageSize, int downloadType);
    void downloadProgressStop(int gameId, int downloadScene);
    void downloadModeFallback(int gameId, std::string originVersion, std::string targetVersion);
    void gameDownloadStopLongtime(int gameId);
    void unableToAccessPort();
    void nuboDownloadStart();
    void nuboGameDownloadStart(int gameId);
    void newIndexDownloadStart(int gameId);
    void newIndexDownloadFinish(int gameId);
    void newDiffDownloadStart(int gameId);
    void newDiffDownloadFinish(int gameId);
    void newAssembleStart(int gameId);
    void newAssembleFinish(int gameId);
    void newAssembleProgress(int gameId, int percent);
    void newMd5Error(int gameId, std::string message);
    void updateMergeTime(int gameId, std::int64_t milliseconds);
    void aria2cMissingDetected();
    void aria2cRestoreSuccess();
    void aria2cRestoreFail(int errorCode, std::string message);
    void u26DownloadChecksum(int state);
    void pkgRedownloadCheck(int gameId);
    void exitExceptionOnDownloadK204();
    void skyDownloadLimit();
    void downloadTipsPageView(std::string loginStatus);
    void channelPkgGameBeginDownload();
    void channelPkgGameStartNotLogin();
    // The two click reports name the messages that led to the click: "source" 2 with the game's
    // push messages, else 1 with its rule messages, else 0; both lists are then removed. On the
    // GUI thread, where the notifications model keeps the lists.
    void reportDownloadGameClick(int gameId);
    void reportStartGameClick(int gameId, std::string versionCode, std::string channel);
    void startGameButtonClick(int appId);
    void gameExeStartFail(int gameId, int errorNumber);
    void repairePkg(int gameId);
    void startFix(int gameId);
    void fixSuccess(int gameId);
    void remindDownloadGame(int gameId, int ruleId);
    void remindContinueDownloadGame(int gameId, int ruleId);
    void locateClick();
    void locateSuccess();
    void locateFail();
    void locateAgain();
    void locateFinish();
    void k204GameRunning();

    // ---- the K6 title ----
    void krStartGame(std::string channel);
    void orvelK6StartGame();
    void krStartDownloadFirstGame();
    void orvelK6StartDownloadFirstGame();
    void krStartDownloadFirstGameFinish();
    void orvelK6StartDownloadFirstGameFinish();
    void krStartDownloadGame();
    void orvelK6StartDownloadGame();
    void krStartDownloadGameFinish(std::string channel);
    void orvelK6StartDownloadGameFinish();
    void krStartPatch();
    void krPatchFinish();

    // ---- the titles' own reporting ----
    void qb806Install();
    void qb806Update();
    void qb806Activation();
    void qb806OpenUrl();
    void qb806LauncherInstallGameSuccess();
    void qb806LauncherInstallGameFail();
    void qb806LauncherUpdateGameSuccess();
    void qb806LauncherUpdateGameFail();
    void p731Update();
    void p731Start();
    void t559EnterGame();
    void t559LaunchGame();
    void t559InstallGame();

    // ---- sign-in ----
    // `startSeconds`: when the sign-in began, seconds since 1970.
    void loginClick(std::string costCode, int eventType, int startSeconds);
    void loginFail(int code, std::string reason, int startSeconds);
    void loginSuccess(int startSeconds);
    void loginDowngrade();
    void logoutClick();
    void getTicketFail(int gameId, std::string userId, int loginType, int eventType);
    void qrLogin(int gameId);
    void qrLoginSuccess(int gameId);
    void lastQrLogin(int gameId);
    void lastQrLoginChangeAccount(int gameId);
    void lastQrLoginSuccess(int gameId);
    void qrLoginNormal(int gameId);
    void qrLoginNormalBackQr(int gameId);
    void qrLoginNormalClick(int gameId);
    void gameInstallerBindSuccessWindowView();
    void gameInstallerBindFailureWindowView();
    void gameInstallerLoginWindowView();

    // ---- pages, messages and the rest ----
    void clickTabStore();
    void clientUiView(std::string pageName);
    void closeLauncher();
    void moreGameClick();
    void storePage();
    void pcMyAccountClick();
    void tombrilLaunchApp();
    void myGameView(int gameId);
    void myGameViewFromMsgDetail(int gameId, int msgId);
    void myGameViewFromRuleMsgDesk(int appId, int ruleId);
    void pageView(std::string pageName, int relatedId, int value);
    void searchResultView(QString keyword, bool noResult);
    // 1: from the game menu.
    void feedbackButtonClick(int from);
    void customerServiceClick();
    void footballOpenNewsUrl();
    void gameBannerClick(int gameId, std::string bannerId);
    void msgDetailShow(bool fromDesktop, int msgId);
    void myMsgView(int msgId);
    void myMsgClick(int msgId);
    void deskMsgView(int msgId);
    void deskMsgClick(int msgId);
    void ruleMsgDeskView(int ruleId);
    void ruleMsgDeskClick(int ruleId);
    void gameCrash(int gameId, int crashType);
    void gameCrashView(int gameId);
    void gameCrashClickRepair(int gameId);
    void gameCrashClickFeedback(int gameId);
    void tarnfellCpuView(int appId);
    void tarnfellCpuClick(int appId);
    void addFriendButtonClick();
    void friendAvatarButtonClick();
    void acceptFriendButtonClick();

    // ---- the emulator ----
    void nuboExpireError(int errorCode);
    void nuboKillFail(int errorCode, bool master);
    void nuboGameLaunchFail(int gameId, int errorCode);
    void nuboLaunchFail(int gameId, int errorCode);
    void nuboTapBlockTip();
    void nuboInstallStart(int appId);
    void nuboInstallFinish(int appId);
    void nuboInstallFail(int appId, int errorCode);
    void nuboGameInstallStart(int appId);
    void nuboGameInstallFinish(int appId);
    void nuboGameInstallFail(int appId, int errorCode);

private:
    struct Event
    {
        std::string name;
        std::string reporter;
        std::int64_t time = 0;
        nlohmann::json fields;
    };

    void raise(const std::string &reporter, const std::string &name, nlohmann::json fields);
    void raiseTitle(const char *reporter, const char *name);
    // Takes the next event when one may be posted now.
    std::optional<Event> takeNext();
    void post(Event event);
    nlohmann::json commonFields();
    nlohmann::json appFields(int appId);
    nlohmann::json ssdFields();

    std::mutex m_mutex;
    std::optional<Behavior::BehaviorConfig::Res> m_config;
    std::deque<Event> m_waiting;
    bool m_posting = false;
    bool m_droppedWarned = false;
    std::optional<nlohmann::json> m_common;
};
