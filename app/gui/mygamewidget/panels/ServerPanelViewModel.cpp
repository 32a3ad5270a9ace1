#include "ServerPanelViewModel.h"

#include "ModelProvider.h"
#include "MyGamesModel.h"

namespace {
constexpr int kDriftwingGameId = 43;
}

ServerPanelViewModel::ServerPanelViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

void ServerPanelViewModel::init()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigServerInfo, this, &ServerPanelViewModel::onServerInfo);
    games->getDriftwingServerInfo(kDriftwingGameId);
}

void ServerPanelViewModel::onServerInfo(int gameId, const QString &)
{
    if (gameId != kDriftwingGameId)
        return;
    m_delegate->updateServers(
        ModelProvider::getModel<MyGamesModel>()->driftwingServerInfo().servers);
}
