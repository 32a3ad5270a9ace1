#include "BrindlePartyModel.h"

#include "ModelProvider.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

BrindlePartyModel::BrindlePartyModel()
    : m_currentGameId(ModelProvider::getModel<RepositoryModel>()->groupLastGameId())
{
}

void BrindlePartyModel::rememberAsLastLaunched(int gameId)
{
    ModelProvider::getModel<RepositoryModel>()->setGroupLastGameId(gameId);
    SPDLOG_INFO("[brindleParty] rememberAsLastLaunched {}", gameId);
}

void BrindlePartyModel::switchGameId(int newId)
{
    if (newId == m_currentGameId)
        return;
    const int oldId = m_currentGameId;
    m_currentGameId = newId;
    SPDLOG_INFO("[brindleParty] switchGameId from {} to {}", oldId, newId);
    emit sigGameIdSwitched(newId, oldId);
}
