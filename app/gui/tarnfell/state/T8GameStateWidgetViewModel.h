// The logic behind the T8 page's main button, one object per edition: the button's state (the
// numbering below), moved by the edition's pipeline (K204Model), the game process (IpcModel) and
// the game library (MyGamesModel); what a click does (the start chain, the download chain); the
// button's menu with repair and uninstall, the tips around them; the QR-code sign-in. One source
// file per concern: start and download, menu/repair/uninstall, QR-code sign-in.
//
// Owned by its widget through a shared pointer; timers, dialog answers and pool tasks hold only a
// weak reference and do nothing once it is gone. GUI thread only, except the patch check of
// startGame, which runs on the pool with copies and atomics.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

class CommonConfirmDialog;
class FloatMessageBase;
class HideGameTip;
class KivDlcDialog;
class KivMenu;
class KivMenuItem;
class QDialog;
class QHostInfo;
class QWidgetAction;
class QrCodeSignIn;
class SystemWaringDialog;
class T8ConfirmDialog;
class T8DownloadTipsDialog;
class T8GeneralDialog;
class T8UpgradeTipsDialog;

class T8GameStateWidgetViewModel : public QObject,
                                   public std::enable_shared_from_this<T8GameStateWidgetViewModel>
{
    Q_OBJECT

public:
    enum State {
        StateNone = 0,
        GameStateDownload = 1,
        GameStateUpdate = 6,
        GameStateStart = 13,
        GameStateStartDisable = 14,
        GameStateStarted = 15,
        GameStateLoading = 16,
        GameStateImmeLoading = 17,
        GameStateVerifying = 20,
        GameStateRepairing = 22,
        GameStateHide = 26,
    };

    // What the view model asks of its widget.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void updateState(int state) = 0;
        // Clicks the button a moment later, so that the click takes the player's road.
        virtual void animateClick() = 0;
        virtual void setBadge(int count) = 0;
        virtual void initAndCheckUpgrade() = 0;
    };

    T8GameStateWidgetViewModel(int edition, Delegate *delegate);
    ~T8GameStateWidgetViewModel() override;

    // Connects the models and sets the first state; once, after the owner holds the object.
    void init();

    int edition() const { return m_edition; }
    int gameId() const { return m_gameId; }
    int state() const { return m_state; }

    // The start chain (state 13), the download chain (state 1), or nothing; the stored state
    // decides, not the argument.
    void onStateClicked(int state);
    // Main edition: edition 3's game runs; every other edition: edition 0's game runs.
    bool isOtherEditionRunning() const;
    // A sign-out happened in this run, or the game was restored from the hidden games.
    bool needsPipelineInit() const;
    // Clicks once when the command line asked to start this game.
    void autoStartIfRequested();

    // The button's menu at `pos` (its right edge 32 px right of it).
    void showMenu(QPoint pos);
    // An uninstall that the system's uninstall entry asked for (its flag is used up).
    void handleUninstallFlag();
    // Main edition only: offers an old install the move to the new version, at most once a day.
    void checkUpgradeTips();
    void showForceUninstallDialog();
    void showUninstallTips();
    void showNewGameTips();

    // The menu of the last showMenu; null before.
    KivMenu *menu() const;
    // A repair task runs.
    bool isRepairing() const { return m_repairing->load(); }
    QrCodeSignIn *qrCodeSignIn() const { return m_qrCode; }

