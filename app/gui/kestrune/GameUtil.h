// The K6 title's game actions behind its QML page. The page never calls it: the page's calls reach
// GameCallBridge, which turns them into MyGamesModel request signals; this object carries them
// out (the start and download roads with their checks and questions, pause and cancel, the update
// checks, the cross-device question, the context menu and its tools, the download notices and the
// folder repair) and answers with model signals that the bridge relays back to the page.
//
// The K6 game widget makes one for its game, through a shared pointer, and calls initConnections
// once. Slots that carry a game id ignore other games unless their comment says otherwise. Every
// callback handed to a model or a timer holds a weak reference and does nothing once the object
// is gone. GUI thread.
#pragma once

#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <memory>

class CommonConfirmDialog;
class CommonConfirmDialogWithLink;
class HideGameTip;
class KivDialogDownloadError;
class KivDlcDialog;
class KivMenu;
class KivMenuItem;
class QHostInfo;
class QrCodeSignIn;
class QWidgetAction;
class ResourceManagerDialog;
class TrialEndTip;

class GameUtil : public QObject, public std::enable_shared_from_this<GameUtil>
{
    Q_OBJECT

public:
    // The page's main-button states (its ButtonState), as the page syncs them.
    enum ButtonState {
        GameStateCheckGame = 0,
        GameStateCheckUpdate = 1,
        GameStateDownloading = 2,
        GameStatePause = 3,
        GameStateDownload = 4,
        GameStateStart = 5,
        GameStateStarted = 6,
        GameStateUpdate = 7,
        GameStateOptimizing = 8,
        GameStateCleaning = 9,
        GameStateRequiredComplete = 10,
        GameStateDisabled = 65535,
    };
    static constexpr int kTitleGameId = 37;
    static constexpr int kMinimiseDelayMs = 100;
    static constexpr qint64 kDownloadRequestGuardMs = 1000;

    explicit GameUtil(int gameId);
    ~GameUtil() override;

    void initConnections();

    int gameId() const { return m_gameId; }
    // The last state the page synced; -1 before the first.
    int buttonState() const { return m_buttonState; }

    // The first run of decimal digits in the text as an int; 0 without one ("45.6%" gives 45).
    static int leadingNumber(const QString &text);
    // For game 1 with its installer flag only: whether its account SDK library list differs from
    // both accepted lists. Always logged.
    bool needReInstall(int gameId);
    // The disk and system questions before a download; false when the download must not go on.
    bool checkInstallDisk();
    QrCodeSignIn *qrCodeSignIn() const { return m_qrCodeSignIn; }
    // Opened menu, or null.
    KivMenu *menu() const;

public slots:
    void reportProgress(int gameId, const QString &progress, const QString &currentSize,
                        const QString &totalSize, const QString &speed);
    void reportStageProgress(int gameId, const QString &progress, const QString &tips, int stage);
    void animateClickGame();

    // ---- start road, pause, cancel and the progress relays ----
    void onStartGameReq(int gameId);
    void startGame(int gameId);
    void onPauseGameReq(int gameId, bool pause);
    void onCancel();
    void onLogout();
    void onSyncGameState(int gameId, int state);
    // Logs for every game.
    void onStartGame(int gameId);
    void onStartGameDetach(int gameId, int handle);
    void onReport(int gameId, const QString &progress, const QString &currentSize,
                  const QString &totalSize, const QString &speed);
    void onReportVersion2(int gameId, const QString &progress, const QString &tips, int stage,
                          const QString &downloadStatus);
    void onInstall(int gameId, const QString &progress);
    void onUpdateResponse(int gameId, bool success);
    void onUpdateStatus(int gameId, int status);

    // ---- update checks ----
    void onCheckMultiPkgUpdateStage1(int gameId, const QString &pkgIndex);
    // Every game.
    void onGameBuild(int gameId);
    // Every game.
    void onUpdateGameReq(int gameId, bool flag);
    void onCheckPlatFormUpdateAck(int gameId, bool update);

