// The running-game request model's process watch: the scan every two seconds, the processes the
// client started, ending them, and the Brindle editor test.
#include "IpcModel.h"

#include "ModelProvider.h"
#include "ProcessLayer.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "utils/K204Editions.h"
#include "utils/TitlePaths.h"

#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

constexpr int kBrindleGameId = 131;

// The processes the client itself started are the only ones of the linked pair.
bool countsRecordedProcessesOnly(int gameId)
{
    return gameId == 131 || gameId == 136;
}

// Games whose process without a readable path takes the newest recorded one.
bool fallsBackToNewestPath(int gameId)
{
    switch (gameId) {
    case 1:
    case 23:
    case 34:
    case 50:
    case 52:
    case 53:
    case 79:
    case 82:
        return true;
    default:
        return false;
    }
}

QStringList splitNames(QString names)
{
    names.replace(QLatin1Char(';'), QLatin1Char(','));
    return names.split(QLatin1Char(','));
}

QString processNamesOf(RepositoryModel &repo, int gameId)
{
    return isK204EditionId(gameId) ? QString::fromLatin1(TitlePaths::gameExeName)
                                   : repo.runningProcessName(gameId);
}

QString scanInstallPath(RepositoryModel &repo, int gameId)
{
    return gameId == 1 ? repo.installPathEx(gameId) : repo.installPath(gameId);
}

} // namespace

