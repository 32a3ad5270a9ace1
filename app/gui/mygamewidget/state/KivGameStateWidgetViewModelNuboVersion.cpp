// Whether the emulator is there and current: its presence, the latest builds of the emulator and
// of the game, the move to Update when the emulator has a newer build, and the queue notice.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "LastBuildRequest.h"
#include "NuboPaths.h"

#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"

#include <spdlog/spdlog.h>


bool KivGameStateWidgetViewModel::isNuboInstall()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->isNuboInstalled())
        return false;
    const bool installed = NuboManager::getInstance().isNuboInstalled();
    SPDLOG_INFO("Nubo isInstalled {0}", installed);
    if (!installed)
        repository->setNuboInstalled(false);
    return installed;
}

// Asks the emulator's latest build; `next` decides once the model holds the reply, whatever its
// code.
void KivGameStateWidgetViewModel::askNuboBuild(void (KivGameStateWidgetViewModel::*next)())
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    SPDLOG_INFO("check nubo build info");
    games->getGameLastBuild(fsm::lastBuildRequest(nubo::kGameId),
                            [self = weakSelf(), next](ModelResult, MyGames::GameBuildInfo::Res) {
                                if (const auto vm = self.lock())
                                    (vm.get()->*next)();
                            });
}

void KivGameStateWidgetViewModel::checkNuboVersion()
{
    askNuboBuild(&KivGameStateWidgetViewModel::processNuboVersion);
}

void KivGameStateWidgetViewModel::processNuboVersion()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    NuboManager &nubo = NuboManager::getInstance();
    if (games->isBuildUpdateAvailable(nubo::kGameId)) {
        if (nubo.isGameRunning()) {
            if (!m_nuboDownloadBlockDialog)
                m_nuboDownloadBlockDialog = new CommonConfirmDialog(
                    kivTr("nubo_download_block"), getMainWindow(), kivTr("got-it"));
            m_nuboDownloadBlockDialog->open();
            m_fsm->Restore();
            return;
        }
        downloadNuboUpdate();
        nubo.setGameDownloading(m_gameId, true);
        return;
    }
    if (games->isBuildUpdateAvailable(m_gameId)) {
        if (queuedBehindOtherNuboGame())
            return;
        updateGame(m_gameId);
        nubo.setGameDownloading(m_gameId, true);
        return;
    }
    if (repository && !repository->versionCode(m_gameId).isEmpty()) {
        SPDLOG_INFO("game {0} exists and no need update", m_gameId);
        m_fsm->Reset();
        return;
    }
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->prepareDownloadPackageInfo(m_gameId);
}

void KivGameStateWidgetViewModel::checkNuboCommonBuild()
{
    askNuboBuild(&KivGameStateWidgetViewModel::checkCommonBuild);
}

void KivGameStateWidgetViewModel::requestLastBuilds()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    if (games->isNuboApp(m_gameId)) {
        games->getGameLastBuild(fsm::lastBuildRequest(nubo::kGameId),
                                [self = weakSelf()](ModelResult result, MyGames::GameBuildInfo::Res) {
                                    if (const auto vm = self.lock())
                                        vm->processNuboUpdate(result.ok, result.code);
                                });
    }
    games->getGameLastBuild(fsm::lastBuildRequest(m_gameId),
                            [self = weakSelf()](ModelResult result, MyGames::GameBuildInfo::Res) {
                                const auto vm = self.lock();
                                if (vm && result.ok && result.code == 200)
                                    vm->processGameUpdate();
                            });
}

void KivGameStateWidgetViewModel::processNuboUpdate(bool reached, int code)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!reached || code != 200 || !games || !games->isBuildUpdateAvailable(nubo::kGameId))
        return;
    SPDLOG_INFO("processNuboUpdate: about to call onNuboUpdateBuildInfo");
    onNuboUpdateBuildInfo();
}

void KivGameStateWidgetViewModel::onNuboUpdateBuildInfo()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installed = repository ? repository->versionCode(nubo::kGameId) : QString();
    const QString latest = games ? QString::fromStdString(games->getLastBuildVersion(nubo::kGameId))
                                 : QString();
    if (installed.isEmpty() || installed == latest || !m_fsm->current()->allowUpdate()) {
        m_fsm->Restore();
        return;
    }
    m_fsm->Advance(CGDownloadCode::Update);
    emit games->sigNuboSupportHide(m_gameId);
}

bool KivGameStateWidgetViewModel::otherNuboGameDownloading() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const NuboManager &nubo = NuboManager::getInstance();
    const int downloadingId = nubo.getDownloadingGameId();
    return games && games->isNuboApp(m_gameId) && nubo.isGameDownloading()
           && (downloadingId == 0 || downloadingId != m_gameId);
}

bool KivGameStateWidgetViewModel::queuedBehindOtherNuboGame()
{
    if (!otherNuboGameDownloading())
        return false;
    SPDLOG_INFO("other nubo game is downloading");
    showMulDownloadTips();
    return true;
}

void KivGameStateWidgetViewModel::showMulDownloadTips()
{
    if (!m_nuboGameMulDownloadingDialog) {
        m_nuboGameMulDownloadingDialog = new CommonConfirmDialog(kivTr("apk_install_queue"),
                                                                 getMainWindow(), kivTr("got-it"));
        connect(m_nuboGameMulDownloadingDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_nuboGameMulDownloadingDialog accepted click");
            m_fsm->Restore();
        });
        connect(m_nuboGameMulDownloadingDialog, &QDialog::rejected, this,
                [this] { m_fsm->Restore(); });
    }
    m_nuboGameMulDownloadingDialog->open();
}
