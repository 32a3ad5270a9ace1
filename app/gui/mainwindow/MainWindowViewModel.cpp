/*
 * Joins the client's shared models to the main window. Model signals come in through the
 * connections made in init(), and the handlers answer with toasts, dialogs, requests to other
 * models or calls on the window through m_delegate. Sign-in leads on to auto-buy signals and the
 * launch-channel check; a network error starts a retry timer that runs until a host lookup
 * succeeds. Server answers arrive later, so the callbacks that act on them first test a QPointer
 * to the view model. init() has to run before any handler that touches the timers.
 */
#include "MainWindowViewModel.h"

#include "AppEnvironment.h"
#include "AppRegularModel.h"
#include "BehaviorModel.h"
#include "ChildControlDialog.h"
#include "ControlStyle.h"
#include "FreePhysicalMemoryModel.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "GatewayWsModel.h"
#include "GlobalSignalModel.h"
#include "HideAck.h"
#include "Installed.h"
#include "IpcModel.h"
#include "KivPayDialog.h"
#include "KivToast.h"
#include "LanguageTable.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "OuterAccountTip.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WebDialogs.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTimer>
#include <QUrl>

#include <spdlog/spdlog.h>

namespace {

constexpr int kSuccessToast = 1;
constexpr int kWarningToast = 2;
constexpr int kLoadingToast = 3;
constexpr int kToolsMissing = -9999;
constexpr int kV63FirstVolume = 1;
constexpr int kV63SecondVolume = 81;

void toast(int kind, const QString &text)
{
    KivToast::instance()->showToast(kind, text);
}

// The number that the leading decimal digits of `text` give; 0 when there are none.
int leadingNumber(const std::string &text)
{
    // Stops at the first character that is not a digit, so "81-a" gives 81 and "-5" gives 0.
    // Callers take a result above 0 as a game id and 0 as no game.
    std::size_t end = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return QString::fromStdString(text.substr(0, end)).toInt(); // 0 also when out of range
}

// A game to buy for the player: 1 brings its second volume, 81, with it.
void autoBuy(MyGamesModel &games, int gameId)
{
    emit games.sigAutoBuyGame(gameId);
    if (gameId == kV63FirstVolume)
        emit games.sigAutoBuyGame(kV63SecondVolume);
}

// The host of a service address such as "https://host:port".
QString hostOf(const std::string &address)
{
    // The address needs its scheme: without "//" QUrl finds no authority part and the host comes
    // back empty.
    return QUrl(QString::fromStdString(address)).host();
}

} // namespace

// Stores only what needs no model; timers, connections and requests wait for init(). The
// application object must already exist, because applicationFilePath() depends on it. The delegate
// is held by reference and must outlive the view model.
MainWindowViewModel::MainWindowViewModel(MainWindowViewModelDelegate &delegate)
    : m_delegate(delegate)
    , m_processEnd(defaultProcessEnd())
    , m_programPath(QCoreApplication::applicationFilePath())
{}

MainWindowViewModel::~MainWindowViewModel() = default;

void MainWindowViewModel::setDelays(const Delays &delays)
{
    // Works before and after init(): init() takes the retry interval from m_delays, and an
    // existing timer is changed here. The other delays are read when their timers start, so a wait
    // already under way keeps its old length.
    m_delays = delays;
    if (m_retryTimer)
        m_retryTimer->setInterval(delays.retryIntervalMs);
}

void MainWindowViewModel::setProcessEnd(ProcessEnd processEnd)
{
    m_processEnd = std::move(processEnd);
}

void MainWindowViewModel::setProgramPath(const QString &path)
{
    m_programPath = path;
}

KivPayDialog *MainWindowViewModel::payDialog() const
{
    return m_payDialog;
}

ChildControlDialog *MainWindowViewModel::childControlDialog() const
{
    return m_parentControlDialog;
}

OuterAccountTip *MainWindowViewModel::outerAccountTip() const
{
    return m_outerLoginTip;
}

KivFloatWidget *MainWindowViewModel::webDialog() const
{
    return m_webDialog;
}

bool MainWindowViewModel::isRetrying() const
{
    // Also false before init(), when there is no timer yet.
    return m_retryTimer && m_retryTimer->isActive();
}