    // ---- sign-in checks ----
    void onCheckCrossDeviceLoginAck(int gameId);

    // ---- context menu and title tools ----
    void onContextMenu(int gameId, const QPoint &point);
    void onHideGame();
    void onRequestCompact();
    void onConfirmCompact();
    void onCancelCompact(int gameId);
    void onConfirmVerify();
    void onConfirmUninstall();
    void onCustomUninstall(int gameId);
    void onForceUninstall(int gameId);
    void onConfirmUninst();
    void onOpenPkgResourceManager(int gameId);

    // ---- download road ----
    void onDownloadGameReq(int gameId, bool half);
    void onLookupDownloadHost(const QHostInfo &info);
    void onDownloadLimit(int gameId, bool isLimit);
    void onFetchAndDownloadGameAckVersion2(int gameId);
    void onContinueDownload();

    // ---- download notices and folder permission ----
    // The next four act on the game they are given.
    void onDiskSpaceNotEnough(int gameId);
    void onDiskPermissionNotEnough(int gameId);
    void onPathLengthExceed(int gameId);
    void onDownloadAlert(int gameId, const QString &title, const QString &content, int type);
    void onDownloadError(int errorCode, int gameId, int gameContentId);
    void onFeedbackError();

private:
    std::weak_ptr<GameUtil> weakSelf() { return weak_from_this(); }
    // A modal question on the main window (title "Tips"); true for the positive answer only.
    static bool ask(const QString &text, const QString &no, const QString &yes);

    void startAction(bool fromClick);
    void checkBuildBeforeStart();
    void configDX();
    void processGameUpdateStatus(const QString &pkgIndex);

    void showContextMenu(const QPoint &point);
    void buildContextMenu();
    QWidgetAction *newMenuAction(const QString &text);
    void updateDlcActionState(int count);
    void openDlcDialog();
    void openGameFolder();
    void openScreenshotFolder();
    void repairT559();
    void runUninstall();

    void lookupDownloadHost();
    void downloadGame();
    void beginDownload();
    void showNoPermissionNotice();

    const int m_gameId;
    int m_buttonState = -1;

    QPointer<KivDlcDialog> m_dlcDialog;
    QPointer<KivMenuItem> m_dlcItem;
    QPointer<KivMenu> m_menu;
    QWidgetAction *m_actScreenshots = nullptr;
    QWidgetAction *m_actDlc = nullptr;
    QWidgetAction *m_actCheckFile = nullptr;
    QWidgetAction *m_actHide = nullptr;
    QWidgetAction *m_actFeedback = nullptr;
    QWidgetAction *m_actRepair = nullptr;
    QWidgetAction *m_actUninstall = nullptr;
    QWidgetAction *m_actCompact = nullptr;
    QPointer<HideGameTip> m_hideGameTip;
    QPointer<TrialEndTip> m_trialEndTip;

    qint64 m_lastDownloadReqMs = 0;
    qint64 m_downloadStartSecs = 0;
    qint64 m_lastStartClickSecs = 0;
    qint64 m_lastDownloadClickSecs = 0;
    bool m_continueDownload = false;

    QPointer<KivDialogDownloadError> m_downloadErrorDlg;
    QPointer<CommonConfirmDialogWithLink> m_systemVersionDlg;
    QPointer<CommonConfirmDialog> m_diskSpaceDlg;
    QPointer<CommonConfirmDialog> m_noPermissionDlg;
    QPointer<CommonConfirmDialog> m_forceUninstallDlg;
    QPointer<CommonConfirmDialog> m_downloadLimitDlg;
    QPointer<CommonConfirmDialog> m_pathLengthDlg;
    QPointer<ResourceManagerDialog> m_resourceManagerDlg;
    // The QR-code sign-in of the game: its dialog, the polling answers and the expiry notice.
    QrCodeSignIn *m_qrCodeSignIn = nullptr;
};