public slots:
    void onSwitchGame(int gameId);
    void onPatchComplete();
    void onContextMenu(int gameId, QPoint pos);
    void onShowGame(int gameId);
    void onShowDownloadDialog();
    void startGame(int gameId);
    void onUninstallGame(int gameId, int gameContentId);
    void onUpdateBuildInfo();
    void onError(int errorCode, int gameId);
    void onInstallError(int errorCode, int gameId);
    void onLogout();
    void onCancel();
    void onGameStatus(int gameId, int status);
    void onButtonState(int state);
    void onHideGame();
    void onStartGame(int gameId);
    void onLookupDownloadHost(const QHostInfo &info);
    void onFetchAndDownloadGameAck(int gameId);
    void onConfirmVerify();
    void onConfirmRepair();
    void execRepair();
    void onK204RepairReq(int result);
    void onK204RepairNewOneReq(int result);
    void onK204Repairing(int result);
    void onK204RepairAck(int result);
    void onRepairResult(int code, const QString &msg);
    void onVerifyStart(int gameId, int gameContentId);
    void onRepairStart(int gameId);
    void onThirdPartyAccountIsMainAccount(int gameId);
    void onThirdPartyAccountIsEmailOrPhone(int gameId);
    void onUninstallAction();
    void onConfirmUninst();
    void onStartGameCheck(int gameId);
    void onDownloadGameCheck();
    void onRemindUpdatePlatform(int gameId, bool needUpdate);
    void onVskLoginAck(int gameId, bool success);
    void onCheckCrossDeviceLoginAck(int gameId);

private:
    std::weak_ptr<T8GameStateWidgetViewModel> weakSelf() { return weak_from_this(); }
    void setupConnection();
    void setupQrCodeSignIn();
    void setState(int state);

    void startAction();
    void checkPlatformUpdate();
    void checkCrossDeviceLogin();
    void continueStart();
    void startT8Game();
    void downloadAction();
    void requestDownload(bool withCallback);
    void onDownloadPathSettled();
    // The start needs the game's own tip dialogs first (uninstall, new-game or force tips).
    bool startBlockedByTips();
    // A T8 message dialog with the "type" -1: its answer reports nothing to the pipeline.
    T8GeneralDialog *plainDialog(const QString &title, const QString &text, const QString &cancel,
                                 const QString &confirm);

    void setupMenu();
    QWidgetAction *newMenuAction(const QString &text, void (T8GameStateWidgetViewModel::*slot)());
    void createDlcAction();
    void updateDlcActionState(int count);
    void openCheckFiles();
    void openScreenshots();
    void openFolderLater(const QString &folder);
    void runUninstall();
    void removeFirstDownload();

    Delegate *const m_delegate;
    const int m_edition;
    const int m_gameId;
    int m_state = StateNone;
    bool m_pendingInit = true;
    // Shared with the patch check of startGame, which runs on the pool.
    std::shared_ptr<std::atomic<bool>> m_startAfterPatch;
    // The two errors before the third clean up an unfinished first download.
    int m_errorCount = 0;
    QPointer<FloatMessageBase> m_errorDialog;

    // Menu.
    KivDlcDialog *m_dlcDialog = nullptr;
    KivMenuItem *m_dlcItem = nullptr;
    QPointer<KivMenu> m_menu;
    QWidgetAction *m_separatorAction = nullptr;
    QWidgetAction *m_screenshotAction = nullptr;
    QWidgetAction *m_dlcAction = nullptr;
    QWidgetAction *m_checkFilesAction = nullptr;
    QWidgetAction *m_hideAction = nullptr;
    QWidgetAction *m_feedbackAction = nullptr;
    QWidgetAction *m_repairAction = nullptr;
    QWidgetAction *m_uninstallAction = nullptr;
    HideGameTip *m_hideTip = nullptr;

    // Repair: shared with the repair task.
    std::shared_ptr<std::atomic<bool>> m_repairing;
    // The T8 dialogs delete themselves once answered: each is made again when next needed.
    QPointer<T8GeneralDialog> m_repairPrompt;
    QPointer<T8GeneralDialog> m_repairingDialog;
    QPointer<T8GeneralDialog> m_newVersionRepairPrompt;
    QPointer<T8ConfirmDialog> m_repairDoneDialog;

    CommonConfirmDialog *m_forceUninstallDialog = nullptr;
    QPointer<T8UpgradeTipsDialog> m_upgradeReminder;
    QPointer<T8DownloadTipsDialog> m_downloadTip;
    SystemWaringDialog *m_systemWarning = nullptr;

    QrCodeSignIn *m_qrCode = nullptr;
};
