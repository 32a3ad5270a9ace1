#include "KivTitleDockWidgetViewModel.h"

#include "FriendListModel.h"
#include "KivDownloadMenu.h"
#include "KivFeedbackDialog.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "KivNotificationsMenu.h"
#include "NotificationsModel.h"
#include "QuickModel.h"
#include "RepositoryModel.h"
#include "SocialAccountKinds.h"
#include "SqlModel.h"
#include "StartRequests.h"
#include "StorePageHost.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WsBizModel.h"
#include "gamerun/IpcModel.h"
#include "install/AppRegularModel.h"
#include "Installed.h"
#include "K204Model.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <map>
#include <string>

namespace {

constexpr double kGameSwitchSeconds = 60;
constexpr qint64 kNetworkRefreshSeconds = 5;
// The first value of the pair that turns the message dot off; the dock does not read it.
constexpr std::int32_t kNoGroup = 2147483647;

QTimer *newRepeatingTimer(int intervalMs)
{
    auto *timer = new QTimer;
    timer->setInterval(intervalMs);
    timer->start();
    return timer;
}

} // namespace

bool KivTitleDockWidgetViewModel::signedIn()
{
    return ModelProvider::getModel<UserSessionModel>()->isSignedIn();
}

bool KivTitleDockWidgetViewModel::isLogin()
{
    return ModelProvider::getModel<UserSessionModel>()->isLogin();
}

KivTitleDockWidgetViewModel::Delays &KivTitleDockWidgetViewModel::delays()
{
    static Delays instance;
    return instance;
}

KivTitleDockWidgetViewModel::KivTitleDockWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
    , m_lastGameSwitchAt(QDateTime::currentMSecsSinceEpoch() / 1000.0)
{}

KivTitleDockWidgetViewModel::~KivTitleDockWidgetViewModel()
{
    qDebug() << "~KivTitleDockWidgetViewModel";
    delete m_notificationTimer;
    delete m_userInfoTimer;
    delete m_pushRulesTimer;
}

void KivTitleDockWidgetViewModel::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

qint64 KivTitleDockWidgetViewModel::nowMs() const
{
    return m_clock ? m_clock() : QDateTime::currentMSecsSinceEpoch();
}

void KivTitleDockWidgetViewModel::init()
{
    const Delays &periods = delays();
    m_notificationTimer = newRepeatingTimer(periods.notificationMs);
    m_userInfoTimer = newRepeatingTimer(periods.userInfoMs);
    m_pushRulesTimer = newRepeatingTimer(periods.pushRulesMs);
    QTimer::singleShot(0, this, &KivTitleDockWidgetViewModel::createMenus);
    connectSignals();
}

KivDownloadMenu *KivTitleDockWidgetViewModel::downloadMenu() const
{
    return m_downloadMenu;
}

KivNotificationsMenu *KivTitleDockWidgetViewModel::notificationsMenu() const
{
    return m_notificationsMenu;
}

void KivTitleDockWidgetViewModel::createMenus()
{
    if (!m_downloadMenu) {
        m_downloadMenu = new KivDownloadMenu(getMainWindow());
        connect(m_downloadMenu, &KivDownloadMenu::sigMenuStatus, this, [this](bool isEmpty) {
            if (!m_downloadMenu->isVisible())
                m_delegate->setDownloadButtonHidden(isEmpty);
        });
        connect(m_downloadMenu, &KivDownloadMenu::sigHide, this, [this] {
            if (m_downloadMenu->isEmpty())
                m_delegate->setDownloadButtonHidden(true);
        });
    }
    if (!m_notificationsMenu)
        m_notificationsMenu = new KivNotificationsMenu(getMainWindow());
}

