#include "IpcModel.h"

#include "FriendListModel.h"
#include "GameRunTables.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessLayer.h"
#include "ProcessUtil.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "WeakSelf.h"
#include "utils/K204Editions.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

#include <cstdlib>

namespace {

// Games that may run several instances; their ping timers and client indexes stay.
bool isMultiOpenGame(int gameId)
{
    return gameId == 27;
}

bool isLinkedPairGame(int gameId)
{
    return gameId == 131 || gameId == 136;
}

// Games whose first watch after a start by the client allows six missed scans.
bool isLongFirstWatchGame(int gameId)
{
    return gameId == 52 || gameId == 79 || gameId == 82;
}

int k204EditionIndexOf(int gameId)
{
    switch (gameId) {
    case 46:
        return 1;
    case 62:
        return 2;
    case 64:
        return 3;
    default:
        return 0;
    }
}

// ui::GameState.
constexpr int kLoading = 0;
constexpr int kStarted = 1;
constexpr int kClosed = 2;

} // namespace

IpcModel::IpcModel()
    : m_pingSender(&kivipc::SendPing)
{}

void IpcModel::init()
{
    connect(this, &IpcModel::sigGameLoading, this,
            [this](int gameId) { updateGameStatus(gameId, kLoading); });
    connect(this, &IpcModel::sigGameStarted, this,
            [this](int gameId) { updateGameStatus(gameId, kStarted); });
    connect(this, &IpcModel::sigGameClosed, this,
            [this](int gameId) { updateGameStatus(gameId, kClosed); });
    if (const auto session = ModelProvider::getModel<UserSessionModel>())
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this, &IpcModel::onLogout);
}

void IpcModel::uninit()
{
    m_quitting = true;
    // The channel's window thread ends with the model whose callbacks it runs.
    if (m_serving) {
        kivipc::SetServerCallback(nullptr);
        kivipc::ServerStop();
        m_serving = false;
    }
    std::unique_lock<std::mutex> lock(m_scanMutex);
    m_scanIdle.wait(lock, [this] { return m_scansInFlight == 0; });
}

void IpcModel::setTiming(const Timing &timing)
{
    m_timing = timing;
}

void IpcModel::setClientHooks(ClientHooks hooks)
{
    m_hooks = std::move(hooks);
}

void IpcModel::startServer()
{
    kivipc::SetServerCallback(this);
    m_serving = true;
    const int result = kivipc::ServerStart();
    SPDLOG_INFO("ipc server start ret {}", result);
}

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

int IpcModel::watchedClientIndex(const std::string &jfGameId, int gameId, bool fromTicket,
                                  bool multiOpen)
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    // A game started again can ask for its ticket before its watch begins: it already holds the
    // index it spoke under, and a new one would ping a client that is not there.
    if (fromTicket || (!multiOpen && m_clientIndexes.holds(jfGameId, gameId)))
        return m_clientIndexes.indexOf(jfGameId, gameId);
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

bool IpcModel::hasGameResponse(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_responseMutex);
    return m_gameResponseCount.count(gameId) != 0;
}

bool IpcModel::isGameLoading(int gameId) const
{
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    const auto status = m_gameStatus.find(gameId);
    return status != m_gameStatus.end() && status->second == kLoading;
}

// ---- status ----

void IpcModel::updateGameStatus(int gameId, int state)
{
    if (state == kClosed)
        onCloseGame(gameId);
    if (state == kStarted) {
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            gameState->reportStartup(gameId);
    }
    if (state == kLoading || state == kStarted) {
        {
            std::lock_guard<std::mutex> lock(m_tablesMutex);
            m_runningGames.insert(gameId);
        }
        if (m_hooks.pauseUpdateDownloads)
            m_hooks.pauseUpdateDownloads();
        if (const auto friends = ModelProvider::getModel<FriendListModel>())
            emit friends->sigGameState(true);
    }
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        m_gameStatus[gameId] = state;
    }
    emit sigGameStatus(gameId, state);
}

void IpcModel::onCloseGame(int gameId)
{
    SPDLOG_INFO("onCloseGame gameId={0}", gameId);
    if (isK204EditionId(gameId))
        m_runningK204GameId = 0;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        m_runningGames.erase(gameId);
    }
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    if (gameState)
        gameState->reportGameExit(gameId);
    removeGameClientIndex(gameId);
    SPDLOG_INFO("removePidAndPathForGame gameId={}", gameId);
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        m_gameExePidAndPath.erase(gameId);
    }
    if (const auto repo = ModelProvider::getModel<RepositoryModel>())
        repo->removeRunningPids(gameId);
    stopTimer(gameId);
    resumeWhenNoGameRuns();
    std::lock_guard<std::mutex> lock(m_responseMutex);
    m_gameResponseCount.erase(gameId);
}

