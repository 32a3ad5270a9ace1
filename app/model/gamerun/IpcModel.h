// The running-game request model: the client's partner of every running game. It answers the
// games' requests on the main window-message channel (tickets, ping answers, game switches, web
// commands), pings every watched game once a second, scans the processes every two seconds, and
// keeps which games run, their status, processes and client indexes. It is the hub through which
// the client announces and learns a game's state. Lives on the GUI thread; the channel callbacks
// run on the channel's thread and the scan on the thread pool. One lock guards the client-index
// tables, the running set, the statuses and the started processes; none is held while a signal
// is emitted or a message sent.
#pragma once

#include "ClientIndexTable.h"
#include "KivIPCMessage.h"
#include "Model.h"
#include "PingSender.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class QTimer;

class IpcModel : public QObject, public RespModel, public kivipc::ServerCallback
{
    Q_OBJECT

public:
    static constexpr int kModelId = 13;

    // The watch's periods; tests shorten them.
    struct Timing
    {
        int pingIntervalMs = 1000;
        int checkIntervalMs = 1000;
        int checkFirstDelayMs = 5000;
        int gameTickIntervalMs = 300000;
        // A game switch or web command waits this long for a main window that is not there yet.
        int mainWindowWaitMs = 1000;
    };
    // What the model does outside its library; the client installs them at start. Unset hooks do
    // nothing (and a missing main window is reported as such).
    struct ClientHooks
    {
        // The client's own update downloads (UpgradeModel::sigPauseAll / sigResumeAll).
        std::function<void()> pauseUpdateDownloads;
        std::function<void()> resumeUpdateDownloads;
        std::function<bool()> hasMainWindow;
        // Restores the main window when minimised, else activates it; then flashes it on top.
        std::function<void()> bringMainWindowForward;
        std::function<void()> minimiseMainWindow;
    };

    IpcModel();

    // Wires the status updates and the sign-out.
    void init() override;
    // Drops later switch and web requests, stops the channel's window, and waits for a scan in
    // flight.
    void uninit() override;

    void setTiming(const Timing &timing);
    void setClientHooks(ClientHooks hooks);

    // Takes the main channel's requests and starts the client's message window.
    void startServer();

    // Starts watching a game: loading, pinged every second and scanned for (when it has a
    // jfGameId). `fromTicket`: the game asked for a ticket and keeps the index it used.
    void startMonitorGameState(int gameId, int editionIndex, bool fromTicket);
    // Sends a ticket to the game client that asked under the jfGameId; never logs the ticket.
    void sendTicket(const std::string &jfGameId, int gameId, const std::string &ticket);
    void stopTimer(int gameId);
    // One tick of the check timer: every second tick a process scan; a game that answered before
    // and then missed seven ticks is closed.
    void checkTick();
    // Whether the game answered a ping and has not been closed since.
    bool hasGameResponse(int gameId) const;
    // Whether the game is watched and neither a ping answer nor a process scan has seen it run.
    bool isGameLoading(int gameId) const;
    // The K204 edition being watched; 0 when none.
    int runningK204GameId() const { return m_runningK204GameId; }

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
    // The index a new watch pings: the one the game holds when it is the ticket's or the game is
    // no multi-open one, else a newly allocated one.
    int watchedClientIndex(const std::string &jfGameId, int gameId, bool fromTicket,
                           bool multiOpen);
    int gameIdForClient(const std::string &jfGameId, int clientIndex) const;
    void registerClient(const std::string &jfGameId, int clientIndex);
    void removeGameClientIndex(int gameId);