void KivTitleDockWidgetViewModel::connectSignals()
{
    const auto friends = ModelProvider::getModel<FriendListModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto notifications = ModelProvider::getModel<NotificationsModel>();
    const auto wsBiz = ModelProvider::getModel<WsBizModel>();

    connect(friends.get(), &FriendListModel::sigFriendRequestCountAck, this,
            [this](int) { m_delegate->refreshFriendEntry(); });
    connect(session.get(), &UserSessionModel::sigRequestPureLogin, this,
            &KivTitleDockWidgetViewModel::onPureLogin);
    connect(
        session.get(), &UserSessionModel::sigRequestUserLogin, this,
        [this] { requestLogin(true); }, Qt::QueuedConnection);
    connect(session.get(), &UserSessionModel::sigRequestUserLoginEx, this,
            &KivTitleDockWidgetViewModel::requestLogin, Qt::QueuedConnection);
    connect(session.get(), &UserSessionModel::sigRequestUserOpenAccountInformation, this,
            &KivTitleDockWidgetViewModel::openAccountInformation, Qt::QueuedConnection);
    connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
            [this](bool init, bool) { userDidLogin(init); });
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
            &KivTitleDockWidgetViewModel::userDidLogout);
    connect(m_notificationTimer, &QTimer::timeout, this,
            &KivTitleDockWidgetViewModel::onNotificationTimeOut);
    connect(m_userInfoTimer, &QTimer::timeout, this,
            &KivTitleDockWidgetViewModel::onUserInfoTimeout);
    connect(m_pushRulesTimer, &QTimer::timeout, this,
            &KivTitleDockWidgetViewModel::onPushRulesTimeout);
    connect(ModelProvider::getModel<MiscModel>().get(), &MiscModel::sigAccountMenu, this,
            &KivTitleDockWidgetViewModel::showAccountMenu, Qt::QueuedConnection);

    // Rows 12 to 16 are the weak handlers: the view model as context ends them with it.
    const auto selectTab = [this](ui::SceneType type, int gameId) {
        m_delegate->selectTab(type, gameId);
    };
    connect(games.get(), &MyGamesModel::sigSwitchSceneFromElsewhere, this, selectTab);
    connect(games.get(), &MyGamesModel::sigGotoStartGameFromElsewhere, this, selectTab);
    connect(games.get(), &MyGamesModel::sigSwitchTitleDockStatus, this,
            [this](bool hide) { m_delegate->setEnterFrom(hide ? 1 : 0); });
    connect(notifications.get(), &NotificationsModel::sigNotificationDlgVisibleChanged, this,
            [this](bool show) {
                if (show)
                    m_delegate->updateMessageDot({kNoGroup, 0});
            });
    connect(notifications.get(), &NotificationsModel::sigUpdateNotification, this,
            [this] { m_delegate->refreshMessageDot(); });
    connect(games.get(), &MyGamesModel::sigSwitchGameFromPush, this,
            [this](int) { m_delegate->selectTab(1, 0); });
    connect(games.get(), &MyGamesModel::sigReleaseChannel, this,
            &KivTitleDockWidgetViewModel::releaseChannel);
    connect(games.get(), &MyGamesModel::sigFeedback, this,
            &KivTitleDockWidgetViewModel::onFeedback);
    connect(games.get(), &MyGamesModel::sigFeedbackNavigate, this,
            &KivTitleDockWidgetViewModel::onFeedbackNavigate);
    connect(wsBiz.get(), &WsBizModel::sigUpdatePassword, this,
            &KivTitleDockWidgetViewModel::onUpdatePassword);
    connect(wsBiz.get(), &WsBizModel::sigAccountDelete, this,
            &KivTitleDockWidgetViewModel::onAccountDelete);
    connect(session.get(), &UserSessionModel::sigUserSessionExpired, this,
            &KivTitleDockWidgetViewModel::onUserSessionExpired);
    connect(session.get(), &UserSessionModel::sigUserUpdatePassword, this,
            &KivTitleDockWidgetViewModel::onUpdatePassword);
    connect(session.get(), &UserSessionModel::sigUserDeleteAccount, this,
            &KivTitleDockWidgetViewModel::onAccountDelete);
    connect(session.get(), &UserSessionModel::sigUserKickedLogin, this,
            &KivTitleDockWidgetViewModel::onKickedLogin);
    connect(session.get(), &UserSessionModel::sigLoginFailed, this,
            &KivTitleDockWidgetViewModel::onLoginFailed);
    connect(ModelProvider::getModel<VarskModel>().get(), &VarskModel::sigAboutToVaLogin, this,
            &KivTitleDockWidgetViewModel::onResetAccountWarning);
    connect(games.get(), &MyGamesModel::sigRolledUp, this,
            &KivTitleDockWidgetViewModel::onRolledUp);
    connect(games.get(), &MyGamesModel::sigBeginRolledUpAnimate, this, [this](bool isUp) {
        if (m_delegate)
            m_delegate->animateTabs(isUp);
    });
    QTimer::singleShot(delays().firstPushRulesMs, this,
                       &KivTitleDockWidgetViewModel::onPushRulesTimeout);
    connect(friends.get(), &FriendListModel::sigNetworkStateChange, this,
            &KivTitleDockWidgetViewModel::onNetworkStatus);
    connect(ModelProvider::getModel<AppRegularModel>().get(), &AppRegularModel::sigUpdateStatus,
            this, &KivTitleDockWidgetViewModel::onUpdateStatus);
}