void IpcModel::onLogout()
{
    SPDLOG_INFO("onLogout stop all game");
    std::vector<int> answering;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        for (const auto &entry : m_gameResponseCount)
            answering.push_back(entry.first);
    }
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    for (const int gameId : answering) {
        {
            std::lock_guard<std::mutex> lock(m_tablesMutex);
            m_runningGames.erase(gameId);
        }
        if (gameState)
            gameState->reportGameExit(gameId);
        stopTimer(gameId);
        removeGameClientIndex(gameId);
    }
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        for (const int gameId : answering)
            m_gameResponseCount.erase(gameId);
    }
    // The emulator's apps end with the session. Whenever that leaves no game running, the update
    // downloads resume.
    std::set<int> running;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        running = m_runningGames;
    }
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        std::vector<int> apps;
        for (const int gameId : running) {
            if (games->getAppType(gameId))
                apps.push_back(gameId);
        }
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        for (const int gameId : apps)
            m_runningGames.erase(gameId);
    }
    resumeWhenNoGameRuns();
}

void IpcModel::resumeWhenNoGameRuns()
{
    if (!hasNoRunningGame())
        return;
    if (m_hooks.resumeUpdateDownloads)
        m_hooks.resumeUpdateDownloads();
    if (const auto friends = ModelProvider::getModel<FriendListModel>())
        emit friends->sigGameState(false);
}

// ---- watching and pings ----

void IpcModel::startMonitorGameState(int gameId, int editionIndex, bool fromTicket)
{
    m_k204EditionIndex = editionIndex;
    if (isK204EditionId(gameId))
        m_runningK204GameId = gameId;
    emit sigGameLoading(gameId);
    const std::string jfGameId = getGameProjectCode(gameId, editionIndex);
    SPDLOG_INFO("will start to monitor game state with game id: {} , jfGame id: {}", gameId,
                jfGameId);
    if (jfGameId.empty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_loadingMutex);
        m_gameLoading[gameId] = !fromTicket && isLongFirstWatchGame(gameId) ? 6 : 2;
    }
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        m_clientIndexes.setLastGameOfCode(jfGameId, gameId);
    }
    startPingGame(jfGameId, gameId, fromTicket);
}

void IpcModel::startPingGame(const std::string &jfGameId, int gameId, bool fromTicket)
{
    if (jfGameId.empty())
        return;
    startCheckGameStateTimer();
    reportGameTickTimer();
    const bool multiOpen = isMultiOpenGame(gameId);
    if (const auto timer = m_pingTimers.find(gameId); !multiOpen && timer != m_pingTimers.end()) {
        timer->second->start();
        SPDLOG_WARN("IPC: start to monitor on duplicate timer {}", gameId);
        return;
    }
    const int clientIndex = watchedClientIndex(jfGameId, gameId, fromTicket, multiOpen);
    m_pingSender.post(jfGameId, clientIndex);
    auto *timer = new QTimer(this);
    timer->setInterval(m_timing.pingIntervalMs);
    connect(timer, &QTimer::timeout, this,
            [this, jfGameId, clientIndex] { m_pingSender.post(jfGameId, clientIndex); });
    if (multiOpen)
        m_multiOpenPingTimers[gameId].push_back(timer);
    else
        m_pingTimers[gameId] = timer;
    timer->start();
    SPDLOG_WARN("IPC: start to monitor on new timer {}\xEF\xBC\x8C"
                "clientIndex={}",
                jfGameId, clientIndex);
}

void IpcModel::stopTimer(int gameId)
{
    if (isMultiOpenGame(gameId)) {
        SPDLOG_INFO("game {} support multi open, dont stop timer", gameId);
        return;
    }
    const auto timer = m_pingTimers.find(gameId);
    if (timer == m_pingTimers.end())
        return;
    timer->second->stop();
    delete timer->second;
    m_pingTimers.erase(timer);
}

void IpcModel::ClientPingReply(std::string jfGameId, int clientIndex)
{
    const int gameId = gameIdForClient(jfGameId, clientIndex);
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        if (m_runningGames.count(gameId) == 0)
            return;
    }
    bool first;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        first = m_gameResponseCount.count(gameId) == 0;
        m_gameResponseCount[gameId] = 0;
    }
    if (!first)
        return;
    {
        std::lock_guard<std::mutex> lock(m_loadingMutex);
        m_gameLoading[gameId] = 2;
    }
    emit sigGameStarted(gameId);
}

