/*
 * Passes the library logo's address to its Delegate whenever the games model reports a matching
 * update; setUp must run first, as it reads the game id and makes the connection.
 */
#include "KivGameLogoWidgetViewModel.h"

#include "GameIdParams.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

KivGameLogoWidgetViewModel::KivGameLogoWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivGameLogoWidgetViewModel::setUp(const ViewParams &params)
{
    setGameIdFromParams(params, m_gameId);
    connect(ModelProvider::getModel<MyGamesModel>().get(), &MyGamesModel::sigUpdate, this,
            &KivGameLogoWidgetViewModel::onUpdate);
}

void KivGameLogoWidgetViewModel::onUpdate(int gameId)
{
    // An update with 2147483647 passes for every instance, and the logo asked for is still that of
    // m_gameId.
    if (gameId != m_gameId && gameId != 2147483647)
        return;
    if (m_delegate)
        m_delegate->updateLogo(ModelProvider::getModel<MyGamesModel>()->getGameLibraryLogo(m_gameId));
}