void MainWindowViewModel::init()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // A stored token without automatic sign-in leads to the pure login. The pending flag is set at
    // once, but the signal waits for the event loop and so comes after init() has returned. The
    // session model is the timer's context, so nothing is emitted if it is gone by then.
    if (repository->hasToken() && !repository->autoLogin()) {
        const auto session = ModelProvider::getModel<UserSessionModel>();
        session->pureLoginPending = true;
        UserSessionModel *requester = session.get();
        QTimer::singleShot(0, requester, [requester] { emit requester->sigRequestPureLogin(); });
    }
    ui::syncSdkLanguageSettings(*repository, repository->language());

    // Both timers are made before setupConnections(), because onNetworkError() and onLookupHost()
    // use m_retryTimer without a null test. The retry timer repeats until it is stopped; the poll
    // timer fires once per start.
    m_retryTimer = new QTimer(this);
    m_retryTimer->setInterval(m_delays.retryIntervalMs);
    connect(m_retryTimer, &QTimer::timeout, this, &MainWindowViewModel::onTimeout);
    m_pollTimer = new QTimer(this);
    m_pollTimer->setSingleShot(true);
    connect(m_pollTimer, &QTimer::timeout, this, &MainWindowViewModel::onPollTimerTimeout);

    // Connections come before the start-up requests, so that signals set off by a request already
    // find their handlers.
    setupConnections();
    requestStartupData();
    ModelProvider::getModel<FreePhysicalMemoryModel>()->startCheckTimer();
}

