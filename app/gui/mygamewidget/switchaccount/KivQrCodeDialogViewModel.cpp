#include "KivQrCodeDialogViewModel.h"

#include "QrCodeTimings.h"

#include "BehaviorModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ServiceSettings.h"
#include "VarskModel.h"

#include <QString>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// The platform's application id at the account service, as the account SDK knows it.
std::string applicationId()
{
    return ServiceSettings::text(QStringLiteral("service/varsk/appId")).toStdString();
}

} // namespace

KivQrCodeDialogViewModel::KivQrCodeDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        connect(games.get(), &MyGamesModel::sigQrCodeUuid, this,
                &KivQrCodeDialogViewModel::onQrCodeUuid);
        connect(games.get(), &MyGamesModel::sigQrCodeQuery, this,
                &KivQrCodeDialogViewModel::onQrCodeQuery);
        connect(games.get(), &MyGamesModel::sigHasRemeberAccount, this,
                &KivQrCodeDialogViewModel::onHasRemeberAccount);
    }
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        connect(varsk.get(), &VarskModel::sigGetTickFinish, this,
                &KivQrCodeDialogViewModel::onGetTickFinish);
}

KivQrCodeDialogViewModel::~KivQrCodeDialogViewModel() = default;

void KivQrCodeDialogViewModel::onAttached(const std::map<std::string, std::string> &params)
{
    if (const auto found = params.find("gameId"); found != params.end())
        m_gameId = QString::fromStdString(found->second).toInt();
    SPDLOG_INFO("KivQrCodeDialogViewModel[onAttached] gameId:{}", m_gameId);
    SPDLOG_INFO("KivQrCodeDialogViewModel[searchForSavedAccounts] search saved account");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    games->getThirdPartyAccount(m_gameId, [](ModelResult, MyGames::SavedAccount::Res) {});
    requestQrCodeUuid(m_gameId);
}

void KivQrCodeDialogViewModel::requestQrCodeUuid(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto varsk = ModelProvider::getModel<VarskModel>();
    MyGames::QrCodeLogin::Req request;
    request.appId = applicationId();
    request.deviceId = varsk ? varsk->getDeviceId() : std::string();
    request.dstGameId = games->getAccountServiceGameId(gameId);
    SPDLOG_INFO("KivQrCodeDialogViewModel[requestQrCodeUuid] createQrCodeLogin:{}", gameId);
    games->createQrCodeLogin(request, [](ModelResult, MyGames::QrCodeLogin::Res) {});
}

void KivQrCodeDialogViewModel::onQrCodeUuid(std::string appId, std::string uuid, int queryInterval)
{
    SPDLOG_INFO("KivQrCodeDialogViewModel[onQrCodeUuid] gameId:{},uuid:{},interval{}", appId, uuid,
                queryInterval);
    m_delegate->showQrCode(appId, uuid);
    m_uuid = uuid;
    m_queryInterval = queryInterval;
}

QTimer *KivQrCodeDialogViewModel::pollTimer()
{
    if (!m_pollTimer) {
        m_pollTimer = new QTimer(this);
        m_pollTimer->setTimerType(Qt::PreciseTimer);
        m_pollTimer->setSingleShot(true);
        m_pollTimer->setInterval(m_queryInterval * QrCodeTimings::current().msPerIntervalSecond);
        connect(m_pollTimer, &QTimer::timeout, this, &KivQrCodeDialogViewModel::onTimeout);
    }
    return m_pollTimer;
}

void KivQrCodeDialogViewModel::startPolling()
{
    pollTimer()->start();
}

void KivQrCodeDialogViewModel::stopPolling()
{
    if (m_pollTimer)
        m_pollTimer->stop();
}

void KivQrCodeDialogViewModel::onTimeout()
{
    MyGames::QrCodeQuery::Req request;
    request.appId = applicationId();
    request.uuid = m_uuid;
    request.lastStatus = m_lastStatus;
    request.gameId = m_gameId;
    ModelProvider::getModel<MyGamesModel>()->queryQrCode(
        request, [](ModelResult, MyGames::QrCodeQuery::Res) {});
}

void KivQrCodeDialogViewModel::onQrCodeQuery(int resCode, std::string /*appId*/, std::string uuid,
                                             int status, std::string /*loginCode*/, int gameId)
{
    if (gameId != m_gameId)
        return;
    m_uuid = uuid;
    m_lastStatus = std::to_string(status);
    if (status == kQrCodeConfirmed || resCode == kQrCodeExpired) {
        SPDLOG_INFO("KivQrCodeDialogViewModel[onQrCodeQuery] m_timer stop,status:{},resCode{}",
                    status, resCode);
        stopPolling();
        return;
    }
    pollTimer()->start();
}

void KivQrCodeDialogViewModel::onHasRemeberAccount(std::string accountId, std::string accountName,
                                                   std::string iconUrl)
{
    m_rememberedAccountId = accountId;
    m_delegate->showRememberedAccount(accountName, iconUrl);
}

void KivQrCodeDialogViewModel::onGetTickFinish(bool success, int gameId)
{
    if (gameId != m_gameId)
        return;
    if (success)
        m_delegate->showAuthorizationSuccess();
    else
        m_delegate->showLoginExpired();
}

void KivQrCodeDialogViewModel::loginByLastRemeberAccount()
{
    if (m_rememberedAccountId.empty())
        return;
    SPDLOG_INFO("KivQrCodeDialogViewModel[loginByLastRemeberAccount] m_accountId:{}",
                m_rememberedAccountId);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->lastQrLoginSuccess(m_gameId);
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        varsk->getTickFromServer(m_gameId, m_rememberedAccountId);
}

void KivQrCodeDialogViewModel::deleteSavedAccount()
{
    ModelProvider::getModel<MyGamesModel>()->deleteThirdPartyAccount(
        {m_gameId, m_rememberedAccountId},
        [accountId = m_rememberedAccountId, gameId = m_gameId](ModelResult result) {
            if (!result.ok || result.code != 200)
                SPDLOG_INFO("deleteSavedAccount failed, accountId:{},appId:{}", accountId, gameId);
        });
}

void KivQrCodeDialogViewModel::loginByPlatformAccount()
{
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        emit varsk->sigCheckGameOwnership(m_gameId);
    SPDLOG_INFO("KivQrCodeDialogViewModel[loginByPlatformAccount] using platform");
}

void KivQrCodeDialogViewModel::closeDialog()
{
    SPDLOG_INFO("KivQrCodeDialogViewModel[closeDialog] cancelQrCode");
    stopPolling();
}

void KivQrCodeDialogViewModel::finishWithSavedTicket()
{
    if (const auto varsk = ModelProvider::getModel<VarskModel>())
        varsk->emitSavedTicket(m_gameId);
}
