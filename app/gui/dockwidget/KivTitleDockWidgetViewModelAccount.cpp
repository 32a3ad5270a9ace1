// The account menu, the sign-in requests, sign-out and switch account with their safety checks,
// the account page, and the reactions to session events.
#include "KivTitleDockWidgetViewModel.h"

#include "AppEnvironment.h"
#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "FloatConfirmTips.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "account/KivAccountWarningDialog.h"
#include "KivFeedbackDialog.h"
#include "KivGameRunningTipDialog.h"
#include "KivMainViewManager.h"
#include "KivSettingsDialog.h"
#include "KivSvgWidget.h"
#include "KivToast.h"
#include "LauncherMgr.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NotificationsModel.h"
#include "OnlineState.h"
#include "RepositoryModel.h"
#include "UpgradeModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "gamerun/IpcModel.h"
#include "gamerun/NuboManager.h"
#include "menu/KivMenu.h"
#include "menu/KivPopupMenu.h"

#include <QDebug>
#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <QWidgetAction>

#include <spdlog/spdlog.h>

namespace {

const QString kAccountIcon = QStringLiteral(":/svg/svg/menu/ic_account_circle.svg");
const QString kSwitchIcon = QStringLiteral(":/svg/svg/menu/ic_switch.svg");
const QString kMessageIcon = QStringLiteral(":/svg/title/svg/title/navbar_ic_notification.svg");
const QString kFriendIcon = QStringLiteral(":/svg/title/svg/title/navbar_ic_friend.svg");
const QString kSettingsIcon = QStringLiteral(":/svg/svg/menu/ic_setting.svg");
const QString kFeedbackIcon = QStringLiteral(":/svg/svg/menu/ic_question.svg");
const QString kQuitIcon = QStringLiteral(":/svg/svg/menu/ic_logout.svg");
const QString kUpgradeMark = QStringLiteral(":/svg/svg/menu/ic_upgrade_fill.svg");
constexpr int kRowHeight = 36;
constexpr int kIconSpacing = 0;
// The menu's right edge lies this far right of the point and its top this far above it.
constexpr int kMenuOffset = 32;

enum WarningKind { kSessionExpired = 1, kPasswordChanged = 2, kAccountDeleted = 3, kKicked = 4 };

const char *accountTextKey()
{
    return ModelProvider::getModel<UserSessionModel>()->isSignedIn() ? "my-account" : "login";
}

} // namespace

KivMenu *KivTitleDockWidgetViewModel::accountMenu() const
{
    return m_accountMenu;
}

LoginDialog *KivTitleDockWidgetViewModel::loginDialog() const
{
    return m_loginDialog;
}

KivAccountWarningDialog *KivTitleDockWidgetViewModel::accountWarningDialog() const
{
    return m_accountWarningDialog;
}

KivGameRunningTipDialog *KivTitleDockWidgetViewModel::gameRunningTip() const
{
    return m_gameRunningTip;
}

KivSignOutTip *KivTitleDockWidgetViewModel::signOutTip() const
{
    return m_signOutTip;
}

CommonConfirmDialog *KivTitleDockWidgetViewModel::mulDownloadingDialog() const
{
    return m_nuboGameMulDownloadingDialog;
}

void KivTitleDockWidgetViewModel::showAccountMenu(QPoint pos)
{
    buildAccountMenu();
    filterAccountMenu();
    if (ModelProvider::getModel<UpgradeModel>()->upgradeState() != 0)
        m_settingsRow->setRightIcon(kUpgradeMark, QSize(32, 20), 0);
    else
        m_settingsRow->setTextAndRightIconVisible(kivTr("settings"), false);
    const QSize size = m_accountMenu->sizeHint();
    KivPopupMenu::popupAt(m_accountMenu,
                          QPoint(pos.x() - size.width() + kMenuOffset, pos.y() - kMenuOffset),
                          size, KivPopupMenu::PopupOptions{true, true, true});
}

QWidgetAction *KivTitleDockWidgetViewModel::addMenuEntry(QWidgetAction *&action, KivMenuItem *&row,
                                                         const char *textKey, const QString &icon)
{
    row = new KivMenuItem(kivTr(textKey), 1, kRowHeight);
    row->setLeftIcon(icon, kIconSpacing);
    action = new QWidgetAction(m_accountMenu);
    action->setDefaultWidget(row);
    m_accountMenu->addAction(action);
    return action;
}