void MainWindowViewModel::setupConnections()
{
    // The models are used without a null test, so ModelProvider must be able to supply them when
    // init() runs. The connections do not keep a model alive; each one ends with its sender or
    // with the view model, whichever goes first.
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto quick = ModelProvider::getModel<QuickModel>();
    const auto varsk = ModelProvider::getModel<VarskModel>();
    const auto hub = ModelProvider::getModel<GlobalSignalModel>();
    MyGamesModel *g = games.get();
    UserSessionModel *s = session.get();

    connect(misc.get(), &MiscModel::sigRestart, this, &MainWindowViewModel::onRestart);
    connect(g, &MyGamesModel::sigRolledUp, this, &MainWindowViewModel::onRolledUp);
    connect(g, &MyGamesModel::sigFlipRollState, this, &MainWindowViewModel::onFlipRollState);
    connect(s, &UserSessionModel::sigLogoutConfirm, this, &MainWindowViewModel::onLogoutConfirm);
    // qOverload picks the variant with two bools; the plain signal name would be ambiguous.
    connect(s, qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
            &MainWindowViewModel::onLogin);
    // Queued, so the payment dialog is built from the event loop after the emitter has returned,
    // not in the middle of its call.
    connect(g, &MyGamesModel::sigRequestPay, this, &MainWindowViewModel::onPay,
            Qt::QueuedConnection);
    connect(quick.get(), &QuickModel::sigRestoreGame, this, &MainWindowViewModel::onRestoreGame);
    connect(quick.get(), &QuickModel::sigRestoreGameFromElseWhere, this,
            &MainWindowViewModel::onRestoreGame);
    connect(varsk.get(), &VarskModel::sigLoginFinish, this,
            [this](const QByteArray &sauth) { onLoginFinish(sauth.toStdString()); });
    connect(varsk.get(), &VarskModel::sigTickFromVarsk, this,
            [this](const QByteArray &client, int value, const QByteArray &ticket) {
                onTicketFromVarsk(client.toStdString(), value, ticket.toStdString());
            });
    // Inside the emitter's call; the view model as context, so that no request reaches it once
    // it is gone.
    connect(g, &MyGamesModel::sigExit, this, &MainWindowViewModel::onExit, Qt::DirectConnection);
    connect(misc.get(), &MiscModel::sigNetworkError, this, &MainWindowViewModel::onNetworkError);
    connect(misc.get(), &MiscModel::sigOperationAck, this, &MainWindowViewModel::onOperationAck);
    connect(misc.get(), &MiscModel::sigServerToast, this, &MainWindowViewModel::onServerToast);
    connect(ModelProvider::getModel<AppRegularModel>().get(), &AppRegularModel::sigError, this,
            [](int errorCode, int, int) {
                if (errorCode != kToolsMissing)
                    return;
                auto *dialog = new CommonConfirmDialog(kivTr("download-tools-miss"),
                                                       getMainWindow(), kivTr("confirm"));
                // No member keeps this dialog, so it has to delete itself when it is closed.
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->open();
            });
    connect(ModelProvider::getModel<FriendListModel>().get(),
            &FriendListModel::sigToastNetworkError, this, [this] {
                // Makes one lookup on the next turn of the event loop and does not start the retry
                // timer. If the host resolves, onLookupHost() still announces the network as back
                // and asks for a new gateway token.
                toast(kWarningToast, kivTr("network-error"));
                QTimer::singleShot(0, this, &MainWindowViewModel::onTimeout);
            });
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindowViewModel::onAboutToQuit);
    connect(g, &MyGamesModel::sigDialogCallFromWeb, this,
            &MainWindowViewModel::onShowDialogFromBrowser);
    connect(s, &UserSessionModel::sigUserParentPin, this, &MainWindowViewModel::onUserParentPin);
    connect(s, &UserSessionModel::sigUserParentVerify, this,
            &MainWindowViewModel::onUserParentVerify);
    connect(s, &UserSessionModel::sigOuterLoginReq, this, &MainWindowViewModel::onOuterLoginTip);
    connect(g, &MyGamesModel::sigHideGame, this, &MainWindowViewModel::onHideAck);
    connect(s, &UserSessionModel::sigUserDidLogout, this,
            [this] { m_delegate.setShownFlag(false); });
    // This signal changes only the shown flag; the logo panel moves on sigRolledUp, through
    // onRolledUp().
    connect(g, &MyGamesModel::sigBeginRolledUpAnimate, this,
            [this](bool isUp) { m_delegate.setShownFlag(isUp); });
    connect(g, &MyGamesModel::sigRemindUpdatePlatform, this,
            &MainWindowViewModel::onRemindUpdatePlatform);
    connect(g, &MyGamesModel::sigRemindUpdatePlatformForAutoUpdate, this,
            &MainWindowViewModel::onRemindUpdatePlatformForAutoUpdate);
    connect(g, &MyGamesModel::sigRemindUpdatePlatformOnSwitchGame, this,
            &MainWindowViewModel::onRemindUpdatePlatformOnSwitchGame);
    connect(g, &MyGamesModel::sigForceUpgradeFailed, this,
            &MainWindowViewModel::onForceUpgradeFailed);
    connect(g, &MyGamesModel::sigClearTouristGame, this, [this] { m_delegate.animate(false); });
    connect(hub.get(), &GlobalSignalModel::sigProcessDelayedLaunchChannelCheck, this,
            &MainWindowViewModel::onProcessDelayedLaunchChannelCheck);
    connect(g, &MyGamesModel::sigSwitchGame, this, &MainWindowViewModel::stopPollTimer);
    connect(g, &MyGamesModel::sigSwitchGameFromPush, this, &MainWindowViewModel::stopPollTimer);
    connect(g, &MyGamesModel::sigSwitchSceneFromAction, this, &MainWindowViewModel::stopPollTimer);
    connect(g, &MyGamesModel::sigSwitchScene, this, &MainWindowViewModel::stopPollTimer);
    // Second handler for sigUserDidLogout. Slots run in the order they were connected, so the
    // shown flag is lowered before this one is called.
    connect(s, &UserSessionModel::sigUserDidLogout, this, &MainWindowViewModel::stopPollTimer);
    connect(s, &UserSessionModel::sigPassiveLogout, this, &MainWindowViewModel::stopPollTimer);
    connect(hub.get(), &GlobalSignalModel::sigIsWindowShow, this,
            &MainWindowViewModel::onWindowShowStateChanged);
}

void MainWindowViewModel::requestStartupData()
{
    QPointer<MainWindowViewModel> self = this;
    // The answer may come after the view model has gone, so the callback tests self although it
    // uses it for nothing else. The launch and the first page view are reported only once the
    // configuration has arrived, in that order.
    ModelProvider::getModel<BehaviorModel>()->requestConfig([self](ModelResult result, auto) {
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        if (!result.ok || !self || !behavior)
            return;
        behavior->tombrilLaunchApp();
        behavior->pageView("store", 0, 0);
    });
    ModelProvider::getModel<UserSessionModel>()->getFilePickerToken({}, [](ModelResult, auto) {});
}