void IpcModel::updateGameExePidAndPath(int gameId, int pid, const QString &path)
{
    SPDLOG_INFO("updateGameExePidAndPath gameid={},pid={},path={}", gameId, pid,
                path.toStdString());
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

QString IpcModel::getPathWithGameIdAndPid(int gameId, int pid, int parentPid)
{
    SPDLOG_INFO("getPathWithGameIdAndPid gameid={},pid={},parentPid={}", gameId, pid, parentPid);
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    const auto game = m_gameExePidAndPath.find(gameId);
    if (game == m_gameExePidAndPath.end())
        return {};
    SPDLOG_INFO("m_gameExePidAndPath contain gameid {}", gameId);
    PidAndPaths &pidAndPaths = game->second;
    if (const auto own = pidAndPaths.constFind(pid); own != pidAndPaths.constEnd()) {
        SPDLOG_INFO("pidAndPaths contain pid {}", pid);
        return *own;
    }
    if (const auto parent = pidAndPaths.constFind(parentPid); parent != pidAndPaths.constEnd()) {
        if (gameId == 38) {
            SPDLOG_INFO("game {} runs as one process only, parentPid {} ignored", gameId,
                        parentPid);
            return {};
        }
        SPDLOG_INFO("pidAndPaths contain parentPid {}", parentPid);
        const QString path = *parent;
        pidAndPaths.insert(pid, path);
        return path;
    }
    if (fallsBackToNewestPath(gameId) && !pidAndPaths.isEmpty()) {
        SPDLOG_INFO("m_gameExePidAndPath contain gameid {}, and pidAndPaths is not empty", gameId);
        return pidAndPaths.last();
    }
    return {};
}

void IpcModel::checkGameStarted(const QStringList &names, const QStringList &paths,
                                const QStringList &pids, const QStringList &parentPids,
                                unsigned long error)
{
    if (error != 0)
        return;
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repo)
        return;
    std::map<int, int> loading;
    {
        std::lock_guard<std::mutex> lock(m_loadingMutex);
        loading = m_gameLoading;
    }
    const int count = std::min({names.size(), paths.size(), pids.size(), parentPids.size()});
    std::vector<int> started;
    std::vector<int> closed;
    for (const auto &entry : loading) {
        const int gameId = entry.first;
        if (gameId <= 0)
            continue;
        const QString configured = processNamesOf(*repo, gameId);
        if (configured.isEmpty())
            continue;
        const QStringList gameNames = splitNames(configured);
        const QString installPath = scanInstallPath(*repo, gameId).toLower();
        QString pidsText;
        bool found = false;
        for (int i = 0; i < count; ++i) {
            for (const QString &name : gameNames) {
                if (names[i].compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                SPDLOG_INFO("aaaaaa:{}", names[i].toStdString());
                QString path = paths[i];
                const int pid = pids[i].toInt();
                const int parentPid = parentPids[i].toInt();
                if (pid > 0 && path.isEmpty())
                    path = getPathWithGameIdAndPid(gameId, pid, parentPid);
                SPDLOG_INFO("game {} is running, procName is {}, pid is {}, path is {},parentPid "
                            "is {}",
                            gameId, names[i].toStdString(), pid, path.toStdString(), parentPid);
                const bool belongs = pid > 0 && !path.isEmpty()
                                     && (gameId == 54 || path.toLower().contains(installPath));
                if (!belongs)
                    continue;
                if (countsRecordedProcessesOnly(gameId)) {
                    std::lock_guard<std::mutex> lock(m_tablesMutex);
                    const auto recorded = m_gameExePidAndPath.find(gameId);
                    if (recorded == m_gameExePidAndPath.end() || !recorded->second.contains(pid))
                        continue;
                }
                pidsText += QString::number(pid) + QLatin1Char(',');
                found = true;
            }
        }
        if (found) {
            pidsText.chop(1);
            repo->setRunningPids(gameId, pidsText);
            std::lock_guard<std::mutex> lock(m_tablesMutex);
            const auto status = m_gameStatus.find(gameId);
            if (status != m_gameStatus.end() && status->second != 1)
                started.push_back(gameId);
            continue;
        }
        bool gone = false;
        {
            std::lock_guard<std::mutex> lock(m_loadingMutex);
            const auto left = m_gameLoading.find(gameId);
            if (left == m_gameLoading.end())
                continue;
            --left->second;
            SPDLOG_ERROR("IPC: does not monitor this game -- {}", gameId);
            if (left->second < 1) {
                SPDLOG_ERROR("IPC: remove from loading status -- {}", gameId);
                left->second = 0;
                gone = true;
            }
        }
        if (gone) {
            {
                std::lock_guard<std::mutex> lock(m_responseMutex);
                m_gameResponseCount.erase(gameId);
            }
            closed.push_back(gameId);
        }
    }
    for (const int gameId : started) {
        emit sigGameStarted(gameId);
        if ((gameId == 1 || gameId == 81) && m_hooks.minimiseMainWindow)
            Runner::runInMainThread(m_hooks.minimiseMainWindow);
    }
    for (const int gameId : closed)
        emit sigGameClosed(gameId);
    std::lock_guard<std::mutex> lock(m_loadingMutex);
    for (const int gameId : closed) {
        SPDLOG_INFO("IPC: remove from m_gameLoading -- {}", gameId);
        m_gameLoading.erase(gameId);
    }
}

QStringList IpcModel::gameProcessNames(int gameId)
{
    QStringList names;
    if (const auto repo = ModelProvider::getModel<RepositoryModel>())
        names = splitNames(processNamesOf(*repo, gameId));
    std::lock_guard<std::mutex> lock(m_tablesMutex);
    if (const auto recorded = m_gameExePidAndPath.find(gameId);
        recorded != m_gameExePidAndPath.end()) {
        for (const QString &path : recorded->second)
            names.append(QFileInfo(path).fileName());
    }
    names.removeAll(QString());
    return names;
}

void IpcModel::endRecordedProcess(int gameId, int pid, const QStringList &names,
                                  const QString &installPath)
{
    // A recorded id may be from an earlier run and name another program by now.
    const auto process
        = pid > 0 ? platform::ProcessLayer::instance()->process(quint32(pid)) : std::nullopt;
    const bool named = process && names.contains(process->exeName, Qt::CaseInsensitive);
    const bool inside
        = installPath.isEmpty()
          || (process && process->imagePath.toLower().contains(installPath.toLower()));
    if (!named || !inside) {
        SPDLOG_WARN("recorded pid {} of game {} not ended: it runs no executable of the game", pid,
                    gameId);
        return;
    }
    int error = 0;
    if (const auto handle = platform::ProcessLayer::instance()->open(*process, &error))
        handle->terminate();
}

void IpcModel::killRunningProcess(int gameId)
{
    SPDLOG_INFO("killRunningProcess gameId={}", gameId);
    QList<int> pids;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        const auto recorded = m_gameExePidAndPath.find(gameId);
        if (recorded == m_gameExePidAndPath.end())
            return;
        if (countsRecordedProcessesOnly(gameId))
            pids = recorded->second.keys();
    }
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repo)
        return;
    if (!countsRecordedProcessesOnly(gameId)) {
        for (const QString &pid :
             repo->runningPids(gameId).split(QLatin1Char(','), Qt::SkipEmptyParts))
            pids.append(pid.toInt());
    }
    const QStringList names = gameProcessNames(gameId);
    const QString installPath = scanInstallPath(*repo, gameId);
    for (const int pid : pids)
        endRecordedProcess(gameId, pid, names, installPath);
}