void KivTitleDockWidgetViewModel::buildAccountMenu()
{
    if (m_accountMenu) {
        m_accountMenu->clear();
        m_accountMenu->deleteLater();
    }
    m_accountMenu = new KivMenu(getMainWindow());
    connect(m_accountMenu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(delays().uncheckMenuButtonMs, this,
                           [this] { m_delegate->uncheckMenuButton(); });
    });

    addAccountItems();
    addMessageCenterItem();
    KivMenuItem *row = nullptr;
    connect(addMenuEntry(m_friendAction, m_friendRow, "setting-friend", kFriendIcon),
            &QAction::triggered, this, &KivTitleDockWidgetViewModel::onShowFriendList);
    addSettingsItem();
    connect(addMenuEntry(m_feedbackAction, row, "feedback", kFeedbackIcon), &QAction::triggered,
            this, &KivTitleDockWidgetViewModel::onFeedback);
    m_separator = m_accountMenu->addSeparator();
    connect(addMenuEntry(m_quitAction, row, "quit", kQuitIcon), &QAction::triggered, this,
            &KivTitleDockWidgetViewModel::processLogoutAction);
}

void KivTitleDockWidgetViewModel::addAccountItems()
{
    addMenuEntry(m_accountAction, m_accountRow, accountTextKey(), kAccountIcon);
    m_accountRow->setTextAndRightIconVisible(kivTr(accountTextKey()), false);
    connect(m_accountAction, &QAction::triggered, this, [this] { onAccountItemTriggered(true); });
    m_switchAccountAction = nullptr;
    if (!signedIn())
        return;
    KivMenuItem *row = nullptr;
    connect(addMenuEntry(m_switchAccountAction, row, "switch-account", kSwitchIcon),
            &QAction::triggered, this, &KivTitleDockWidgetViewModel::processSwitchAccountAction);
}

void KivTitleDockWidgetViewModel::addMessageCenterItem()
{
    connect(addMenuEntry(m_messageCenterAction, m_messageRow, "message-center", kMessageIcon),
            &QAction::triggered, this, &KivTitleDockWidgetViewModel::showNotificationsMenu);
    m_messageRow->setNotifyDotVisible(m_messageDotVisible);
}

void KivTitleDockWidgetViewModel::addSettingsItem()
{
    connect(addMenuEntry(m_settingsAction, m_settingsRow, "settings", kSettingsIcon),
            &QAction::triggered, this, &KivTitleDockWidgetViewModel::showSettingsDialog);
}

void KivTitleDockWidgetViewModel::filterAccountMenu()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    for (QAction *action : m_accountMenu->actions())
        m_accountMenu->removeAction(action);
    if (!signedIn()) {
        m_accountMenu->addActions({m_settingsAction, m_feedbackAction, m_separator,
                                   m_accountAction});
        return;
    }
    m_accountMenu->addActions({m_accountAction, m_switchAccountAction, m_messageCenterAction});
    if (repository->isChannelReleased() && !repository->subChannelHideFunction())
        m_accountMenu->addAction(m_friendAction);
    m_accountMenu->addActions({m_settingsAction, m_feedbackAction, m_separator, m_quitAction});
}

void KivTitleDockWidgetViewModel::updateAccountItem()
{
    if (m_accountRow)
        m_accountRow->setTextAndRightIconVisible(kivTr(accountTextKey()), signedIn());
}

void KivTitleDockWidgetViewModel::setMessageDotVisible(bool visible)
{
    m_messageDotVisible = visible;
    if (m_messageRow)
        m_messageRow->setNotifyDotVisible(visible);
}

void KivTitleDockWidgetViewModel::onAccountItemTriggered(bool clearPending)
{
    if (clearPending)
        ModelProvider::getModel<MyGamesModel>()->setPendingLoginGame(true, 0);
    if (isLogin()) {
        // The SDK's reply opens its account window, or its sign-in while it holds no account.
        ModelProvider::getModel<UserSessionModel>()->getUserState();
        return;
    }
    const MainWindow *main = getMainWindow();
    if (main && !main->visibleRegion().isNull())
        showLoginDialog(clearPending);
}

