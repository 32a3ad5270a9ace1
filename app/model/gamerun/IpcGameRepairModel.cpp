#include "IpcGameRepairModel.h"

#include "IpcModel.h"
#include "ModelProvider.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>

namespace {

// game/{id}/GameCrashRepairState: a report is pending (1), repaired (2), repair failed (3).
constexpr int kRepairPending = 1;
constexpr int kRepaired = 2;

} // namespace

void IpcGameRepairModel::uninit()
{
    if (!m_serving)
        return;
    kivgamerepair::SetServerCallback(nullptr);
    kivgamerepair::ServerStop();
    m_serving = false;
}

void IpcGameRepairModel::startServer()
{
    kivgamerepair::SetServerCallback(this);
    m_serving = true;
    kivgamerepair::ServerStart();
}

// A report or query speaks for a game only when a process of that game sent it: a game the
// client does not know has none.
bool IpcGameRepairModel::fromGame(int gameId, const char *what)
{
    const auto ipc = ModelProvider::getModel<IpcModel>();
    if (gameId > 0 && ipc && ipc->isSenderOfGames({gameId}))
        return true;
    SPDLOG_WARN("repair {} of gameId={} refused: pid {} is no process of the game", what, gameId,
                kivipc::CurrentSenderPid());
    return false;
}

void IpcGameRepairModel::ClientMarkContentCorruptRequest(int gameId, std::string jsonParam)
{
    if (!fromGame(gameId, "report"))
        return;
    if (jsonParam.empty()) {
        SPDLOG_INFO("jsonParam is null. gameId={}", gameId);
        return;
    }
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (repair)
        repair->writeCrashRepairFiles(gameId, QString::fromStdString(jsonParam));
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        emit ipc->sigGameClosed(gameId);
    if (const auto repo = ModelProvider::getModel<RepositoryModel>())
        repo->setGameCrashRepairState(gameId, kRepairPending);
    SPDLOG_INFO("start game crash repair.gameId={}", gameId);
    if (repair)
        emit repair->sigShowCrashRepairDialog(gameId);
}

void IpcGameRepairModel::ClientMarkContentCorruptResultCheckRequest(int gameId)
{
    if (!fromGame(gameId, "query"))
        return;
    const auto repo = ModelProvider::getModel<RepositoryModel>();
    if (!repo || !repo->hasGameCrashRepairState(gameId)) {
        SPDLOG_ERROR("not contain crash repair state {}", gameId);
        return;
    }
    const bool repaired = repo->gameCrashRepairState(gameId) == kRepaired;
    const int result
        = kivgamerepair::SendRepairResult(gameId, repaired ? 0 : 1, repaired ? "" : "repair fail");
    if (result == 0)
        SPDLOG_INFO("send to client {} succ", gameId);
    else
        SPDLOG_ERROR("send to client {} failure", gameId);
}
