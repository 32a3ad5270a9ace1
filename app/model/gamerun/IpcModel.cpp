#include "IpcModel.h"

#include "GameRunTables.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"

#include <spdlog/spdlog.h>

namespace {

// Games that may run several instances; their client indexes stay.
bool isMultiOpenGame(int gameId)
{
    return gameId == 27;
}

bool isLinkedPairGame(int gameId)
{
    return gameId == 131 || gameId == 136;
}

} // namespace

std::string IpcModel::getGameProjectCode(int gameId, int editionIndex)
{
    if ((gameId == 46 && editionIndex == 1) || (gameId == 62 && editionIndex == 2)
        || (gameId == 64 && editionIndex == 3))
        return "k204";
    const int id = toBaseGameId(gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return {};
    const std::vector<AppInfo> installed = games->installedGameList();
    const auto codeOf = [&installed](int appId) -> const AppInfo * {
        for (const AppInfo &entry : installed) {
            if (entry.app_id == appId)
                return &entry;
        }
        return nullptr;
    };
    if (const AppInfo *entry = codeOf(id))
        return entry->game_id;
    const AppInfo guest = games->getTouristGame();
    if (guest.app_id == id)
        return guest.game_id;
    if (const AppInfo *entry = codeOf(games->getAppGroupMainAppId(id)))
        return entry->game_id;
    return {};
}

int IpcModel::otherGameIdOfCode(int gameId)
{
    if (isLinkedPairGame(gameId))
        return -1;
    const std::string code = getGameProjectCode(gameId, 0);
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_clientIndexes.otherGameId(code, gameId);
}

bool IpcModel::hasNoRunningGame() const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_runningGames.empty();
}

int IpcModel::allocateClientIndex(const std::string &jfGameId, int gameId)
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_clientIndexes.allocate(jfGameId, gameId);
}

int IpcModel::clientIndexOf(const std::string &jfGameId, int gameId) const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_clientIndexes.indexOf(jfGameId, gameId);
}

int IpcModel::gameIdForClient(const std::string &jfGameId, int clientIndex) const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_clientIndexes.gameIdFor(jfGameId, clientIndex);
}

void IpcModel::registerClient(const std::string &jfGameId, int clientIndex)
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    m_clientIndexes.registerClient(jfGameId, clientIndex);
}

void IpcModel::removeGameClientIndex(int gameId)
{
    if (isMultiOpenGame(gameId)) {
        SPDLOG_INFO("game {} support multi open, dont clear clientindex", gameId);
        return;
    }
    const std::string code = getGameProjectCode(gameId, 0);
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    m_clientIndexes.remove(code, gameId);
}

void IpcModel::updateGameExePidAndPath(int gameId, int pid, const QString &path)
{
    SPDLOG_INFO("updateGameExePidAndPath gameid={},pid={},path={}", gameId, pid, path.toStdString());
    if (gameId == 136) {
        SPDLOG_INFO("updateGameExePidAndPath: skip fire-and-forget gameId={}", gameId);
        return;
    }
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    m_gameExePidAndPath[gameId][pid] = path;
}

bool IpcModel::hasGameExePidAndPath(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    return m_gameExePidAndPath.count(gameId) != 0;
}
