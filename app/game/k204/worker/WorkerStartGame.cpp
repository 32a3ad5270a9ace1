#include "worker/WorkerStartGame.h"

#include "Installed.h"
#include "LauncherConfig.h"
#include "LauncherHost.h"

#include <spdlog/spdlog.h>

WorkerStartGame::WorkerStartGame(int edition)
    : WorkerBase(edition, QStringLiteral("WorkerStartGame"))
{}

void WorkerStartGame::run()
{
    WorkerBase::run();
    const int gameId = LauncherConfig::gameIdForEdition(edition());
    const auto host = Installed<LauncherHost>::current();
    const qint64 pid = host->startGame(gameId);
    SPDLOG_INFO("[WorkerStartGame] game {} started: pid {}", gameId, pid);
    if (pid > 0)
        host->startMonitorGameState(gameId, edition());
    postMessage(WorkerCode::Success, -1);
}
