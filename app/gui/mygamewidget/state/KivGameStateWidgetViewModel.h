// The logic behind one game's main button: it owns the game's state machine with its widget,
// connects to the models' signals for its game, turns a click into the state's action and drives
// the widget through its Delegate. Its operations are spread over one source file per concern
// (set-up and wiring, click dispatch and game start, ...).
//
// Held by its widget through a shared pointer; delayed and pool-thread work holds only a weak
// reference and does nothing once the view model is gone. GUI thread only.
#pragma once

#include "LibraryData.h"
#include "StartupData.h"
#include "ViewParams.h"

#include <QHostInfo>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

#include <string>
#include <vector>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

class CommonConfirmDialog;
class CommonLeftConfirmTextDialog;
class CommonRepairConfirmDialog;
class FloatMessageBase;
class GameLifecycleExitDialog;
class GameSettings;
class HideGameTip;
class KivDialogGameCrashed;
class KivDlcDialog;
class KivMenu;
class KivMenuItem;
class KivNetWorkCheckDialog;
class KivPushDialog;
class QTimer;
class QrCodeSignIn;
class QWidget;
class QWidgetAction;
class RepairNotOKDialog;
class RepairOKDialog;
class RequestVerifyDialog;
class VerfiyOKDialog;
class VerifyNotOKAndSkipDialog;
class VerifyNotOKDialog;

namespace fsm {
class FSM;
}

struct DlcEntry;
struct GameMenuItem;

class KivGameStateWidgetViewModel : public QObject,
                                    public std::enable_shared_from_this<KivGameStateWidgetViewModel>
{
    Q_OBJECT
    friend class GameStateViewTest;

public:
    // What the view model asks of its widget.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateDownloadProgress(int gameId, const QString &progress,
                                            const QString &currentSize, const QString &totalSize,
                                            const QString &speed, const QString &downloadStatus)
            = 0;
        virtual void updateProgressTips(int gameId, const QString &progress, const QString &tips,
                                        const QString &downloadStatus)
            = 0;
        // Applies the machine's current state to the whole launch area.
        virtual void updateGameState() = 0;
        virtual void resetProgress() = 0;
        // Presses the button's main part a moment later, so that the click takes the player's
        // road.
        virtual void animateClick() = 0;
        virtual void applyGameColors(const QString &buttonGradient, const QString &progressBarColor)
            = 0;
        virtual void setBadgeCount(int count) = 0;
        virtual void setMenuDot(bool visible, const QString &colour) = 0;
        // True blocks the signals of the button's menu part, false restores them.
        virtual void setMenuOpen(bool open) = 0;
        virtual void setProgressPercent(int percent) = 0;
        virtual void setButtonDisabled(bool disabled) = 0;
        virtual void setVerifyProgress(float percent) = 0;
        virtual void refreshGameColors() = 0;
        virtual void setVerifying(bool verifying) = 0;
        virtual void setStateIcon(const QString &icon, const QString &textImage) = 0;
    };

    explicit KivGameStateWidgetViewModel(Delegate *delegate);
    ~KivGameStateWidgetViewModel() override;

    // Reads the game id, connects the models, creates the game's machine and resets it; once.
    void setup(ViewParams params);

    int gameId() const { return m_gameId; }
    // The game's machine; null before setup.
    fsm::FSM *machine() const { return m_fsm.get(); }

    // The id of another running game of this game's project code, or -1 (also for the games that
    // are exempt from the cross-device checks).
    int otherRunningGameId() const;
    // The pointer rests on the button (true) or has left it; ignored for games that need
    // administrator rights.
    void setHoverState(bool hover);
    // Whether the button offers the sign-in with another provider's account.
    bool thirdPartyLoginAllowed() const;
    // For the U26 titles (52, 79, 82): restores the main window when minimised, activates it and
    // raises it above the others.
    void bringMainWindowForward();
    // Context menu and DLC actions.
    // Builds the game's menu afresh for the current state and pops it up at the global anchor
    // (the menu part's top-right corner); returns at once.
    void showContextMenu(const QPoint &anchor);
    // Shows the dot on the menu part in Start while a DLC option not yet seen is offered.
    void updateDlcOptionDot();
    // The prompt to uninstall a game whose install folder is gone; made once, opened again.
    void showForceUninstallDialog();

    // Version label, feedback log and reports.
    bool appVersionLabelVisible() const;
    QString appVersionLabelText() const;
    // The diagnostic lines written just before the feedback page opens.
    void writeLogBeforeFeedBack() const;