void KivTitleDockWidgetViewModel::releaseChannel()
{
    m_delegate->releaseChannel();
    m_delegate->setChannelReleased(true);
}

void KivTitleDockWidgetViewModel::onRolledUp(bool isUp)
{
    const MainWindow *main = getMainWindow();
    if (main && main->isMaximized())
        return;
    m_delegate->onRolledUp(isUp);
}

void KivTitleDockWidgetViewModel::showNotificationsMenu()
{
    if (m_notificationsMenu)
        m_notificationsMenu->showMenu();
}

void KivTitleDockWidgetViewModel::popupDownloadMenu(QPoint globalPos)
{
    if (m_downloadMenu)
        m_downloadMenu->popupAt(globalPos);
}

void KivTitleDockWidgetViewModel::onUpdateStatus(int, int status)
{
    // A tool app started downloading: its entry shows in the opened menu.
    if (status != 1)
        return;
    QTimer::singleShot(0, this, [weak = weak_from_this()] {
        const auto self = weak.lock();
        if (self && self->m_delegate && self->m_downloadMenu && self->m_downloadMenu->isHidden())
            self->m_delegate->clickDownloadButton();
    });
}

void KivTitleDockWidgetViewModel::requestUnreadStatus()
{
    ModelProvider::getModel<NotificationsModel>()->getUnreadRequest({});
}

void KivTitleDockWidgetViewModel::onNotificationTimeOut()
{
    if (!isLogin())
        return;
    ModelProvider::getModel<NotificationsModel>()->getUnreadRequest(
        [weak = weak_from_this()](ModelResult result, auto) {
            const auto self = weak.lock();
            if (!self || !result.ok)
                return;
            if (!self->m_notificationsMenu || !self->m_notificationsMenu->isVisible())
                self->m_delegate->refreshMessageDot();
        });
}

void KivTitleDockWidgetViewModel::onPushRulesTimeout()
{
    ModelProvider::getModel<NotificationsModel>()->getPushRules({});
}

void KivTitleDockWidgetViewModel::onUserInfoTimeout()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session->isLogin())
        return;
    session->getUserInfo();
    if (!session->getAvatar().empty())
        m_userInfoTimer->stop();
}

void KivTitleDockWidgetViewModel::onNetworkStatus(bool status)
{
    SPDLOG_INFO("NetworkStatus Change {}", status);
    if (!status)
        return;
    const qint64 now = nowMs() / 1000;
    if (m_lastNetworkRefreshAt >= 1 && m_lastNetworkRefreshAt + kNetworkRefreshSeconds >= now)
        return;
    SPDLOG_INFO("NetworkStatus Change, getPushRules");
    onPushRulesTimeout();
    if (isLogin())
        requestUnreadStatus();
    m_lastNetworkRefreshAt = now;
}

void KivTitleDockWidgetViewModel::switchTab(int tab)
{
    if (tab == 1 && signedIn()) {
        const double now = nowMs() / 1000.0;
        if (now + kGameSwitchSeconds - m_lastGameSwitchAt >= kGameSwitchSeconds) {
            m_lastGameSwitchAt = now + kGameSwitchSeconds;
            ModelProvider::getModel<MyGamesModel>()->switchGame(
                ModelProvider::getModel<RepositoryModel>()->lastGameId());
        }
    }
    emit ModelProvider::getModel<MyGamesModel>()->sigSwitchSceneFromAction(
        static_cast<ui::SceneType>(tab));
    m_delegate->selectTab(tab, 0);
}

void KivTitleDockWidgetViewModel::createFeedbackDialog()
{
    // Dropped from its own signal's handler on a sign-in or sign-out: deleted on a later turn.
    if (!m_feedbackDialog)
        m_feedbackDialog.reset(new KivFeedbackDialog, [](KivFeedbackDialog *dialog) {
            dialog->deleteLater();
        });
}