// ---- sign-in and sign-out ----

void MainWindowViewModel::onLogin(bool, bool autologin)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!session || !repository || !games)
        return;
    const int startGame = Installed<StartRequests>::current()->currentGameId();
    // A start game counts only when the login is not downgraded, while subChannelHideFunction()
    // asks for a purchase in either case. The start game goes before the channel's game. With
    // start game 37 and a normal login, 37 is bought and its group fetched; with no start game,
    // the hide function on and channel text "1", games 1 and 81 are bought and group 1 is fetched.
    // Start game 37 on a downgraded login without the hide function only fetches the brief list.
    const bool buy = (startGame != 0 && !session->isDowngradedLogin())
                     || repository->subChannelHideFunction();
    const int gameId = startGame != 0 ? startGame : leadingNumber(repository->channelGameId());
    // Nothing to buy for a missing game: the player's library is asked for instead.
    if (buy && gameId > 0) {
        autoBuy(*games, gameId);
        emit games->sigFetchAppGroup(gameId);
    } else {
        emit games->sigFetchGamesBrief();
    }
    // An automatic sign-in stays silent; only one the player made is confirmed.
    if (!autologin)
        toast(kSuccessToast, kivTr("login-success"));
}

void MainWindowViewModel::onLoginFinish(std::string sauth)
{
    SPDLOG_INFO("onLoginFinish");
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!session || !repository)
        return;
    // The loading toast appears only when there is no stored token.
    if (!repository->hasToken())
        toast(kLoadingToast, kivTr("logining"));
    const auto varsk = ModelProvider::getModel<VarskModel>();
    // Read before the request goes out, so that the success and failure reports both refer to the
    // start of this attempt; 0 when the model is not there.
    const int startSeconds = varsk ? varsk->loginStartTime() : 0;
    UserSession::VskLogin::Req request;
    request.sauth_json = std::move(sauth);
    request.state = session->loginState();
    QPointer<MainWindowViewModel> self = this;
    session->loginByVsk(request, [self, startSeconds](ModelResult result, LoginData) {
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        const auto games = ModelProvider::getModel<MyGamesModel>();
        // A call that did not go through ends here without a report or a toast. An answer with a
        // code other than 200 is reported as a failed login below, and only code 1000 also shows
        // the server's text to the player.
        if (!self || !result.ok || !behavior || !repository || !games)
            return;
        if (result.code != 200) {
            behavior->loginFail(result.code, result.msg, startSeconds);
            if (result.code == 1000)
                toast(kSuccessToast, QString::fromStdString(result.msg));
            return;
        }
        behavior->loginSuccess(startSeconds);
        if (!repository->isChannelReleased()) {
            SPDLOG_INFO("sigCheckOwnerShip");
            emit games->sigCheckOwnerShip();
        }
        // This purchase depends only on the channel's game id, unlike the one in onLogin(), which
        // weighs the start game and the hide function too.
        if (const int channelGame = leadingNumber(repository->channelGameId()); channelGame > 0)
            autoBuy(*games, channelGame);
        // Runs a check that was left pending until the player had signed in. The call goes
        // directly to the handler that also serves sigProcessDelayedLaunchChannelCheck, and self
        // was tested at the top of the callback.
        if (repository->needLaunchChannelCheck()) {
            SPDLOG_INFO("Login finish detected pending launch channel check, processing now");
            self->onProcessDelayedLaunchChannelCheck();
        }
    });
}

void MainWindowViewModel::onLogoutConfirm()
{
    m_delegate.setShownFlag(false);
    toast(kSuccessToast, kivTr("sign-out-success"));
}

void MainWindowViewModel::onOuterLoginTip()
{
    // Built at the first request, since it needs the main window as its parent, and used again for
    // later ones.
    if (!m_outerLoginTip) {
        MainWindow *main = getMainWindow();
        if (!main)
            return;
        m_outerLoginTip = new OuterAccountTip(main);
    }
    m_outerLoginTip->open();
}

