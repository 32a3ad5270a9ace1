// The title dock's view model: keeps the dock in step with the session, the game library, the
// notifications and the friends list through the dock's Delegate, runs the three refresh timers,
// switches between the store and the game tab, carries out the commands that open a game from
// outside, and owns the account menu with the sign-in, sign-out and switch-account flows and the
// reactions to session events (KivTitleDockWidgetViewModelAccount.cpp).
//
// Everything runs on the GUI thread. Deferred work (web replies, single shots) holds a weak
// reference and does nothing once the view model is gone.
#pragma once

#include "OnlineState.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class CommonConfirmDialog;
class KivAccountWarningDialog;
class KivDownloadMenu;
class KivFeedbackDialog;
class KivGameRunningTipDialog;
class KivMenu;
class KivMenuItem;
class KivNotificationsMenu;
class KivSettingsDialog;
class KivSignOutTip;
class LoginDialog;
class QAction;
class QTimer;
class QWidgetAction;

class KivTitleDockWidgetViewModel : public QObject,
                                    public std::enable_shared_from_this<KivTitleDockWidgetViewModel>
{
    Q_OBJECT

public:
    // What the view model asks of the title dock, in slot order.
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void selectTab(int sceneType, int gameId) = 0;
        virtual void setEnterFrom(int from) = 0;
        virtual void setDownloadButtonHidden(bool hidden) = 0;
        virtual void refreshMessageDot() = 0;
        virtual void refreshFriendEntry() = 0;
        virtual void setSignInButtonHidden(bool hidden, bool init) = 0;
        virtual void setChannelReleased(bool released) = 0;
        virtual void updateMessageDot(std::pair<std::int32_t, std::int32_t> counts) = 0;
        virtual void releaseChannel() = 0;
        virtual void lockChannel() = 0;
        virtual void clearMessageDot() = 0;
        virtual void onLoginStateChanged(bool signedIn) = 0;
        virtual void onRolledUp(bool isUp) = 0;
        virtual void animateTabs(bool out) = 0;
        virtual void uncheckMenuButton() = 0;
        virtual void clickDownloadButton() = 0;
    };

    // Milliseconds since 1970.
    using Clock = std::function<qint64()>;

    // The refresh periods and the first push-rule fetch; tests shorten them before a dock is made.
    struct Delays
    {
        int notificationMs = 300000;
        int userInfoMs = 60000;
        int pushRulesMs = 300000;
        int firstPushRulesMs = 15000;
        int uncheckMenuButtonMs = 150;
    };
    static Delays &delays();

    explicit KivTitleDockWidgetViewModel(Delegate *delegate);
    ~KivTitleDockWidgetViewModel() override;

    // Starts the timers, connects the models, and makes the menus on the next event-loop pass.
    void init();

    void setClock(Clock clock);
    qint64 nowMs() const;
    // Where a sign-in reads whether the machine is online; the system's by default.
    void setOnlineSource(OnlineSource source) { m_onlineSource = std::move(source); }

    // The store tab (0) or the game tab (1): re-selects the last game at most once a minute while
    // signed in, then switches the scene and selects the tab.
    void switchTab(int tab);
    // Opens the download menu at the point; nothing before the menu exists.
    void popupDownloadMenu(QPoint globalPos);

    // The launcher's and the web scheme's commands that open a game. A negative id is refused
    // with one log line; 0 (the scheme command) is the store.
    void processT8Downgrade(int gameId);
    void processT8Init(int gameId);
    void processSimUIFromCommand(int gameId, bool startGame, int targetGameId);

    // The dock's sign-in button.
    void requestLoginIfSignedOut();
    // The unread dot of the account menu's message-centre row.
    void setMessageDotVisible(bool visible);
    bool messageDotVisible() const { return m_messageDotVisible; }

    // For the dock's owner and tests: the current account menu and dialogs, null before use.
    KivDownloadMenu *downloadMenu() const;
    KivNotificationsMenu *notificationsMenu() const;
    KivMenu *accountMenu() const;
    KivMenuItem *accountRow() const { return m_accountRow; }
    KivMenuItem *settingsRow() const { return m_settingsRow; }
    KivMenuItem *messageRow() const { return m_messageRow; }
    LoginDialog *loginDialog() const;
    KivAccountWarningDialog *accountWarningDialog() const;
    KivGameRunningTipDialog *gameRunningTip() const;
    KivSignOutTip *signOutTip() const;
    CommonConfirmDialog *mulDownloadingDialog() const;
    KivFeedbackDialog *feedbackDialog() const { return m_feedbackDialog.get(); }
    KivSettingsDialog *settingsDialog() const { return m_settingsDialog.get(); }
    QTimer *notificationTimer() const { return m_notificationTimer; }
    QTimer *userInfoTimer() const { return m_userInfoTimer; }
    QTimer *pushRulesTimer() const { return m_pushRulesTimer; }

