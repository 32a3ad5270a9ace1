/*
 * Turns the first matching library update into a single updateQuickAccess call on the delegate.
 */
#include "KivQuickAccessWidgetViewModel.h"

#include "GameIdParams.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

KivQuickAccessWidgetViewModel::KivQuickAccessWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivQuickAccessWidgetViewModel::setUp(ViewParams params)
{
    setGameIdFromParams(params, m_gameId);
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUpdate, this,
            &KivQuickAccessWidgetViewModel::onUpdate);
}

void KivQuickAccessWidgetViewModel::onUpdate(int gameId)
{
    // The id 2147483647 is accepted whatever game the panel shows.
    if (gameId != m_gameId && gameId != 2147483647)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Disconnecting before the delegate runs keeps an update emitted during the refresh from
    // coming back here.
    disconnect(games.get(), nullptr, this, nullptr);
    if (m_delegate)
        m_delegate->updateQuickAccess(m_gameId, games->getQuickAccess(m_gameId));
}
