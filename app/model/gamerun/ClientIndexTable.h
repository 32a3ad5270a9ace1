// Which client index each game uses under its jfGameId (a game's text code in the catalogue).
// Several game ids (editions) and several running instances may share one jfGameId; the index
// tells their game clients apart. Not locked: the running-game request model guards it.
#pragma once

#include <map>
#include <optional>
#include <string>

class ClientIndexTable
{
public:
    // 0 for the first game of a jfGameId; otherwise the game's previous index + 1, or 1.
    int allocate(const std::string &jfGameId, int gameId);
    // 0 when the jfGameId or the game is unknown.
    int indexOf(const std::string &jfGameId, int gameId) const;
    bool holds(const std::string &jfGameId, int gameId) const;
    // The first game (ascending) holding the index, else the game last watched under the
    // jfGameId; 0 when neither is known.
    int gameIdFor(const std::string &jfGameId, int clientIndex) const;
    // A client that spoke under (jfGameId, clientIndex): the game last watched under the code
    // takes the index unless another game holds it already.
    void registerClient(const std::string &jfGameId, int clientIndex);
    void setLastGameOfCode(const std::string &jfGameId, int gameId);
    // The index last heard in a ticket request under the jfGameId; nothing when none was.
    std::optional<int> lastClientIndexOfCode(const std::string &jfGameId) const;
    void remove(const std::string &jfGameId, int gameId);
    // The first game (ascending) other than `gameId` under the jfGameId; -1 when none.
    int otherGameId(const std::string &jfGameId, int gameId) const;

private:
    std::map<std::string, std::map<int, int>> m_gameClientIndex;
    std::map<std::string, int> m_lastGameIdOfCode;
    std::map<std::string, int> m_clientIndexOfCode;
};