public slots:
    // Opens the account menu with its right edge 32 px right of `pos` and its top 32 px above it.
    void showAccountMenu(QPoint pos);
    void requestLogin(bool clearPending);
    void openAccountInformation();
    void processLogoutAction();
    void processSwitchAccountAction();

private slots:
    void onNotificationTimeOut();
    void onUserInfoTimeout();
    void onPushRulesTimeout();
    void releaseChannel();
    void onFeedback();
    void onFeedbackNavigate(int page, QVariantMap params);
    void onRolledUp(bool isUp);
    void showNotificationsMenu();
    void onNetworkStatus(bool status);
    void onUpdateStatus(int appId, int status);

    void userDidLogin(bool init);
    void userDidLogout();
    void onUserSessionExpired();
    void onUpdatePassword();
    void onAccountDelete();
    void onKickedLogin();
    void onLoginFailed(QString text);
    void onShowFriendList();
    void onResetAccountWarning();
    void onPureLogin();

private:
    // Signed in: isLogin, or a downgraded sign-in.
    static bool signedIn();
    static bool isLogin();

    // The download and notifications menus, children of the main window, on the first pass of
    // the event loop.
    void createMenus();
    void connectSignals();
    // Steps C1 to C9 of the game commands; false when they stopped because nobody is signed in.
    bool openGame(int gameId, bool startGame);
    void requestUnreadStatus();
    void createFeedbackDialog();
    void openFeedbackDialog();

    void buildAccountMenu();
    QWidgetAction *addMenuEntry(QWidgetAction *&action, KivMenuItem *&row, const char *textKey,
                                const QString &icon);
    void addAccountItems();
    void addMessageCenterItem();
    void addSettingsItem();
    void filterAccountMenu();
    void updateAccountItem();
    void releaseFeedbackDialog();
    void showLoginDialog(bool flag);
    void onAccountItemTriggered(bool clearPending);
    void requestAccountPage();
    void showSettingsDialog();
    void showMulDownloadTips();
    // True when sign-out and switch may go on: no K204 edition extracts files while downloading
    // (asked in `editions` order) and no emulator game downloads.
    bool mayLeaveSession(std::initializer_list<int> editions);
    void openGameRunningTip(int logoutFlag, std::function<void()> confirmed);
    void logoutAction();
    void onSignOutConfirmed();
    void showAccountWaringDialog(int kind);
    void replaceWarningDialog(KivAccountWarningDialog *dialog);

    QPointer<KivSignOutTip> m_signOutTip;
    QPointer<LoginDialog> m_loginDialog;
    std::mutex m_loginMutex;
    QPointer<KivMenu> m_accountMenu;
    QPointer<KivDownloadMenu> m_downloadMenu;
    Delegate *m_delegate;
    QTimer *m_notificationTimer = nullptr;
    QTimer *m_userInfoTimer = nullptr;
    QTimer *m_pushRulesTimer = nullptr;
    KivMenuItem *m_accountRow = nullptr;
    KivMenuItem *m_settingsRow = nullptr;
    KivMenuItem *m_friendRow = nullptr;
    KivMenuItem *m_messageRow = nullptr;
    bool m_messageDotVisible = false;
    QPointer<KivNotificationsMenu> m_notificationsMenu;
    QWidgetAction *m_accountAction = nullptr;
    QWidgetAction *m_switchAccountAction = nullptr;
    QWidgetAction *m_messageCenterAction = nullptr;
    QWidgetAction *m_friendAction = nullptr;
    QWidgetAction *m_settingsAction = nullptr;
    QWidgetAction *m_feedbackAction = nullptr;
    QAction *m_separator = nullptr;
    QWidgetAction *m_quitAction = nullptr;
    QPointer<KivAccountWarningDialog> m_accountWarningDialog;
    QPointer<KivGameRunningTipDialog> m_gameRunningTip;
    std::shared_ptr<KivSettingsDialog> m_settingsDialog;
    std::shared_ptr<KivFeedbackDialog> m_feedbackDialog;
    double m_lastGameSwitchAt;
    qint64 m_lastNetworkRefreshAt = 0;
    QPointer<CommonConfirmDialog> m_nuboGameMulDownloadingDialog;
    Clock m_clock;
    OnlineSource m_onlineSource = &OnlineState::system;
};