void IpcModel::startCheckGameStateTimer()
{
    if (m_checkGameStateTimer)
        return;
    SPDLOG_INFO("startCheckGameStateTimer");
    m_checkGameStateTimer = new QTimer(this);
    m_checkGameStateTimer->setInterval(m_timing.checkIntervalMs);
    connect(m_checkGameStateTimer, &QTimer::timeout, this, &IpcModel::checkTick);
    QTimer::singleShot(m_timing.checkFirstDelayMs, m_checkGameStateTimer,
                       qOverload<>(&QTimer::start));
}

void IpcModel::checkTick()
{
    if (++m_checkTicks % 2 == 0)
        startScan();
    std::vector<int> closed;
    {
        std::lock_guard<std::mutex> lock(m_responseMutex);
        for (auto &[gameId, count] : m_gameResponseCount) {
            ++count;
            SPDLOG_INFO("IPC: game -- {} response count -- {}", gameId, count);
            if (count > 6)
                closed.push_back(gameId);
        }
        for (const int gameId : closed) {
            SPDLOG_INFO("IPC: remove from game account -- {}", gameId);
            m_gameResponseCount.erase(gameId);
        }
    }
    for (const int gameId : closed)
        stopTimer(gameId);
    for (const int gameId : closed)
        emit sigGameClosed(gameId);
}

void IpcModel::startScan()
{
    if (m_quitting)
        return;
    {
        std::lock_guard<std::mutex> lock(m_scanMutex);
        ++m_scansInFlight;
    }
    Util::enumProcessesAsync([this](const QStringList &names, const QStringList &paths,
                                    const QStringList &pids, const QStringList &parentPids,
                                    unsigned long error) {
        checkGameStarted(names, paths, pids, parentPids, error);
        std::lock_guard<std::mutex> lock(m_scanMutex);
        --m_scansInFlight;
        m_scanIdle.notify_all();
    });
}

void IpcModel::reportGameTickTimer()
{
    if (m_reportGameTickTimer)
        return;
    SPDLOG_INFO("m_reportGameTickTimer");
    m_reportGameTickTimer = new QTimer(this);
    m_reportGameTickTimer->setInterval(m_timing.gameTickIntervalMs);
    connect(m_reportGameTickTimer, &QTimer::timeout, this, [this] {
        const auto gameState = ModelProvider::getModel<GameStateModel>();
        if (!gameState)
            return;
        std::vector<int> answering;
        {
            std::lock_guard<std::mutex> lock(m_responseMutex);
            for (const auto &entry : m_gameResponseCount)
                answering.push_back(entry.first);
        }
        for (const int gameId : answering)
            gameState->tickGame(gameId);
        gameState->tickStartedGames();
    });
    m_reportGameTickTimer->start();
}

// ---- tickets ----

void IpcModel::ClientRequestTicket(std::string jfGameId, int clientIndex)
{
    requestTicket(jfGameId, clientIndex, false);
}

void IpcModel::ClientRequestTicketContainQrCode(std::string jfGameId, int clientIndex)
{
    requestTicket(jfGameId, clientIndex, true);
}

void IpcModel::requestTicket(const std::string &jfGameId, int clientIndex, bool qrCode)
{
    SPDLOG_INFO("receive request ticket from jfGameId={},index={}", kivipc::LogPrefix(jfGameId),
                clientIndex);
    // The ticket signs the player in: it goes only to a process of the game.
    if (!isRequesterOfGame(jfGameId, gameIdForClient(jfGameId, clientIndex))) {
        SPDLOG_WARN("ticket request of jfGameId={},index={} refused: pid {} is no process of "
                    "the game",
                    kivipc::LogPrefix(jfGameId), clientIndex, kivipc::CurrentSenderPid());
        kivipc::SendTicket(clientIndex, jfGameId, std::string());
        return;
    }
    registerClient(jfGameId, clientIndex);
    const int gameId = gameIdForClient(jfGameId, clientIndex);
    const auto varsk = ModelProvider::getModel<VarskModel>();
    if (!varsk)
        return;
    if (qrCode)
        varsk->getGameTicket(jfGameId, gameId, m_k204EditionIndex);
    else
        varsk->requestTicket(jfGameId, gameId);
}