void KivTitleDockWidgetViewModel::openFeedbackDialog()
{
    createFeedbackDialog();
    if (m_feedbackDialog->isHidden())
        m_feedbackDialog->showDialog();
    else
        m_feedbackDialog->raise();
}

void KivTitleDockWidgetViewModel::onFeedback()
{
    openFeedbackDialog();
}

void KivTitleDockWidgetViewModel::onFeedbackNavigate(int page, QVariantMap params)
{
    emit ModelProvider::getModel<MiscModel>()->sigSilentUploadAllLog();
    std::map<std::string, std::string> values;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        values[it.key().toStdString()] = it.value().toString().toStdString();
    createFeedbackDialog();
    m_feedbackDialog->navigateTo(page, values);
    openFeedbackDialog();
}

bool KivTitleDockWidgetViewModel::openGame(int gameId, bool startGame)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const bool loggedIn = signedIn();
    const auto requests = Installed<StartRequests>::current();

    requests->setRequestedGameId(gameId);
    if (loggedIn) {
        emit games->sigFetchGamesBrief();
    } else {
        SPDLOG_INFO("not login, goto login page");
        emit games->sigClearTouristGame();
    }
    Installed<StorePageHost>::current()->setCurrentGameId(gameId);
    repository->setLastGameId(gameId);
    games->setHideMoreGames(true);
    switchTab(1);
    if (!games->isInstalledBriefListEmpty() && !startGame)
        emit games->sigRollUpGamesBanner(true);
    if (ModelProvider::getModel<SqlModel>()->isHiddenGame(QString::number(gameId)))
        ModelProvider::getModel<QuickModel>()->restoreHiddenGame(gameId);
    if (!loggedIn)
        return false;
    if (games->isInBriefList(gameId)) {
        SPDLOG_INFO("switchGame gameId={}", gameId);
        games->switchGame(gameId);
    } else {
        SPDLOG_INFO("sigAutoBuyGame gameId={}", gameId);
        emit games->sigAutoBuyGame(gameId);
        repository->setLastGameId(gameId);
    }
    return true;
}

void KivTitleDockWidgetViewModel::processT8Downgrade(int gameId)
{
    SPDLOG_INFO("processT8Downgrade gameId={}", gameId);
    if (!socials::isT8Game(gameId))
        return;
    if (openGame(gameId, false))
        emit ModelProvider::getModel<K204Model>()->sigInit();
}

void KivTitleDockWidgetViewModel::processT8Init(int gameId)
{
    SPDLOG_INFO("processT8Init gameId={}", gameId);
    if (!socials::isT8Game(gameId))
        return;
    if (openGame(gameId, false))
        emit ModelProvider::getModel<K204Model>()->sigInit();
}

void KivTitleDockWidgetViewModel::processSimUIFromCommand(int gameId, bool startGame,
                                                          int targetGameId)
{
    // The id comes from a web link: a negative one would reach the settings, the library's
    // requests and the auto-buy.
    if (gameId < 0) {
        SPDLOG_WARN("processSimUIFromCommand ignores the negative game id {}", gameId);
        return;
    }
    SPDLOG_INFO("processSimUIFromCommand gameId={}, isStartGame", gameId, startGame);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (gameId == 0) {
        emit games->sigSwitchSceneFromAction(ui::SceneTypeStore);
        m_delegate->selectTab(0, 0);
        emit games->sigSimTitleDockAction();
        emit games->sigJumpToHomePage();
        return;
    }
    if (!openGame(gameId, startGame))
        return;
    if (startGame) {
        SPDLOG_INFO("will trigger game start button with game id {}", gameId);
        if (!games->hasGameInfo(gameId)) {
            Installed<StartRequests>::current()->setStartupGameId(gameId);
            return;
        }
        if (isV63Game(gameId))
            emit games->sigSwitchV63GameToStart(targetGameId, true);
        else
            emit games->simClickGameStartBtn(gameId);
        return;
    }
    if (isV63Game(gameId))
        emit games->sigSwitchV63GameToStart(targetGameId, false);
    else if (targetGameId != 0)
        emit games->sigGameBranchSwitched(gameId, targetGameId, false);
}