public slots:
    void onUpdateFSMState(int gameId);
    void onUpdate(int gameId);
    void onCancel();

    // A simulated click that acts only in the Start state.
    void onClickGameStart(int gameId);
    // A simulated click in any state.
    void onStartGame(int gameId);
    // The click dispatch; the hint is only logged.
    void start(int hint);
    // The last step before a launch, after every pre-start check passed.
    void start();
    void startGame(int gameId, bool isMultiStartGame = false);
    void onConfirmRepair();

    // Download and install actions.
public:
    // The download click: records the start for the usage reports, then looks up the web API's
    // host; the download goes on only when it resolves.
    void downloadAction();
    // After every download check passed: the game's download information, or the emulator first.
    void prepareGameDownload();
    // Asks for the build with the given DLCs (installed ones first) and then updates.
    void downloadDlcAction(std::vector<int> app_content_ids);
    // Game 1 installed by the platform's installer whose whitelist file matches none of the
    // listed values (or no installer flag, or no list) must be reinstalled.
    bool needReInstall(int gameId);
public slots:
    void onLookupDownloadHost(const QHostInfo &info);
    void onAppDownloadCheckAck(int gameId, CommonDataType::AppDownloadCheckItem item);
    void onFetchAndDownloadGameAck(int gameId, bool hasData);
    void onInstall(int gameId, const QString &progress);
    void onInstallError(int errorCode, int gameId);
    void onDownloadVerify(int gameId, float progress);

    // Update actions and build information.
public:
    // Moves the button to Update (or starts an automatic update) when an update is to be shown,
    // else restores it.
    void onUpdateBuildInfo();
    // The build-information check, at most once a minute unless forced; also runs an uninstall
    // that was requested from outside the client.
    void updateBuildInfo(bool force, bool anyState);
    // The answer of the last-build request: an update to show, or the pending start request.
    void processGameUpdate();
    void updateGameStateToUpdate(bool mode);
    void updateGame(int gameId);
    // The emulator's update download, from its installed to its update version code.
    void downloadNuboUpdate();
public slots:
    void onUpdateStatus(int gameId, int status);
    void onUpdateGameInfo(int gameId);

    // Download errors.
public slots:
    void onError(int errorCode, int gameId);

    // Verification, repair, crash and uninstall.
    void onVerifyStart(int gameId, int gameContentId);
    void onVerifyDone(int gameid, int gameContentId, bool isNeed);
    void onConfirmVerify();
    void onCheckValidatyStart(int gameId);
    void onCheckValidatyDone(int gameId, bool isValid);
    void onRepairStart(int gameId);
    void onRepairSuccess(int gameId);
    void onRepairError(int gameId, qlonglong size, int errorCode = 0);
    void onCrashRepairCheckValidatyStart(int gameId);
    void onCrashRepairCheckValidatyDone(int gameId, bool isValid);
    void onCrashRepairDialog(int gameId);
    void onGameCrashed(int gameId, int exitCode);
    void onUninstallAction();
    void onConfirmUninst();
    void onUninstallGame(int gameId, int gameContentId);
    void onRemoveGameFromServer(int gameId, bool ok);
    void onResetGameStatus(int gameId);
    void onRepositionFinish(int gameId, int code);

    // Context menu and DLC actions.
    void onGameSetting();
    // The hide action: the confirmation float, whose acceptance asks the library to hide the game.
    void onHideGame();

    // Version label, feedback log, network check and reports.
    void onNetworkCheck();
    void showNetworkCheckDlg();
    void onReport(int gameId, QString progress, QString currentSize, QString totalSize,
                  QString speed, QString downloadStatus);
    void onReport(int gameId, QString progress, QString currentSize, QString totalSize,
                  QString speed);
    void onReportVersion2(int gameId, QString progress, QString tips, int stage,
                          QString downloadStatus);
    void onReportEx(int gameId, int progress);

    // Build, platform and hardware checks.
    void onRemindUpdatePlatform(int gameId, bool required);
    void onRemindUpdatePlatformForAutoUpdate(int gameId, bool required);

    // Startup checks and tips.
    void onStartupTipsAck(int gameId, std::string tips);
    void onStartupCheckAck(int gameId, bool canStartup,
                           std::vector<CommonDataType::StartupLimitInfo> errors,
                           CommonDataType::GameLifecycleMonitorConf monitorConf);

    // Account checks, QR-code sign-in and game status.
    void onCheckCrossDeviceLoginAck(int gameId);
    void onVskLoginAck(int gameId, bool success);
    void onLogout();
    void onMultiGame();
    void onMultiSwitched(int newMultiId, int oldMultiId);
    void onSwitchGame(int gameId);
    void onGameStatus(int gameId, int status);
    void onSudoVerifyStatus(int gameId, bool enter);
    // A minimised main window does nothing; any other state refreshes the last game's build
    // information.
    void onWindowState(int status);

    // Emulator runtime events.
    void onNuboAppLaunchFinished(int gameId);
    void onNuboAppLaunchError(int gameId, int errorCode);
    void onNuboAppClose(int gameId);
    void onNuboAppCrash(int gameId);
    void onNuboAppUninstallFinished(int gameId);
    void onNuboPlayerShutdown(int gameId);
    void onNuboPlayerRuntimeError(int gameId);
    void onNuboLaunchPlayerError(int gameId, int errorCode);
    void onNuboNetworkError(int gameId, int errorCode);

    // Emulator game package installation.
    void onNuboAppInstallFinished(int gameId);
    void onNuboAppInstallError(int gameId, int errorCode);