void KivTitleDockWidgetViewModel::requestLogin(bool clearPending)
{
    if (clearPending)
        ModelProvider::getModel<MyGamesModel>()->setPendingLoginGame(true, 0);
    // A request from the session while signed in does nothing: only the account entry opens the
    // account page.
    if (isLogin())
        return;
    const MainWindow *main = getMainWindow();
    if (main && !main->isHidden())
        showLoginDialog(clearPending);
}

void KivTitleDockWidgetViewModel::requestLoginIfSignedOut()
{
    if (!signedIn())
        requestLogin(true);
}

void KivTitleDockWidgetViewModel::onPureLogin()
{
    ModelProvider::getModel<MyGamesModel>()->setPendingLoginGame(true, 0);
    showLoginDialog(false);
}

void KivTitleDockWidgetViewModel::showLoginDialog(bool flag)
{
    // Held while a sign-in is being set up further up this call chain (an event loop inside
    // LoginDialog::login delivered a second request).
    std::unique_lock<std::mutex> lock(m_loginMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    if (m_loginDialog)
        m_loginDialog->deleteLater();
    m_loginDialog = new LoginDialog(getMainWindow());
    m_loginDialog->login(flag);
}

void KivTitleDockWidgetViewModel::openAccountInformation()
{
    if (isLogin())
        requestAccountPage();
}

void KivTitleDockWidgetViewModel::requestAccountPage()
{
    ModelProvider::getModel<UserSessionModel>()->getExchangeCode(
        [weak = weak_from_this()](ModelResult result, const std::string &code) {
            if (!weak.lock() || !result.ok || result.code != 200)
                return;
            const std::string address = AppEnvironment::instance().exchangeUrl(code);
            QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
            ModelProvider::getModel<BehaviorModel>()->pcMyAccountClick();
        });
}

void KivTitleDockWidgetViewModel::onShowFriendList()
{
    SPDLOG_INFO("onShowFriendList");
    emit ModelProvider::getModel<FriendListModel>()->sigShowFriendList();
}

void KivTitleDockWidgetViewModel::showSettingsDialog()
{
    if (!m_settingsDialog)
        m_settingsDialog = std::make_shared<KivSettingsDialog>();
    m_settingsDialog->showDialog();
}

bool KivTitleDockWidgetViewModel::mayLeaveSession(std::initializer_list<int> editions)
{
    for (int edition : editions) {
        const LauncherMgr *pipeline = LauncherMgr::instanceOf(edition);
        if (pipeline && pipeline->isSyncInstalling()) {
            KivToast::instance()->showToast(1, kivTr("not-allowed-logout-when-extracting-files"));
            return false;
        }
    }
    if (NuboManager::getInstance().isGameDownloading()) {
        showMulDownloadTips();
        return false;
    }
    return true;
}

void KivTitleDockWidgetViewModel::openGameRunningTip(int logoutFlag,
                                                     std::function<void()> confirmed)
{
    if (m_gameRunningTip)
        m_gameRunningTip->deleteLater();
    m_gameRunningTip = new KivGameRunningTipDialog(logoutFlag, getMainWindow());
    connect(m_gameRunningTip, &KivGameRunningTipDialog::sigGamesKilledFinished, this,
            std::move(confirmed));
    m_gameRunningTip->open();
}

void KivTitleDockWidgetViewModel::processSwitchAccountAction()
{
    if (!mayLeaveSession({1, 0, 2, 3}))
        return;
    if (ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
        logoutAction();
        return;
    }
    openGameRunningTip(0, [this] {
        SPDLOG_INFO("processSwitchAccountAction logout");
        ModelProvider::getModel<IpcModel>()->killAllRunningProcess();
        NuboManager::getInstance().closePlayer();
        logoutAction();
    });
}

void KivTitleDockWidgetViewModel::logoutAction()
{
    if (!signedIn())
        return;
    SPDLOG_INFO("processSwitchAccountAction logout");
    ModelProvider::getModel<VarskModel>()->logout(false);
    showLoginDialog(true);
}

void KivTitleDockWidgetViewModel::processLogoutAction()
{
    if (!mayLeaveSession({1, 2, 0, 3}))
        return;
    if (!ModelProvider::getModel<IpcModel>()->hasNoRunningGame()) {
        openGameRunningTip(1, [this] { onSignOutConfirmed(); });
        return;
    }
    if (!m_signOutTip)
        m_signOutTip = new KivSignOutTip(getMainWindow());
    m_signOutTip->open();
}

void KivTitleDockWidgetViewModel::onSignOutConfirmed()
{
    if (!signedIn())
        return;
    SPDLOG_INFO("processLogoutAction logout");
    ModelProvider::getModel<IpcModel>()->killAllRunningProcess();
    NuboManager::getInstance().closePlayer();
    ModelProvider::getModel<VarskModel>()->logout(true);
}

void KivTitleDockWidgetViewModel::showMulDownloadTips()
{
    if (!m_nuboGameMulDownloadingDialog) {
        m_nuboGameMulDownloadingDialog = new CommonConfirmDialog(
            kivTr("nubo_account_block_tip"), getMainWindow(), kivTr("got-it"));
        connect(m_nuboGameMulDownloadingDialog, &QDialog::accepted, this,
                [] { SPDLOG_INFO("m_nuboGameMulDownloadingDialog accepted click"); });
    }
    m_nuboGameMulDownloadingDialog->open();
}

void KivTitleDockWidgetViewModel::releaseFeedbackDialog()
{
    m_feedbackDialog.reset();
}

void KivTitleDockWidgetViewModel::userDidLogin(bool init)
{
    if (m_onlineSource()->isOnline())
        requestUnreadStatus();
    updateAccountItem();
    releaseFeedbackDialog();
    m_delegate->setSignInButtonHidden(true, init);
    m_delegate->setChannelReleased(ModelProvider::getModel<RepositoryModel>()->isChannelReleased());
    m_delegate->onLoginStateChanged(true);
}

void KivTitleDockWidgetViewModel::userDidLogout()
{
    updateAccountItem();
    releaseFeedbackDialog();
    m_delegate->setSignInButtonHidden(false, false);
    m_delegate->setChannelReleased(false);
    m_delegate->clearMessageDot();
    m_delegate->onLoginStateChanged(false);
}

void KivTitleDockWidgetViewModel::onKickedLogin()
{
    qDebug() << "user kicked login";
    showAccountWaringDialog(kKicked);
}

void KivTitleDockWidgetViewModel::onUpdatePassword()
{
    qDebug() << "user update password";
    ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
    showAccountWaringDialog(kPasswordChanged);
}

void KivTitleDockWidgetViewModel::onAccountDelete()
{
    qDebug() << "user delete account";
    ModelProvider::getModel<UserSessionModel>()->resetUserInfo();
    showAccountWaringDialog(kAccountDeleted);
}

void KivTitleDockWidgetViewModel::onUserSessionExpired()
{
    qDebug() << "user Session Expired";
    ModelProvider::getModel<RepositoryModel>()->setAutoLogin(false);
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (session->isDowngradedLogin() || session->isLoggedOut())
        return;
    showAccountWaringDialog(kSessionExpired);
}

void KivTitleDockWidgetViewModel::replaceWarningDialog(KivAccountWarningDialog *dialog)
{
    if (m_accountWarningDialog)
        m_accountWarningDialog->deleteLater();
    m_accountWarningDialog = dialog;
    m_accountWarningDialog->showDialog();
}

void KivTitleDockWidgetViewModel::showAccountWaringDialog(int kind)
{
    if (m_accountWarningDialog && m_accountWarningDialog->isVisible())
        return;
    emit ModelProvider::getModel<UserSessionModel>()->sigPassiveLogout();
    replaceWarningDialog(new KivAccountWarningDialog(kind));
    if (kind == kSessionExpired || kind == kAccountDeleted) {
        SPDLOG_INFO("showAccountWaringDialog logout");
        ModelProvider::getModel<VarskModel>()->logout(false);
    }
}

void KivTitleDockWidgetViewModel::onLoginFailed(QString text)
{
    if (m_accountWarningDialog && m_accountWarningDialog->isVisible())
        return;
    replaceWarningDialog(new KivAccountWarningDialog(text));
}

void KivTitleDockWidgetViewModel::onResetAccountWarning()
{
    if (m_accountWarningDialog)
        m_accountWarningDialog->hide();
}
