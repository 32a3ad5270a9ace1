#include "MainWindowViewModel.h"

#include "BehaviorModel.h"
#include "ChildControlDialog.h"
#include "ControlStyle.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "KivPayDialog.h"
#include "KivToast.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "OuterAccountTip.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QUrl>

#include <spdlog/spdlog.h>

MainWindowViewModel::MainWindowViewModel() = default;

MainWindowViewModel::~MainWindowViewModel() = default;

KivPayDialog *MainWindowViewModel::payDialog() const
{
    return m_payDialog;
}

ChildControlDialog *MainWindowViewModel::childControlDialog() const
{
    return m_childControlDialog;
}

OuterAccountTip *MainWindowViewModel::outerAccountTip() const
{
    return m_outerAccountTip;
}

void MainWindowViewModel::setupConnection()
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigRequestPay, this, &MainWindowViewModel::onPay);
    if (const auto session = ModelProvider::getModel<UserSessionModel>()) {
        connect(session.get(), &UserSessionModel::sigUserParentVerify, this,
                &MainWindowViewModel::onUserParentVerify);
        connect(session.get(), &UserSessionModel::sigUserParentPin, this,
                &MainWindowViewModel::onUserParentPin);
        connect(session.get(), &UserSessionModel::sigOuterLoginReq, this,
                &MainWindowViewModel::onOuterLoginTip);
        connect(session.get(), qOverload<bool, bool>(&UserSessionModel::sigUserDidLogin), this,
                &MainWindowViewModel::onLogin);
        connect(
            session.get(), &UserSessionModel::sigRequestUserLogin, this,
            [this] { requestLogin(true); }, Qt::QueuedConnection);
        connect(session.get(), &UserSessionModel::sigRequestUserLoginEx, this,
                &MainWindowViewModel::requestLogin, Qt::QueuedConnection);
    }
    if (const auto varsk = ModelProvider::getModel<VarskModel>()) {
        connect(varsk.get(), &VarskModel::sigLoginFinish, this,
                [this](const QByteArray &sauth) { onLoginFinish(sauth.toStdString()); });
        connect(varsk.get(), &VarskModel::sigTickFromVarsk, this,
                [this](const QByteArray &client, int value, const QByteArray &ticket) {
                    onTicketFromVarsk(client.toStdString(), value, ticket.toStdString());
                });
    }
}

void MainWindowViewModel::onLogin(bool, bool autologin)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigFetchGamesBrief();
    if (!autologin)
        KivToast::instance()->showToast(1, kivTr("login-success"));
}

void MainWindowViewModel::onLoginFinish(std::string sauth)
{
    SPDLOG_INFO("onLoginFinish");
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository && !repository->hasToken())
        KivToast::instance()->showToast(3, kivTr("logining"));
    const auto varsk = ModelProvider::getModel<VarskModel>();
    const int startSeconds = varsk ? varsk->loginStartTime() : 0;
    UserSession::VskLogin::Req request;
    request.sauth_json = std::move(sauth);
    request.state = session->loginState();
    QPointer<MainWindowViewModel> self = this;
    session->loginByVsk(request, [self, startSeconds](ModelResult result, LoginData) {
        if (!self || !result.ok)
            return;
        const auto behavior = ModelProvider::getModel<BehaviorModel>();
        if (result.code == 200) {
            if (behavior)
                behavior->loginSuccess(startSeconds);
            return;
        }
        if (behavior)
            behavior->loginFail(result.code, result.msg, startSeconds);
        if (result.code == 1000)
            KivToast::instance()->showToast(1, QString::fromStdString(result.msg));
    });
}

void MainWindowViewModel::onTicketFromVarsk(std::string client, int value, std::string ticket)
{
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        ipc->sendTicket(client, value, ticket);
}

void MainWindowViewModel::requestLogin(bool clearPending)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (clearPending && games)
        games->setPendingLoginGame(true, 0);
    const MainWindow *main = getMainWindow();
    if (!session || session->isLogin() || !main || main->isHidden())
        return;
    showLoginDialog(clearPending);
}

void MainWindowViewModel::showLoginDialog(bool flag)
{
    if (m_settingUpLogin)
        return;
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    m_settingUpLogin = true;
    if (m_loginDialog)
        m_loginDialog->deleteLater();
    m_loginDialog = new LoginDialog(main);
    m_loginDialog->login(flag);
    m_settingUpLogin = false;
}

void MainWindowViewModel::onPay(int gameId, int goodsId, int orderId, QString url)
{
    if (m_payDialog && m_payDialog->isVisible())
        return;
    const QString scheme = QUrl(url).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        SPDLOG_WARN("payment page refused: its scheme is \"{}\"", scheme.toStdString());
        return;
    }
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    if (m_payDialog)
        m_payDialog->deleteLater();
    m_payDialog = new KivPayDialog(gameId, goodsId, orderId, main);
    m_payDialog->openPayPage(url);
}

void MainWindowViewModel::openChildControl(const QString &url)
{
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    if (m_childControlDialog)
        m_childControlDialog->deleteLater();
    m_childControlDialog = new ChildControlDialog(url, main);
}

void MainWindowViewModel::onUserParentVerify()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    openChildControl(session->openParentVerifyPage());
    if (m_childControlDialog)
        m_childControlDialog->open();
    SPDLOG_INFO("onUserParentVerify");
}

void MainWindowViewModel::onUserParentPin(QPair<QString, QString> actionKey,
                                          QPair<QString, QString> actionData)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    QPointer<MainWindowViewModel> self = this;
    session->getAgeInfo([self, actionKey, actionData](ModelResult result,
                                                      UserSession::UserAgeInfo::Res) {
        if (self && result.ok && result.code == 200)
            self->verfiyParentPin(actionKey, actionData);
    });
    SPDLOG_INFO("onUserParentPin");
}

void MainWindowViewModel::verfiyParentPin(QPair<QString, QString> actionKey,
                                          QPair<QString, QString> actionData)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    openChildControl(session->openParentPinPage());
    if (!m_childControlDialog)
        return;
    m_childControlDialog->setPageProperty(actionKey.first, actionKey.second);
    m_childControlDialog->setPageProperty(actionData.first, actionData.second);
    m_childControlDialog->open();
}

void MainWindowViewModel::onOuterLoginTip()
{
    if (!m_outerAccountTip) {
        MainWindow *main = getMainWindow();
        if (!main)
            return;
        m_outerAccountTip = new OuterAccountTip(main);
    }
    m_outerAccountTip->open();
}