void MainWindowViewModel::onTicketFromVarsk(std::string client, int value, std::string ticket)
{
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        ipc->sendTicket(client, value, ticket);
}

// ---- auto-buy and the delayed launch-channel check ----

void MainWindowViewModel::onProcessDelayedLaunchChannelCheck()
{
    SPDLOG_INFO("Processing delayed launch channel check");
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!repository || !games)
        return;
    // Ownership and the first-purchase marker decide each game on its own. Say game 5 is owned and
    // game 9 is not, both without a marker: the launch channel of 5 is removed, 9 gets an auto-buy
    // signal, and autoBought becomes true. A marker on either game would leave its channel in
    // place and buy nothing.
    bool autoBought = false;
    for (const int gameId : repository->launchChannelGameIds()) {
        SPDLOG_INFO("Processing delayed launch channel for gameId: {}, channel: {}", gameId,
                    repository->launchChannel(gameId).toStdString());
        const bool owned = games->isInBriefList(gameId);
        const bool marker = repository->firstPurchaseMarker(gameId);
        if (owned && marker) {
            SPDLOG_INFO("User owns game {} but has first purchase marker, keeping launch channel",
                        gameId);
        } else if (owned) {
            SPDLOG_INFO("User already owns game {} and no first purchase marker, clearing launch "
                        "channel",
                        gameId);
            repository->removeLaunchChannel(gameId);
        } else if (marker) {
            SPDLOG_INFO("User doesn't own game {} but has first purchase marker, skipping auto-buy",
                        gameId);
        } else {
            SPDLOG_INFO("User doesn't own game {} and no first purchase marker, triggering auto-buy",
                        gameId);
            // Emits the bare signal instead of calling autoBuy(), so game 1 does not bring 81 with
            // it here.
            emit games->sigAutoBuyGame(gameId);
            autoBought = true;
        }
    }
    // One auto-buy among the games is enough to postpone clearing the flag for all of them. With
    // none there is nothing to wait for.
    if (!autoBought) {
        SPDLOG_INFO("No auto-buy triggered, clearing check flag immediately");
        repository->setNeedLaunchChannelCheck(false);
        return;
    }
    SPDLOG_INFO("Auto-buy triggered, deferring check flag clear to 10s");
    QPointer<MainWindowViewModel> self = this;
    // The flag falls after a fixed wait, whatever became of the purchase. While it is still set,
    // another successful login runs the check again. This timer has no context object, which is
    // why the lambda tests self.
    QTimer::singleShot(m_delays.launchChannelClearMs, [self] {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        if (!self || !repository)
            return;
        SPDLOG_INFO("Auto-buy timeout, clearing check flag");
        repository->setNeedLaunchChannelCheck(false);
    });
}

// ---- payment, parental controls, web dialogs ----

void MainWindowViewModel::onPay(int gameId, int goodsId, int orderId, QString uri)
{
    // A payment in progress wins: while its dialog is visible, further requests are dropped, not
    // queued.
    if (m_payDialog && m_payDialog->isVisible())
        return;
    // Only web pages may open in the payment dialog. A "file:" address or text without a scheme is
    // refused, and the test comes before the old dialog is touched, so a refused request changes
    // nothing.
    const QString scheme = QUrl(uri).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        SPDLOG_WARN("payment page refused: its scheme is \"{}\"", scheme.toStdString());
        return;
    }
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    // deleteLater() leaves the hidden dialog alive until control returns to the event loop, in
    // case one of its own handlers is still running. The member points to the new dialog at once.
    if (m_payDialog)
        m_payDialog->deleteLater();
    m_payDialog = new KivPayDialog(gameId, goodsId, orderId, main);
    m_payDialog->openPayPage(uri);
}

// Replaces the parental-control dialog but does not show it, so that the caller can set page
// properties first and then call open().
void MainWindowViewModel::openChildControl(const QString &url)
{
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    if (m_parentControlDialog)
        m_parentControlDialog->deleteLater();
    m_parentControlDialog = new ChildControlDialog(url, main);
}