    // ---- the process watch ----
    // The processes the client started per game: process id -> executable path. 136 is never
    // recorded.
    void updateGameExePidAndPath(int gameId, int pid, const QString &path);
    bool hasGameExePidAndPath(int gameId) const;
    // The recorded path of the process, of its recorded parent (which it then inherits), or for
    // some games the newest recorded one; empty when none applies.
    QString getPathWithGameIdAndPid(int gameId, int pid, int parentPid);
    // One scan over a process list (names, image paths, ids, parent ids); any thread.
    void checkGameStarted(const QStringList &names, const QStringList &paths,
                          const QStringList &pids, const QStringList &parentPids,
                          unsigned long error);
    // End the game's recorded processes (all games' with the second). A recorded id is ended
    // only while it runs one of the game's executables inside its install folder.
    void killRunningProcess(int gameId);
    void killAllRunningProcess();
    // Whether a process of the Brindle title that the client did not start runs from its folder.
    bool isBrindleEditorRunning();

    // A web scheme command (a scheme link or a game's start options) turned into UI actions;
    // GUI thread.
    void parseWebScheme(const std::string &productId, const std::string &cmdLine);

    // Whether the process whose message this thread is dispatching (on either channel) belongs
    // to one of the games: a process recorded for it, or one whose program lies inside its
    // install folder. False outside a dispatch.
    bool isSenderOfGames(const std::set<int> &gameIds);

    // ---- the main channel (channel thread) ----
    void ClientPingReply(std::string jfGameId, int clientIndex) override;
    void ClientRequestTicket(std::string jfGameId, int clientIndex) override;
    void ClientRequestTicketContainQrCode(std::string jfGameId, int clientIndex) override;
    void ClientRequestSwitchGame(std::string text) override;
    void ClientRequestWebCommand(std::string productId, std::string cmdLine) override;

public slots:
    void updateGameStatus(int gameId, int state);
    void onLogout();
    // Removes the game from every table; resumes the update downloads after the last game.
    void onCloseGame(int gameId);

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
    using PidAndPaths = QMap<int, QString>;

    void startPingGame(const std::string &jfGameId, int gameId, bool fromTicket);
    void startCheckGameStateTimer();
    void reportGameTickTimer();
    void startScan();
    void requestTicket(const std::string &jfGameId, int clientIndex, bool qrCode);
    // Whether the process that sent the request being dispatched belongs to the game or to an
    // installed game of the jfGameId.
    bool isRequesterOfGame(const std::string &jfGameId, int gameId);
    // Runs `task` on the GUI thread, at once when the main window exists, else after the wait.
    void runWhenMainWindow(std::function<void(IpcModel &)> task);
    void switchGame(const std::string &text);
    // The query's "start_params" for the game, when it is installed.
    void applyStartParams(int gameId);
    // The K204 title's start options; the game id they name.
    int applyK204Parameters(const std::string &productId, bool ptr, const QString &serverType);
    bool hasMainWindow() const;
    void resumeWhenNoGameRuns();
    // The executable names a recorded process of the game may have.
    QStringList gameProcessNames(int gameId);
    void endRecordedProcess(int gameId, int pid, const QStringList &names,
                            const QString &installPath);

    Timing m_timing;
    ClientHooks m_hooks;

    // GUI thread only.
    std::map<int, QTimer *> m_pingTimers;
    std::map<int, std::vector<QTimer *>> m_multiOpenPingTimers;
    QTimer *m_checkGameStateTimer = nullptr;
    QTimer *m_reportGameTickTimer = nullptr;
    int m_checkTicks = 0;

    mutable std::mutex m_responseMutex;
    std::map<int, int> m_gameResponseCount;
    std::mutex m_loadingMutex;
    std::map<int, int> m_gameLoading;

    mutable std::mutex m_tablesMutex;
    ClientIndexTable m_clientIndexes;
    std::set<int> m_runningGames;
    std::map<int, int> m_gameStatus;
    std::map<int, PidAndPaths> m_gameExePidAndPath;

    std::atomic<int> m_k204EditionIndex{0};
    std::atomic<int> m_runningK204GameId{0};
    std::atomic<bool> m_quitting{false};
    bool m_serving = false;

    std::mutex m_scanMutex;
    std::condition_variable m_scanIdle;
    int m_scansInFlight = 0;

    PingSender m_pingSender;
};
