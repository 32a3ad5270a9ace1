// The running-game request model: the client's partner of every running game. It keeps which
// games run, their status and client indexes, and is the hub through which the client announces
// and learns a game's state. Its tables are read on the GUI thread and on the channel and pool
// threads; one lock guards them and is never held while a signal is emitted.
#pragma once

#include "ClientIndexTable.h"
#include "Model.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <mutex>
#include <set>
#include <string>

class IpcModel : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 13;

    void init() override {}
    void uninit() override {}

    // The game's jfGameId: "k204" for the K204 editions 46, 62 and 64 under their edition index;
    // else the game_id of the installed game, of the guest game, or of the installed main app of
    // its app group (136 stands for 131); empty when none is known.
    std::string getGameProjectCode(int gameId, int editionIndex);
    // Another game holding a client index under the game's jfGameId; -1 when none (and for the
    // linked pair 131/136).
    int otherGameIdOfCode(int gameId);
    bool hasNoRunningGame() const;

    // Client indexes of running game clients.
    int allocateClientIndex(const std::string &jfGameId, int gameId);
    int clientIndexOf(const std::string &jfGameId, int gameId) const;
    int gameIdForClient(const std::string &jfGameId, int clientIndex) const;
    void registerClient(const std::string &jfGameId, int clientIndex);
    void removeGameClientIndex(int gameId);

    // The processes the client started per game: process id -> executable path. 136 is never
    // recorded.
    void updateGameExePidAndPath(int gameId, int pid, const QString &path);
    bool hasGameExePidAndPath(int gameId) const;

signals:
    // Shows a game's page as if the player had clicked it (0: the home page) and presses its
    // start button when startGame is true; subGameId selects an edition or volume (0: none).
    void sigSimulateUIFromCommand(int gameId, bool startGame = false, int subGameId = 0);
    void sigT8Downgrade(int gameId);
    void sigT8Init(int gameId);
    void sigGameClosedForZone(int gameId);
    void sigGameClosed(int gameId);
    void sigGameStarted(int gameId);
    void sigGameLoading(int gameId);
    void sigGameStatus(int gameId, int state);

private:
    mutable std::mutex m_tablesMutex;
    ClientIndexTable m_clientIndexes;
    std::set<int> m_runningGames;
    std::map<int, QMap<int, QString>> m_gameExePidAndPath;
};
