// The update checks: the first stage of the package check, the build answer, the update request,
// the platform-update answer and the reinstall judgement.
#include "GameUtil.h"

#include "BehaviorModel.h"
#include "GameStateModel.h"
#include "LastBuildRequest.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "RepositoryModel.h"
#include "T559Model.h"

#include <QFile>

#include <spdlog/spdlog.h>

namespace {

constexpr int kReinstallCheckedGameId = 1;

// The account SDK library lists that a healthy installation of game 1 carries, Base64-encoded as
// its "varsk_dll_load_whitelist" file holds them.
QStringList acceptedLibraryLists()
{
    const auto encoded = [](const char *payment, const char *webView) {
        return QString::fromLatin1(QByteArray("VarskTolv.DLL&")
                                       .append(payment)
                                       .append("\nVarskTiskelWebview.DLL&")
                                       .append(webView)
                                       .toBase64());
    };
    return {encoded("4.0.0.0", "1.2.12.0"), encoded("4.2.0.0", "1.2.13.0")};
}

} // namespace

void GameUtil::onCheckMultiPkgUpdateStage1(int gameId, const QString &pkgIndex)
{
    if (gameId != m_gameId)
        return;
    const int downloadId = ModelProvider::getModel<T559Model>()->GetGameDownloadGameId();
    ModelProvider::getModel<MyGamesModel>()->getGameLastBuild(
        fsm::lastBuildRequest(downloadId),
        [self = weakSelf(), pkgIndex](ModelResult result, MyGames::GameBuildInfo::Res) {
            const auto util = self.lock();
            if (util && result.ok && result.code == 200)
                util->processGameUpdateStatus(pkgIndex);
        });
}

void GameUtil::processGameUpdateStatus(const QString &pkgIndex)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->needUpdateGame(m_gameId)) {
        emit games->sigSyncMultiPkgUpdate(m_gameId, pkgIndex, true);
        return;
    }
    SPDLOG_INFO("CheckMultiPkgUpdateStage1: no need to update b27 package with {}",
                pkgIndex.toStdString());
    const QString current = ModelProvider::getModel<RepositoryModel>()->pkgIndex(m_gameId);
    if (current != pkgIndex) {
        SPDLOG_WARN("CheckMultiPkgUpdateStage1: no need to check it, cause current package "
                    "changed from {} to {}",
                    pkgIndex.toStdString(), current.toStdString());
        return;
    }
    emit games->sigCheckMultiPkgUpdateState2(m_gameId, pkgIndex);
}

void GameUtil::onGameBuild(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool needUpdate = games->needUpdateGame(gameId);
    SPDLOG_INFO("onGameBuild: check done with -- {}.", needUpdate);
    emit games->sigUpdateGameReq(gameId, needUpdate);
}

void GameUtil::onUpdateGameReq(int gameId, bool flag)
{
    ModelProvider::getModel<BehaviorModel>()->reportDownloadGameClick(m_gameId);
    ModelProvider::getModel<GameStateModel>()->updateGame(gameId, flag);
}

void GameUtil::onCheckPlatFormUpdateAck(int gameId, bool update)
{
    if (gameId != m_gameId || !update)
        return;
    SPDLOG_INFO("onCheckPlatFormUpdateAck: need to update platform, will inform user.");
    emit ModelProvider::getModel<MyGamesModel>()->sigRemindUpdatePlatform(gameId, true);
}

bool GameUtil::needReInstall(int gameId)
{
    bool reinstall = false;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (gameId == kReinstallCheckedGameId && repository->hasInstallerFlag(gameId)) {
        const QString folder = repository->installPathEx(gameId);
        if (!folder.isEmpty()) {
            QFile list(folder + QStringLiteral("/varsk_dll_load_whitelist"));
            const QString text = list.open(QIODevice::ReadOnly | QIODevice::Text)
                                     ? QString::fromUtf8(list.readAll())
                                     : QString();
            reinstall = !acceptedLibraryLists().contains(text);
        }
    }
    SPDLOG_WARN("[v63]check game status: need to reinstall with {}", reinstall);
    return reinstall;
}
