// The logic behind one game's main button: it owns the game's state machine with its widget,
// connects to the models' signals for its game, turns a click into the state's action and drives
// the widget through its Delegate. Its operations are spread over one source file per concern
// (set-up and wiring, click dispatch and game start, ...).
//
// Held by its widget through a shared pointer; delayed and pool-thread work holds only a weak
// reference and does nothing once the view model is gone. GUI thread only.
#pragma once

#include "StartupData.h"
#include "ViewParams.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <array>
#include <atomic>
#include <map>
#include <memory>

class CommonConfirmDialog;
class CommonLeftConfirmTextDialog;
class CommonRepairConfirmDialog;
class GameLifecycleExitDialog;
class GameSettings;
class HideGameTip;
class KivDialogDownloadError;
class KivDialogGameCrashed;
class KivDlcDialog;
class KivMenu;
class KivMenuItem;
class KivNetWorkCheckDialog;
class KivPushDialog;
class KivQrCodeAccountExpiredDialog;
class KivQrCodeDialog;
class QTimer;
class QWidget;
class RepairNotOKDialog;
class RepairOKDialog;
class RequestVerifyDialog;
class VerfiyOKDialog;
class VerifyNotOKAndSkipDialog;
class VerifyNotOKDialog;

namespace fsm {
class FSM;
}

class KivGameStateWidgetViewModel : public QObject,
                                    public std::enable_shared_from_this<KivGameStateWidgetViewModel>
{
    Q_OBJECT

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
    void stopAction();
    void stopRunningGame();
    void offlineAction();
    void removeOfflineGame();
    int toStartGameId(int gameId) const;
    // The emulator's installed flag is set and its uninstaller is in its install folder.
    bool emulatorFilesPresent() const;
    // Forgets the game's last build and its stored keys.
    void forgetInstallation(int gameId);

    // Emulator launch.
    void launchEmulatorGame();
    void showNuboGameLaunchedTips();
    void showNuboOtherTaskRunningTips();
    void showMulStartedTips();
    // The resume of a paused download or update.
    void resumeAction();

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
    // An emulator game while the emulator's package download is held for no game or another.
    bool otherNuboGameDownloading() const;

    Delegate *m_delegate;
    int m_gameId = 0;
    std::map<int, int> m_gameStatusById;
    KivDlcDialog *m_dlcDialog = nullptr;
    QWidget *m_dlcRowWidget = nullptr;
    KivMenu *m_menu = nullptr;
    KivMenuItem *m_screenshotAction = nullptr;
    KivMenuItem *m_moveFolderAction = nullptr;
    KivMenuItem *m_dlcAction = nullptr;
    KivMenuItem *m_checkFilesAction = nullptr;
    KivMenuItem *m_multiOpenAction = nullptr;
    KivMenuItem *m_hideAction = nullptr;
    KivMenuItem *m_networkAction = nullptr;
    KivMenuItem *m_feedbackAction = nullptr;
    KivMenuItem *m_repairAction = nullptr;
    KivMenuItem *m_uninstallAction = nullptr;
    KivMenuItem *m_gameSettingsAction = nullptr;
    int m_downloadErrorCount = 0;
    HideGameTip *m_hideGameTip = nullptr;
    KivNetWorkCheckDialog *m_networkDialog = nullptr;
    double m_lastBuildInfoCheck;
    KivDialogDownloadError *m_downloadErrorDialog = nullptr;
    KivQrCodeAccountExpiredDialog *m_qrExpiredDialog = nullptr;
    bool m_qrFailShown = false;
    QPointer<KivQrCodeDialog> m_qrCodeDlg;
    std::map<int, bool> m_qrLoginDone;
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
    QWidget *m_crashRepairDialog = nullptr;
    QWidget *m_networkConfirmDialog = nullptr;
    CommonLeftConfirmTextDialog *m_forceStopDialog = nullptr;
    QStringList m_cpuBlockList;
    QStringList m_gpuAllowList;
    bool updateMode = true;
    QWidget *m_forceUninstallDialog = nullptr;
    QWidget *m_forceDownloadInSSDDlg = nullptr;
    CommonRepairConfirmDialog *m_repairConfirmDialog = nullptr;
    KivDialogGameCrashed *m_gameCrashedDialog = nullptr;
    KivPushDialog *m_crashPushDialog = nullptr;
    std::shared_ptr<fsm::FSM> m_fsm;
    QWidget *m_optionDownloadInSSDDlg = nullptr;
    QWidget *m_deviceRequireDlg = nullptr;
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
};
