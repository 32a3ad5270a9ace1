#include "LoginDialog.h"

#include "BehaviorModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QDebug>

LoginViewModel::LoginViewModel() = default;

LoginViewModel::~LoginViewModel() = default;

void LoginViewModel::login()
{
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        varsk->clientLogin();
}

LoginDialog::LoginDialog(QWidget *parent)
    : QDialog(parent)
    , m_viewModel(std::make_shared<LoginViewModel>())
{
    hide();
}

LoginDialog::~LoginDialog()
{
    qDebug("~LoginDialog");
}

void LoginDialog::login(bool flag)
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository && !repository->isChannelReleased()) {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->gameInstallerLoginWindowView();
    }
    m_viewModel->login();
    if (flag) {
        if (const auto session = ModelProvider::getModel<UserSessionModel>())
            session->loginMark = true;
    }
}
