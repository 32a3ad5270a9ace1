/*
 * Passes library updates on to the socials row: setUp stores the game id and subscribes, and
 * onUpdate reads both account lists afresh and hands them to the delegate.
 */
#include "KivSocialsWidgetViewModel.h"

#include "GameIdParams.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

KivSocialsWidgetViewModel::KivSocialsWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivSocialsWidgetViewModel::setUp(ViewParams params)
{
    setGameIdFromParams(params, m_gameId);
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUpdate, this,
            &KivSocialsWidgetViewModel::onUpdate);
}

void KivSocialsWidgetViewModel::onUpdate(int gameId)
{
    // Updates for other games are dropped, except that 2147483647 passes whatever m_gameId is.
    if ((gameId != m_gameId && gameId != 2147483647) || !m_delegate)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_delegate->updateSocials(games->getOfficialAccounts(m_gameId),
                              games->getTextIconOfficialAccounts(m_gameId));
}
