#include "MainWindowViewModel.h"

#include "ChildControlDialog.h"
#include "KivMainViewManager.h"
#include "KivPayDialog.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "OuterAccountTip.h"
#include "UserSessionModel.h"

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
    }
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