void IpcModel::killAllRunningProcess()
{
    SPDLOG_INFO("killAllRunningProcess");
    std::vector<int> gameIds;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        for (const auto &entry : m_gameExePidAndPath)
            gameIds.push_back(entry.first);
    }
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repo)
        return;
    for (const int gameId : gameIds) {
        const QStringList names = gameProcessNames(gameId);
        const QString installPath = scanInstallPath(*repo, gameId);
        for (const QString &pid :
             repo->runningPids(gameId).split(QLatin1Char(','), Qt::SkipEmptyParts))
            endRecordedProcess(gameId, pid.toInt(), names, installPath);
    }
}

bool IpcModel::isBrindleEditorRunning()
{
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    const QString procName = repo ? repo->runningProcessName(kBrindleGameId) : QString();
    const QString installPath = repo ? repo->installPath(kBrindleGameId) : QString();
    if (procName.isEmpty() || installPath.isEmpty()) {
        SPDLOG_WARN("isBrindleEditorRunning: procName or installPath empty, procName={}, "
                    "installPath={}",
                    procName.toStdString(), installPath.toStdString());
        return false;
    }
    const QStringList names = splitNames(procName);
    QList<int> started;
    {
        std::lock_guard<std::mutex> lock(m_tablesMutex);
        if (const auto recorded = m_gameExePidAndPath.find(kBrindleGameId);
            recorded != m_gameExePidAndPath.end())
            started = recorded->second.keys();
    }
    SPDLOG_INFO("isBrindleEditorRunning: procName={}, installPath={}, pcPidCount={}",
                procName.toStdString(), installPath.toStdString(), started.size());
    int error = 0;
    const auto snapshot = platform::ProcessLayer::instance()->snapshot(&error);
    if (!snapshot) {
        SPDLOG_ERROR("isBrindleEditorRunning: CreateToolhelp32Snapshot failed, err={}", error);
        return false;
    }
    bool result = false;
    const QString folder = installPath.toLower();
    for (const platform::ProcessEntry &process : *snapshot) {
        if (process.pid == 0 || !names.contains(process.exeName, Qt::CaseInsensitive)
            || !process.canBeOpened() || !process.imagePath.toLower().contains(folder))
            continue;
        if (started.contains(int(process.pid))) {
            SPDLOG_INFO("isBrindleEditorRunning: skip pc pid={}, path={}", process.pid,
                        process.imagePath.toStdString());
            continue;
        }
        SPDLOG_INFO("isBrindleEditorRunning: found editor process, pid={}, path={}", process.pid,
                    process.imagePath.toStdString());
        result = true;
        break;
    }
    SPDLOG_INFO("isBrindleEditorRunning: result={}", result);
    return result;
}