bool IpcModel::isRequesterOfGame(const std::string &jfGameId, int gameId)
{
    std::set<int> gameIds;
    if (gameId > 0)
        gameIds.insert(gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        for (const AppInfo &entry : games->installedGameList()) {
            if (entry.game_id == jfGameId)
                gameIds.insert(entry.app_id);
        }
    }
    return isSenderOfGames(gameIds);
}

bool IpcModel::isSenderOfGames(const std::set<int> &gameIds)
{
    const int pid = kivipc::CurrentSenderPid();
    if (pid <= 0 || gameIds.empty())
        return false;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        for (const int id : gameIds) {
            const auto recorded = m_gameExePidAndPath.find(id);
            if (recorded != m_gameExePidAndPath.end() && recorded->second.contains(pid))
                return true;
        }
    }
    const auto process = platform::ProcessLayer::instance()->process(quint32(pid));
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!process || !process->canBeOpened() || !gameState || !repo)
        return false;
    for (const int id : gameIds) {
        QString folder = gameState->getGameInstallDir(id);
        if (folder.isEmpty() && isK204EditionId(id))
            folder = repo->lastInstallPath(id);
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (!folder.isEmpty() && !canonical.isEmpty()
            && process->imagePath.startsWith(QDir(canonical).path() + QLatin1Char('/')))
            return true;
    }
    return false;
}

void IpcModel::sendTicket(const std::string &jfGameId, int gameId, const std::string &ticket)
{
    std::optional<int> clientIndex;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        clientIndex = m_clientIndexes.lastClientIndexOfCode(jfGameId);
    }
    if (!clientIndex)
        return;
    const int result = kivipc::SendTicket(*clientIndex, jfGameId, ticket);
    if (result != kivipc::SS_OK) {
        SPDLOG_ERROR("send to client {} failure ret {}", kivipc::LogPrefix(jfGameId), result);
        return;
    }
    SPDLOG_INFO("send to client {} succ", kivipc::LogPrefix(jfGameId));
    bool running;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        running = m_runningGames.count(gameId) != 0;
    }
    if (!running)
        startMonitorGameState(gameId, k204EditionIndexOf(gameId), true);
}

// ---- game switches and web commands ----

bool IpcModel::hasMainWindow() const
{
    return m_hooks.hasMainWindow && m_hooks.hasMainWindow();
}

void IpcModel::runWhenMainWindow(std::function<void(IpcModel &)> task)
{
    const auto weak = weakSelf(this);
    const auto run = [weak, task] {
        const auto self = weak.lock();
        if (self && !self->m_quitting)
            task(*self);
    };
    if (hasMainWindow()) {
        Runner::runInMainThread(run);
        return;
    }
    // A timer of the model's thread, started there.
    Runner::runInMainThread([weak, run] {
        if (const auto self = weak.lock())
            QTimer::singleShot(self->m_timing.mainWindowWaitMs, self.get(), run);
    });
}

void IpcModel::ClientRequestSwitchGame(std::string text)
{
    if (m_quitting)
        return;
    runWhenMainWindow([text](IpcModel &self) { self.switchGame(text); });
}

void IpcModel::switchGame(const std::string &text)
{
    SPDLOG_INFO("ClientRequestSwitchGame={}", kivipc::LogPrefix(text));
    const int value = int(std::strtol(text.c_str(), nullptr, 10));
    int shown = -1;
    if (text == "ZorvaGamesLauncher") {
        if (const auto globals = ModelProvider::getModel<GlobalSignalModel>())
            emit globals->sigJsReady(false);
        emit sigSimulateUIFromCommand(0, false, 0);
    } else {
        shown = value == 0 ? -1 : value;
        emit sigSimulateUIFromCommand(value == 0 ? 1 : value, isSchemeGameId(shown), 0);
    }
    if (hasMainWindow() && !isSchemeGameId(shown) && m_hooks.bringMainWindowForward)
        m_hooks.bringMainWindowForward();
}

void IpcModel::ClientRequestWebCommand(std::string productId, std::string cmdLine)
{
    if (m_quitting)
        return;
    const auto first = cmdLine.find_first_not_of('"');
    cmdLine = first == std::string::npos
                  ? std::string()
                  : cmdLine.substr(first, cmdLine.find_last_not_of('"') - first + 1);
    runWhenMainWindow([productId, cmdLine](IpcModel &self) {
        if (self.hasMainWindow())
            self.parseWebScheme(productId, cmdLine);
    });
}