public:
    // Emulator game package installation: hands the downloaded package to the emulator.
    void installNuboGame();

    // Emulator version check and build information.
    // The emulator is installed: the stored flag, then the bridge; clears the flag when the
    // bridge finds none.
    bool isNuboInstall();
    // Asks the emulator's latest build; the reply starts the emulator's or the game's update, the
    // game's download, or resets the button.
    void checkNuboVersion();
    // Asks the emulator's latest build, then runs the common-build check.
    void checkNuboCommonBuild();
    // Asks the latest builds of the emulator (for an emulator game) and of the game.
    void requestLastBuilds();
    // Moves a Start or Starting button to Update when the emulator's latest build differs from
    // the installed one; otherwise restores the button.
    void onNuboUpdateBuildInfo();
    // The queue notice: another emulator game's package download holds the emulator.
    void showMulDownloadTips();

private:
    void setupConnection();
    std::weak_ptr<KivGameStateWidgetViewModel> weakSelf();

    // Click dispatch.
    void pauseAction();
    void resumeAction();
    void stopAction();
    void stopRunningGame();
    void offlineAction();
    void removeOfflineGame();
    int toStartGameId(int gameId) const;
    // The emulator's installed flag is set and its uninstaller is in its install folder.
    bool emulatorFilesPresent() const;
    // Forgets the game's last build and its stored keys.
    void forgetInstallation(int gameId);

    // Download and install actions.
    void connectDownloadActions();
    void downloadGame();
    void showForceDownloadInSSDDialog(const QString &tips);
    void showOptionDownloadInSSDDialog(const QString &tips);
    void showDeviceRequireDialog(const QString &tips, const QString &url);
    // Forgets the chosen folder, hides the page's path selector and restores the button.
    void dismissDownload();

    // Update actions and build information.
    void connectUpdateActions();
    // The update road's clean-up: deletes the paths that the new build no longer wants, each
    // strictly inside the install folder; a path that would leave it, name the folder itself or
    // pass a link out of it is logged and skipped.
    void checkUpdateActions();

    // Download errors.
    void connectDownloadErrors();
    void retryDownload(int errorCode);
    // Removes what a failed first download left in the install folder, and nothing else.
    void removeFirstDownloadFiles(const QString &installPath);

    // Emulator launch.
    void launchEmulatorGame();
    void showNuboGameLaunchedTips();
    void showNuboOtherTaskRunningTips();
    void showMulStartedTips();

    // Emulator runtime events.
    // The emulator's signals and the download-complete handler.
    void connectEmulatorActions();
    // The player shut down or failed; `what` names the event in the log lines.
    void onNuboPlayerGone(int gameId, const char *what);
    void showCloseOtherNuboTips();

    // Emulator installation and update.
    void onGameDownloadComplete(int gameId);
    void decompressNuboPackage();
    void installNubo();
    void updateNubo();
    // Runs the emulator's installer (update false) or updater on the thread pool, with the
    // simulated progress meanwhile.
    void runNuboSetup(bool update);
    void onNuboInstallTick();
    // A progress report of the emulator's phases: "<percent>%" with the translated tip.
    void reportNuboProgress(int gameId, int percent, const char *tipKey);
    void stopNuboInstallProgress();
    // The failed unpacking: the destination's content, the archive and the download state go.
    void cleanUpNuboPackage(const QString &destination);
    void clearNuboDownloading();
    // After a successful emulator install or update: the game's update, its download, or done.
    void continueAfterNubo(bool installed, bool hasUpdate);

    // Emulator game package installation.
    void onApkInstallTick();
    void stopApkInstallProgress();

    // Emulator version check and build information.
    void processNuboUpdate(bool reached, int code);
    // The emulator's build is recorded: its update, the game's update or download, or a reset.
    void askNuboBuild(void (KivGameStateWidgetViewModel::*next)());
    void processNuboVersion();
    // An emulator game while the emulator's package download is held for no game or another.
    bool otherNuboGameDownloading() const;
    // Shows the queue notice when another emulator game's download holds the emulator; true then.
    bool queuedBehindOtherNuboGame();

    // Verification, repair, crash and uninstall.
    void connectRepairActions();
    void requestBuildInfoForRepair();
    void processGameCrash();
    void startCrashRepair(int gameId);
    void showCrashNotification(int gameId);

    // Context menu and DLC actions.
    void buildContextMenu();
    QWidgetAction *newMenuAction(const QString &text);
    void createCheckFileAction();
    void createDataMoveAction();
    void createViewScreenshotsAction();
    void createDlcAction();
    void addStateEntries(int uiStateId);
    QWidgetAction *getMenuAction(const GameMenuItem &item);
    // A "dlc_options" item offers a DLC: it has ids and one of them is not installed.
    bool offersDlc(const GameMenuItem &item) const;
    void runConfiguredProgram(const GameMenuItem &item);
    void updateDlcActionState(int count);
    // Asks the DLC model for the game's DLC list again; the model keeps the answer.
    void fetchDlcs(int gameId);
    bool isGroupMainApp() const;
    void markDlcOptionsSeen();
    void openGameFolder(const QString &folder);

    // Version label, feedback log, network check and reports.
    void connectReports();

    // Build, platform and hardware checks.
    void connectChecks();
    void checkPlatformUpdate();
    // The emulator is missing: its package download under its default folder, marked for this game.
    void downloadNuboFirst();
    void checkSystemVersion();
    bool checkSystemVersionForU26() const;
    void requestGameDownload();
    void CheckLumenfallPermission();
    bool checkHardwareRequirements();
    void showHardwareDialog(int index, const char *textKey);
    void checkRegLimit();
    void showTestAccountLimitDialog(bool loggedIn);
    void checkCommonBuild();
    void checkBuildInfoResp();

    // Startup checks and tips.
    void connectStartupChecks();
    void startAction(bool clearQrCode);
    void checkStartupTips();
    void checkStartupCheck(bool onSsd);
    void walkStartupLimits(const std::vector<CommonDataType::StartupLimitInfo> &errors);
    void checkOtherInfo(bool validated);
    bool needCrashRepair() const;
    void checkTitleVersion();
    void applyTitleVerdict(int verdict);

    // Account checks, QR-code sign-in and game status.
    void connectAccountChecks();
    void checkCrossDeviceLogin();
    void cancelDownload();
    void refreshGameEntryState();
    void checkGameLifecycleShortExit(int status);
    void showLifecycleExitDialog();

    Delegate *m_delegate;
    int m_gameId = 0;
    std::map<int, int> m_gameStatusById;
    KivDlcDialog *m_dlcDialog = nullptr;
    KivMenuItem *m_dlcRowWidget = nullptr;
    KivMenu *m_menu = nullptr;
    QWidgetAction *m_screenshotAction = nullptr;
    QWidgetAction *m_moveFolderAction = nullptr;
    QWidgetAction *m_dlcAction = nullptr;
    QWidgetAction *m_checkFilesAction = nullptr;
    QWidgetAction *m_multiOpenAction = nullptr;
    QWidgetAction *m_hideAction = nullptr;
    QWidgetAction *m_networkAction = nullptr;
    QWidgetAction *m_feedbackAction = nullptr;
    QWidgetAction *m_repairAction = nullptr;
    QWidgetAction *m_uninstallAction = nullptr;
    QWidgetAction *m_gameSettingsAction = nullptr;
    int m_downloadErrorCount = 0;
    HideGameTip *m_hideGameTip = nullptr;
    KivNetWorkCheckDialog *m_networkDialog = nullptr;
    double m_lastBuildInfoCheck;
    QPointer<FloatMessageBase> m_downloadErrorDialog;
    std::unique_ptr<QrCodeSignIn> m_qrCodeSignIn;
    VerfiyOKDialog *m_verifyOKDialog = nullptr;
    VerifyNotOKDialog *m_verifyNotOKDialog = nullptr;
    VerifyNotOKDialog *m_validityNotOKDialog = nullptr;
    VerifyNotOKDialog *m_crashValidityNotOKDialog = nullptr;
    RequestVerifyDialog *m_requestVerifyDialog = nullptr;
    RepairOKDialog *m_repairOKDialog = nullptr;
    RepairNotOKDialog *m_repairNotOKDialog = nullptr;
    VerifyNotOKAndSkipDialog *m_validityNotOKSkipDialog = nullptr;
    qint64 m_lastStartActionSecs = 0;
    qint64 m_lastDownloadClickTime = 0;
    std::array<QWidget *, 5> m_hardwareDialogs{};
    CommonConfirmDialog *m_crashRepairDialog = nullptr;
    CommonConfirmDialog *m_networkConfirmDialog = nullptr;
    CommonLeftConfirmTextDialog *m_forceStopDialog = nullptr;
    QStringList m_cpuBlockList;
    QStringList m_gpuAllowList;
    bool updateMode = true;
    CommonConfirmDialog *m_forceUninstallDialog = nullptr;
    CommonConfirmDialog *m_forceDownloadInSSDDlg = nullptr;
    CommonRepairConfirmDialog *m_repairConfirmDialog = nullptr;
    KivDialogGameCrashed *m_gameCrashedDialog = nullptr;
    KivPushDialog *m_crashPushDialog = nullptr;
    std::shared_ptr<fsm::FSM> m_fsm;
    CommonLeftConfirmTextDialog *m_optionDownloadInSSDDlg = nullptr;
    CommonLeftConfirmTextDialog *m_deviceRequireDlg = nullptr;
    GameSettings *m_gameSettingsPanel = nullptr;
    CommonLeftConfirmTextDialog *m_nuboGameCrashDialog = nullptr;
    CommonConfirmDialog *m_nuboGameMulDownloadingDialog = nullptr;
    CommonConfirmDialog *m_nuboDownloadBlockDialog = nullptr;
    CommonConfirmDialog *m_nuboGameLaunchedDialog = nullptr;
    CommonConfirmDialog *m_nuboGameMulStartedDialog = nullptr;
    CommonConfirmDialog *m_closeOtherNuboDialog = nullptr;
    CommonConfirmDialog *m_OtherTaskRunningDialog = nullptr;
    QTimer *m_nuboInstallProgressTimer = nullptr;
    int m_nuboInstallProgressCount = 0;
    QTimer *m_apkInstallProgressTimer = nullptr;
    int m_apkInstallProgressCount = 0;
    // Written by the emulator's pool jobs, read on the GUI thread.
    std::atomic<bool> m_nuboWorkDone{true};
    CommonDataType::GameLifecycleMonitorConf m_lifecycleMonitorConf;
    qint64 m_launchStartMs = 0;
    bool m_launchSeenStarted = false;
    GameLifecycleExitDialog *m_lifecycleExitDialog = nullptr;

    // Update actions and build information.
    CommonConfirmDialog *m_nuboUpdateBlockDialog = nullptr;
};
