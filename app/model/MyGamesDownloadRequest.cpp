#include "MyGamesModel.h"

#include "GameStateModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "Runner.h"

#include <mutex>

#include <spdlog/spdlog.h>

namespace {

std::mutex g_questionMutex;
MyGamesModel::InstallPathQuestion g_question;

MyGamesModel::InstallPathQuestion installPathQuestion()
{
    std::lock_guard<std::mutex> lock(g_questionMutex);
    return g_question;
}

} // namespace

void MyGamesModel::setInstallPathQuestion(InstallPathQuestion question)
{
    std::lock_guard<std::mutex> lock(g_questionMutex);
    g_question = std::move(question);
}

void MyGamesModel::requestDownload(int gameId, std::function<void()> continuation)
{
    Runner::runInMainThread([gameId, continuation = std::move(continuation)] {
        const auto state = ModelProvider::getModel<GameStateModel>();
        if (!state)
            return;
        if (state->getGameInstallDir(gameId).isEmpty()) {
            const InstallPathQuestion question = installPathQuestion();
            const QString folder = question ? question(gameId) : QString();
            if (folder.isEmpty()) {
                SPDLOG_INFO("requestDownload: no install folder for game {}", gameId);
                emit state->sigResetGameStatus(gameId);
                return;
            }
            state->setGameInstallDir(gameId, folder);
            if (const auto repository = ModelProvider::getModel<RepositoryModel>())
                repository->setDefaultGamePathFromInstall(folder);
        }
        if (continuation)
            continuation();
    });
}
