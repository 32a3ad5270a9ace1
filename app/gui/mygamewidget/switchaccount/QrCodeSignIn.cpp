#include "QrCodeSignIn.h"

#include "KivQrCodeAccountNotices.h"
#include "KivQrCodeDialog.h"

#include "BehaviorModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <spdlog/spdlog.h>

#include <utility>

namespace {

// The channel row that the dialog offers for the platform's own account.
constexpr int kChannelIndex = 12;

} // namespace

QrCodeSignIn::QrCodeSignIn(int gameId, QString ownerName, QObject *parent)
    : QObject(parent), m_gameId(gameId), m_ownerName(std::move(ownerName))
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigQrCodeQuery, this, &QrCodeSignIn::onQrCodeQuery);
    connect(games.get(), &MyGamesModel::sigThirdPartyAccountExpired, this,
            &QrCodeSignIn::onThirdPartyAccountVerify);
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        connect(varsk.get(), &VarskModel::sigLoginUseQrCode, this, &QrCodeSignIn::onLoginUseQrCode);
}

// An open dialog finishes on its own and then deletes itself.
QrCodeSignIn::~QrCodeSignIn() = default;

KivQrCodeDialog *QrCodeSignIn::dialog() const
{
    return m_dialog;
}

KivQrCodeAccountExpiredDialog *QrCodeSignIn::expiredNotice() const
{
    return m_expiredNotice;
}

std::string QrCodeSignIn::logName(const char *operation) const
{
    return m_ownerName.toStdString() + "[" + operation + "]";
}

void QrCodeSignIn::onLoginUseQrCode(int gameId)
{
    SPDLOG_INFO("{} gameId:{},m_gameId:{}", logName("onLoginUseQrCode"), gameId, m_gameId);
    if (gameId == m_gameId)
        openQrCodeDlg();
}

void QrCodeSignIn::openQrCodeDlg()
{
    m_ticketRequested = false;
    if (m_dialog && m_dialog->isVisible()) {
        SPDLOG_INFO("{} m_qrCodeDlg is visible, return", logName("openQrCodeDlg"));
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    auto *dialog = new KivQrCodeDialog(
        m_gameId, QString::fromStdString(games->getSavedAccountName(m_gameId)),
        QString::fromStdString(session ? session->getAccountName() : std::string()), kChannelIndex,
        nullptr);
    m_dialog = dialog;
    // A second set-up while the dialog is up opens no second modal run: the base returns then.
    connect(dialog, &KivQrCodeDialog::initFinish, dialog, &KivQrCodeDialog::centerOnCursorScreen);
    connect(dialog, &KivQrCodeDialog::onReAttached, this, [this] { m_failShown = false; });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    if (session)
        connect(session.get(), &UserSessionModel::sigLogoutConfirm, dialog, &QDialog::close);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->qrLogin(m_gameId);
}

void QrCodeSignIn::closeByAccepting()
{
    if (m_dialog && m_dialog->isVisible())
        m_dialog->accept();
}

void QrCodeSignIn::onQrCodeQuery(int resCode, std::string /*gameId*/, std::string /*uuid*/,
                                 int status, std::string /*code*/, int localGameId)
{
    if (localGameId != m_gameId)
        return;
    if (!m_dialog) {
        SPDLOG_WARN("{} m_qrCodeDlg is null, gameId:{}, resCode:{}, status:{}",
                    logName("onQrCodeQuery"), m_gameId, resCode, status);
        return;
    }
    if (resCode == KivQrCodeDialogViewModel::kQrCodeExpired && !m_failShown) {
        m_dialog->showLoginFailed();
        SPDLOG_INFO("{} qrcode failed,show failed page,resCode:{}", logName("onQrCodeQuery"),
                    resCode);
        m_failShown = true;
        return;
    }
    // Once the failure page is up, a further expiry answer is judged like any other.
    if (status != KivQrCodeDialogViewModel::kQrCodeConfirmed || m_ticketRequested)
        return;
    m_ticketRequested = true;
    m_dialog->showAuthorizationSuccess();
    SPDLOG_INFO("{} getTickFromServer,m_gameId:{}", logName("onQrCodeQuery"), m_gameId);
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        varsk->getTickFromServer(m_gameId, "");
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->qrLoginSuccess(m_gameId);
}

void QrCodeSignIn::onThirdPartyAccountVerify(int gameId, bool expired)
{
    if (gameId != m_gameId || !expired)
        return;
    SPDLOG_DEBUG("thirdPartyAccount expired");
    MainWindow *main = getMainWindow();
    if (!m_expiredNotice) {
        m_expiredNotice = new KivQrCodeAccountExpiredDialog(main);
        connect(m_expiredNotice, &KivQrCodeAccountExpiredDialog::sigGotoScan, this,
                &QrCodeSignIn::openQrCodeDlg);
        connect(m_expiredNotice, &KivQrCodeAccountExpiredDialog::sigGotoClose, this, [gameId] {
            if (const auto varsk = ModelProvider::getModel<VarskModel>())
                varsk->emitSavedTicket(gameId);
        });
    }
    m_expiredNotice->open();
    if (main) {
        main->activateWindow();
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
}

void QrCodeSignIn::onThirdPartyAccountIsMainAccount(int gameId)
{
    if (gameId == m_gameId)
        showUnusableAccountNotice(new KivQrCodeAccountMainAccountDialog(getMainWindow()));
}

void QrCodeSignIn::onThirdPartyAccountIsEmailOrPhone(int gameId)
{
    if (gameId == m_gameId)
        showUnusableAccountNotice(new KivQrCodeAccountLogoutDialog(getMainWindow()));
}

void QrCodeSignIn::showUnusableAccountNotice(KivFloatWidget *notice)
{
    connect(notice, &KivFloatWidget::finished, notice, &QObject::deleteLater);
    notice->open();
    closeByAccepting();
}
