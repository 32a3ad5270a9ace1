// The main window's view model: the window-level reactions to the models that belong to no single
// page. Sign-in and sign-out, the channel game's purchase and the delayed launch-channel check,
// the payment window, the parental-control pages, dialogs asked for by web pages, toasts, the
// recovery after a network loss, tool-app downloads, hidden games and the games strip's roll state
// (MainWindowViewModel.cpp); the client's exit, its restart and the platform-update reminders
// (MainWindowViewModelExit.cpp).
//
// Every dialog is a child of the main window; a new one replaces the previous one of its kind
// (deleted later). Deferred work (web API replies, host look-ups, single shots) holds a weak
// reference and does nothing once the view model is gone. GUI thread only.
#pragma once

#include "MainWindowParts.h"

#include <QHostInfo>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <string>

class ChildControlDialog;
class KivFloatWidget;
class KivPayDialog;
class OuterAccountTip;
class QDialog;
class QTimer;

class MainWindowViewModel : public QObject, public MainWindowModel
{
    Q_OBJECT

public:
    // The long delays; tests shorten them.
    struct Delays
    {
        int retryIntervalMs = 60000;
        // After an auto-buy of the launch-channel check, the pending flag is cleared this late.
        int launchChannelClearMs = 10000;
        int pollIntervalMs = 1800000;
        int toolAppInfoRetryMs = 5000;
    };
    // A failed tool app's download information is asked for again this many times.
    static constexpr int kToolAppInfoRetries = 3;

    // How the process ends. `exitEventLoop` leaves the event loop with a code (a restart);
    // `terminate` ends the process at once after the exit sequence: it stops the running data
    // moves and waits for them, writes the settings store, flushes the logger ("last line") and
    // ends with code 0. Tests record both.
    struct ProcessEnd
    {
        std::function<void(int exitCode)> exitEventLoop;
        std::function<void()> terminate;
    };
    static ProcessEnd defaultProcessEnd();

    // `delegate` is the main window, which outlives the view model.
    explicit MainWindowViewModel(MainWindowViewModelDelegate &delegate);
    ~MainWindowViewModel() override;

    // The set-up: the pure sign-in request, the account SDK's language, the timers, the models'
    // connections, the start-up data and the memory check.
    void init() override;
    // False while the tool app downloads; otherwise its download starts once the web API's host
    // resolves.
    bool downloadToolApp(int toolAppId) override;

    void setDelays(const Delays &delays);
    void setProcessEnd(ProcessEnd processEnd);
    // The program a restart starts; the running program's file by default.
    void setProgramPath(const QString &path);

    KivPayDialog *payDialog() const;
    ChildControlDialog *childControlDialog() const;
    OuterAccountTip *outerAccountTip() const;
    KivFloatWidget *webDialog() const;
    QDialog *exitConfirmDialog() const;
    bool isFloatShowing() const { return m_floatShowing; }
    int pollGameId() const { return m_pollGameId; }
    bool isRetrying() const;
    bool isPolling() const;

public slots:
    void onLogin(bool init, bool autologin);
    void onLoginFinish(std::string sauth);
    void onLogoutConfirm();
    void onOuterLoginTip();
    void onTicketFromVarsk(std::string client, int value, std::string ticket);
    // Ignored while the payment window is visible and for an address other than http or https.
    void onPay(int gameId, int goodsId, int orderId, QString uri);
    // Opens the PIN page once the age information request answers 200.
    void onUserParentPin(QPair<QString, QString> actionKey, QPair<QString, QString> actionData);
    void onUserParentVerify();
    void verfiyParentPin(QPair<QString, QString> actionKey, QPair<QString, QString> actionData);
    void onShowDialogFromBrowser(QVariant params);
    // 0 network error, 1 success, 2 failure; other types show nothing.
    void onToast(int type = 0);
    void onOperationAck(bool success);
    void onServerToast(QString msg);
    void onRestoreGame();
    void onNetworkError();
    void onTimeout();
    void onLookupHost(QHostInfo info);
    void onLookupDownloadHost(QHostInfo info, int toolAppId);
    void onHideAck(bool success, int gameId, int action);
    void onRolledUp(bool isUp);
    void onFlipRollState(int gameId, bool isUp);
    void onProcessDelayedLaunchChannelCheck();

    // ---- exit, restart, update reminders ----
    // MyGamesModel::sigExit: exits at once when no game runs, else asks first.
    void onExit();
    void onRestart(QString startParams, int exitCode);
    void onRemindUpdatePlatform(int gameId, bool remind);
    void onRemindUpdatePlatformForAutoUpdate(int gameId, bool update);
    void onRemindUpdatePlatformOnSwitchGame(int gameId, bool update);
    void onForceUpgradeFailed();
    void onPollTimerTimeout();
    void onWindowShowStateChanged(bool show);

public:
    void downloadToolAppInfo(int toolAppId);
    void stopPollTimer();
    void restartExe(int exitCode, QString startParams);
    // Starts the client of the version folder that the upgrade stored, beside the running one;
    // false when there is none or it cannot start.
    bool startNewVersionProcess(QStringList args);

private:
    enum class FloatPath { AutoUpdate, SwitchGame };

    void setupConnections();
    void requestStartupData();
    void openChildControl(const QString &url);
    void onToolAppInfoFailed(int toolAppId, const std::string &message);
    // The player stays after the exit question.
    void stayAfterExitQuestion();
    void exitFunc();
    void onAboutToQuit();
    void showUpdateFloat(int gameId, FloatPath path);
    bool startDetached(const QString &program, const QStringList &args, const QString &folder,
                       qint64 *pid, QString *error) const;

    MainWindowViewModelDelegate &m_delegate;
    Delays m_delays;
    ProcessEnd m_processEnd;
    QString m_programPath;

    QPointer<ChildControlDialog> m_parentControlDialog;
    QPointer<KivPayDialog> m_payDialog;
    QPointer<KivFloatWidget> m_webDialog;
    QPointer<OuterAccountTip> m_outerLoginTip;
    QPointer<QDialog> m_exitConfirmDialog;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_pollTimer = nullptr;
    int m_pollGameId = 0;
    bool m_floatShowing = false;
    // Failed information requests per tool app since its last success.
    std::map<int, int> m_toolAppInfoFailures;
};