void MainWindowViewModel::onUserParentPin(QPair<QString, QString> actionKey,
                                          QPair<QString, QString> actionData)
{
    // The PIN page opens only after the age query has answered with code 200; the age data itself
    // is not read, and any other outcome ends silently. Both pairs are copied into the callback
    // because the answer comes after this method has returned.
    QPointer<MainWindowViewModel> self = this;
    ModelProvider::getModel<UserSessionModel>()->getAgeInfo(
        [self, actionKey, actionData](ModelResult result, UserSession::UserAgeInfo::Res) {
            if (self && result.ok && result.code == 200)
                self->verfiyParentPin(actionKey, actionData);
        });
}

void MainWindowViewModel::verfiyParentPin(QPair<QString, QString> actionKey,
                                          QPair<QString, QString> actionData)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    openChildControl(session->openParentPinPage());
    if (!m_parentControlDialog)
        return;
    // Each pair is a property name and its value. They are set before open(), so the dialog has
    // them by the time it shows.
    m_parentControlDialog->setPageProperty(actionKey.first, actionKey.second);
    m_parentControlDialog->setPageProperty(actionData.first, actionData.second);
    m_parentControlDialog->open();
    SPDLOG_INFO("onUserParentPin");
}

void MainWindowViewModel::onUserParentVerify()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    // Needs neither the age query nor page properties, so the dialog opens within the signal's own
    // call.
    openChildControl(session->openParentVerifyPage());
    if (!m_parentControlDialog)
        return;
    m_parentControlDialog->open();
    SPDLOG_INFO("onUserParentVerify");
}

void MainWindowViewModel::onShowDialogFromBrowser(QVariant params)
{
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    // A new request from a page replaces the earlier dialog even while that one is visible, unlike
    // onPay(), which keeps the visible one.
    if (m_webDialog)
        m_webDialog->deleteLater();
    m_webDialog = newDialogFromWeb(params, main);
    m_webDialog->open();
}

// ---- toasts ----

void MainWindowViewModel::onToast(int type)
{
    switch (type) {
    case 0:
        toast(kWarningToast, kivTr("network-error"));
        break;
    case 1:
        toast(kSuccessToast, kivTr("operation-success"));
        break;
    case 2:
        toast(kWarningToast, kivTr("operation-failed"));
        break;
    // Unknown types show nothing.
    default:
        break;
    }
}

void MainWindowViewModel::onOperationAck(bool success)
{
    onToast(success ? 1 : 2);
}

void MainWindowViewModel::onServerToast(QString msg)
{
    toast(kWarningToast, msg);
}

void MainWindowViewModel::onRestoreGame()
{
    // Shown on the next turn of the event loop, after the emitter has finished; with the view
    // model as context the toast is dropped if it is gone by then.
    QTimer::singleShot(0, this,
                       [] { toast(kSuccessToast, kivTr("game-has-been-restored-tip")); });
}

// ---- network loss and retry ----

void MainWindowViewModel::onNetworkError()
{
    toast(kWarningToast, kivTr("network-error"));
    // The running timer doubles as the mark for "already offline". Three errors in one outage give
    // three toasts, but a single offline signal to the friends list and a single timer start.
    if (m_retryTimer->isActive())
        return;
    emit ModelProvider::getModel<FriendListModel>()->sigNetworkStateChange(false);
    m_retryTimer->start();
}

void MainWindowViewModel::onTimeout()
{
    // Resolving the web host's name serves as the test for being online; no connection is opened.
    // The lookup does not block, and its answer is dropped if the view model has been destroyed.
    // An answer slower than the retry interval overlaps the next lookup.
    QHostInfo::lookupHost(hostOf(AppEnvironment::instance().webBaseUrl()), this,
                          [this](const QHostInfo &info) { onLookupHost(info); });
}

void MainWindowViewModel::onLookupHost(QHostInfo info)
{
    // The timer is left alone, so an outage already being retried gets another lookup after the
    // next interval.
    if (info.error() != QHostInfo::NoError) {
        SPDLOG_INFO("Retry: offline");
        return;
    }
    SPDLOG_INFO("Retry: online now");
    // Stopped before the signals go out, so that a handler reporting a new error meets an idle
    // timer and onNetworkError() can begin a fresh round of retries.
    m_retryTimer->stop();
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        emit friends->sigNetworkStateChange(true);
    if (const auto gateway = ModelProvider::getModel<GatewayWsModel>())
        emit gateway->sigRequireNewWsToken();
}

