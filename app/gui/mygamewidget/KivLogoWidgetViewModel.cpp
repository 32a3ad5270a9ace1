/*
 * Turns the game library's update signals into logo addresses for the delegate, letting through
 * those that concern its game.
 */
#include "KivLogoWidgetViewModel.h"

#include "GameIdParams.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

KivLogoWidgetViewModel::KivLogoWidgetViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
}

void KivLogoWidgetViewModel::setUp(const ViewParams &params)
{
    // The id is read before connecting, so the first update is already compared with the right
    // game. Call this once: a second call would connect again and double each update.
    setGameIdFromParams(params, m_gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        connect(games.get(), &MyGamesModel::sigUpdate, this, &KivLogoWidgetViewModel::onUpdate);
}

void KivLogoWidgetViewModel::onUpdate(int gameId)
{
    // The largest int passes for every game: with m_gameId 37, updates 37 and 2147483647 go on,
    // while 38 stops here.
    if (gameId != m_gameId && gameId != 2147483647)
        return;
    // Without a game id the address is empty, which changes nothing.
    if (m_delegate)
        m_delegate->updateLogo(ModelProvider::getModel<MyGamesModel>()->getGameLibraryLogo(m_gameId));
}
