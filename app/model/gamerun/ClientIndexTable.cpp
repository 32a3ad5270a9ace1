/*
 * Keeps three maps keyed by jfGameId: the index of each game, the game last watched, and the index
 * last heard from a client. allocate() hands out indices before a start, and registerClient()
 * corrects the first map when a client reports an index that no game holds. For that correction
 * setLastGameOfCode() must have run first, otherwise there is no game to give the index to.
 * Lookups use find(), so asking about an unknown code adds no entry.
 */
#include "ClientIndexTable.h"

int ClientIndexTable::allocate(const std::string &jfGameId, int gameId)
{
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code == m_gameClientIndex.end()) {
        // With an empty table, game 5 gets 0, then game 7 under the same code gets 1, and game 7
        // again gets 2.
        m_gameClientIndex[jfGameId] = {{gameId, 0}};
        return 0;
    }
    const auto game = code->second.find(gameId);
    const int index = game != code->second.end() ? game->second + 1 : 1;
    code->second[gameId] = index;
    return index;
}

int ClientIndexTable::indexOf(const std::string &jfGameId, int gameId) const
{
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code == m_gameClientIndex.end())
        return 0;
    const auto game = code->second.find(gameId);
    return game != code->second.end() ? game->second : 0;
}

bool ClientIndexTable::holds(const std::string &jfGameId, int gameId) const
{
    // Tells a game stored with index 0 from an unknown one, which indexOf() answers alike.
    const auto code = m_gameClientIndex.find(jfGameId);
    return code != m_gameClientIndex.end() && code->second.count(gameId) != 0;
}

int ClientIndexTable::gameIdFor(const std::string &jfGameId, int clientIndex) const
{
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code != m_gameClientIndex.end()) {
        for (const auto &[gameId, index] : code->second) {
            // Id 0 is passed over because 0 is the answer for "not known".
            if (index == clientIndex && gameId != 0)
                return gameId;
        }
    }
    const auto last = m_lastGameIdOfCode.find(jfGameId);
    return last != m_lastGameIdOfCode.end() ? last->second : 0;
}

void ClientIndexTable::registerClient(const std::string &jfGameId, int clientIndex)
{
    // Recorded before the checks below, so lastClientIndexOfCode() sees the index even when no
    // game takes it.
    m_clientIndexOfCode[jfGameId] = clientIndex;
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code != m_gameClientIndex.end()) {
        for (const auto &[gameId, index] : code->second) {
            if (gameId != 0 && index == clientIndex)
                return;
        }
    }
    const auto last = m_lastGameIdOfCode.find(jfGameId);
    if (last != m_lastGameIdOfCode.end())
        m_gameClientIndex[jfGameId][last->second] = clientIndex;
}

void ClientIndexTable::setLastGameOfCode(const std::string &jfGameId, int gameId)
{
    m_lastGameIdOfCode[jfGameId] = gameId;
}

std::optional<int> ClientIndexTable::lastClientIndexOfCode(const std::string &jfGameId) const
{
    const auto index = m_clientIndexOfCode.find(jfGameId);
    if (index == m_clientIndexOfCode.end())
        return std::nullopt;
    return index->second;
}

void ClientIndexTable::remove(const std::string &jfGameId, int gameId)
{
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code == m_gameClientIndex.end())
        return;
    code->second.erase(gameId);
    // An empty inner map must go: allocate() would find the code and start the next game at 1
    // instead of 0.
    if (code->second.empty())
        m_gameClientIndex.erase(code);
}

int ClientIndexTable::otherGameId(const std::string &jfGameId, int gameId) const
{
    const auto code = m_gameClientIndex.find(jfGameId);
    if (code == m_gameClientIndex.end())
        return -1;
    for (const auto &[other, index] : code->second) {
        if (other != gameId)
            return other;
    }
    return -1;
}