// ---- tool-app download ----

bool MainWindowViewModel::downloadToolApp(int toolAppId)
{
    // True means only that the host lookup has begun. Later failures reach the interface through
    // sigNetworkError or sigDownloadCheckStatus, not through this return value.
    if (ModelProvider::getModel<AppRegularModel>()->isDownloading(toolAppId)) {
        SPDLOG_WARN("[td] already has download {}", toolAppId);
        return false;
    }
    QHostInfo::lookupHost(hostOf(AppEnvironment::instance().apiBaseUrl()), this,
                          [this, toolAppId](const QHostInfo &info) {
                              onLookupDownloadHost(info, toolAppId);
                          });
    return true;
}

void MainWindowViewModel::onLookupDownloadHost(QHostInfo info, int toolAppId)
{
    if (info.error() != QHostInfo::NoError) {
        // setupConnections() ties this signal to onNetworkError(), so the failure also starts the
        // retry timer. That timer only watches for the network; it does not take this download up
        // again.
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            emit misc->sigNetworkError();
        SPDLOG_ERROR("[td] onLookupDownloadHost: check network failed.");
        return;
    }
    SPDLOG_INFO("[td] lookup host ok");
    downloadToolAppInfo(toolAppId);
}

void MainWindowViewModel::downloadToolAppInfo(int toolAppId)
{
    SPDLOG_INFO("[td] will get download tool app info from server");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // Goes out before each attempt, because a retry from onToolAppInfoFailed() enters here again.
    emit games->sigPrepareDownloadPackageInfo(toolAppId);
    QPointer<MainWindowViewModel> self = this;
    games->fetchDownloadToolApp(toolAppId, [self, toolAppId](ModelResult result,
                                                             MyGames::DownloadToolApp::Res info) {
        const auto games = ModelProvider::getModel<MyGamesModel>();
        if (!self || !games)
            return;
        if (!result.ok || result.code != 200) {
            self->onToolAppInfoFailed(toolAppId, result.msg);
            return;
        }
        // A success clears the count, so a later download of the same app starts with all its
        // retries.
        self->m_toolAppInfoFailures.erase(toolAppId);
        SPDLOG_INFO("[td] download tool app info success, display name: {} for id: {}",
                    info.displayName, toolAppId);
        // The good status goes out before the download request, so listeners learn of the
        // successful check first.
        emit games->sigDownloadCheckStatus(toolAppId, 1);
        emit games->sigRequestDownloadToolApp(toolAppId);
    });
}

void MainWindowViewModel::onToolAppInfoFailed(int toolAppId, const std::string &message)
{
    SPDLOG_ERROR("[td] download tool app info failure {}", message);
    // A new id starts at 0. With a limit of 3, failures 1 to 3 would each schedule another attempt
    // after the same delay and the fourth would give up, making four requests in all. The count is
    // kept per app, so several downloads do not use up each other's retries.
    int &failures = m_toolAppInfoFailures[toolAppId];
    if (++failures <= kToolAppInfoRetries) {
        QTimer::singleShot(m_delays.toolAppInfoRetryMs, this,
                           [this, toolAppId] { downloadToolAppInfo(toolAppId); });
        return;
    }
    // Cleared on giving up as well, or the next download of this app would fail for good at its
    // first error. Status 0 then tells listeners that the check has failed, where success sends 1.
    m_toolAppInfoFailures.erase(toolAppId);
    toast(kWarningToast, kivTr("network-error"));
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigDownloadCheckStatus(toolAppId, 0);
}

// ---- hidden games, roll state ----

void MainWindowViewModel::onHideAck(bool success, int gameId, int action)
{
    applyHideAck(success, gameId, action);
}

void MainWindowViewModel::onRolledUp(bool isUp)
{
    // The window learns the new roll state before the logo panel starts to move: rolling up slides
    // the panel out, rolling down folds it.
    m_delegate.setRolledUp(isUp);
    m_delegate.animate(isUp);
}

void MainWindowViewModel::onFlipRollState(int gameId, bool isUp)
{
    m_delegate.flipRollState(gameId, isUp);
}
