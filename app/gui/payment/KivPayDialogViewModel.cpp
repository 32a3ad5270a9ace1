#include "KivPayDialogViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

KivPayDialogViewModel::KivPayDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

KivPayDialogViewModel::~KivPayDialogViewModel() = default;

void KivPayDialogViewModel::init(const QVariantMap &params)
{
    const auto read = [&params](const char *key, int &member) {
        const QString name = QString::fromLatin1(key);
        if (params.contains(name))
            member = params.value(name).toString().toInt();
    };
    read("gameId", m_gameId);
    read("goodsId", m_goodsId);
    read("orderId", m_orderId);
    m_queryTimer.setInterval(kQueryIntervalMs);
    connect(&m_queryTimer, &QTimer::timeout, this, &KivPayDialogViewModel::onQueryTimeout);
}

void KivPayDialogViewModel::startQuery()
{
    m_queryTimer.start();
}

void KivPayDialogViewModel::onQueryTimeout()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    games->queryTradeOrder(m_orderId, [weak = weak_from_this()](ModelResult,
                                                                MyGames::Order::Res order) {
        if (const auto self = weak.lock())
            self->onOrderStatus(order.orderStatus);
    });
}

void KivPayDialogViewModel::onOrderStatus(int status)
{
    SPDLOG_INFO(">>>>>>>>>>>>>>>>>>: {}", status);
    if (status == 1 || status == 2) {
        if (m_finished)
            return;
        m_finished = true;
        m_queryTimer.stop();
        SPDLOG_INFO("Order[{}-{}-{}]: failed to pay", m_gameId, m_goodsId, m_orderId);
    } else if (status == 3) {
        if (m_finished)
            return;
        m_paid = true;
        m_finished = true;
        m_queryTimer.stop();
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigFetchGamesBrief();
    }
}

void KivPayDialogViewModel::jumpToGame()
{
    m_queryTimer.stop();
    if (!m_paid) {
        SPDLOG_INFO("Pay[{}-{}-{}]: dialog closed without completing order", m_gameId, m_goodsId,
                    m_orderId);
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (games && repository && !repository->isChannelReleased())
        games->releaseChannel();
    if (games)
        emit games->sigSwitchSceneFromElsewhere(ui::SceneTypeGame, m_gameId);
    SPDLOG_INFO("Pay[{}-{}-{}]: jump to game", m_gameId, m_goodsId, m_orderId);
}
