// The status relay from the engines to the game's machine, the game's data and build
// information, and the start of an update with the paths the new build no longer wants.
#include "KivGameStateWidgetViewModel.h"
#include "SpecialGames.h"

#include "FSM.h"
#include "StateButtonTimings.h"
#include "StateClock.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "Directories.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "InstallPaths.h"
#include "Installed.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepositoryModel.h"
#include "StartRequests.h"
#include "UserSessionModel.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

using fsm::kNuboGameId;

namespace {

constexpr double kBuildInfoIntervalSeconds = 60;

} // namespace

void KivGameStateWidgetViewModel::connectUpdateActions()
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    connect(gameState.get(), &GameStateModel::sigUpdateGameInfo, this,
            &KivGameStateWidgetViewModel::onUpdateGameInfo);
    connect(gameState.get(), &GameStateModel::sigUpdateStatus, this,
            &KivGameStateWidgetViewModel::onUpdateStatus);
}

void KivGameStateWidgetViewModel::onUpdateStatus(int gameId, int status)
{
    SPDLOG_INFO("onUpdateStatus,gameId={},status={}", gameId, status);
    NuboManager &nubo = NuboManager::getInstance();
    if (gameId == kNuboGameId) {
        // The emulator's own package: only the page whose game the bridge downloads it for.
        const int markedGameId = nubo.getDownloadingGameId();
        if (markedGameId == 0 || markedGameId != m_gameId)
            return;
        if (status == CGDownloadCode::Start)
            m_nuboWorkDone = false;
        else if (status == CGDownloadCode::DownloadComplete)
            return;
    } else if (gameId != m_gameId) {
        return;
    }
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool nuboApp = games->isNuboApp(m_gameId);
    // An emulator game's downloaded package is installed into the emulator next, which reports
    // its own statuses. Only a package download that the bridge holds for this game goes there:
    // the same status also ends an uninstall that the emulator aborted, for the machine to see.
    if (gameId == m_gameId && nuboApp && status == CGDownloadCode::DownloadComplete
        && nubo.getDownloadingGameId() == m_gameId) {
        installNuboGame();
        return;
    }
    if (status == CGDownloadCode::Start && (nuboApp || gameId == kNuboGameId)) {
        SPDLOG_INFO("set nubo game downloading true");
        nubo.setGameDownloading(m_gameId, true);
    }
    m_fsm->Advance(static_cast<CGDownloadCode::DownloadStatus>(status));
}

void KivGameStateWidgetViewModel::onUpdateGameInfo(int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (m_fsm->isStart())
        m_delegate->applyGameColors(QString::fromStdString(games->getButtonGradient(gameId)),
                                    QString::fromStdString(games->getDlProgBarColor(gameId)));
    m_delegate->setButtonDisabled(games->isMainButtonLimited(gameId));
    if (games->isGroup132Only(gameId))
        m_delegate->updateGameState();
}

void KivGameStateWidgetViewModel::onUpdateBuildInfo()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString installed = repository->versionCode(m_gameId);
    const QString latest = QString::fromStdString(games->getLastBuildVersion(m_gameId));
    bool allowed;
    if (!installed.isEmpty() && installed != latest)
        allowed = m_fsm->allowUpdate();
    else if (!repository->targetDlcs(m_gameId).empty())
        allowed = m_fsm->allowUpdate();
    else
        allowed = games->isBuildUpdateAvailable(m_gameId) && m_fsm->allowUpdate();
    if (allowed)
        updateGameStateToUpdate(true);
    else
        m_fsm->Restore();
}

void KivGameStateWidgetViewModel::updateBuildInfo(bool force, bool anyState)
{
    if (!m_fsm->isStart() && !anyState) {
        SPDLOG_INFO("updateBuildInfo: not idle, about to quit.");
        return;
    }
    SPDLOG_INFO("updateBuildInfo: about to check game build info.");
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (repository->uninstallFlag(m_gameId)) {
        repository->removeUninstallFlag(m_gameId);
        if (m_fsm->isStartOrUpdate()) {
            QTimer::singleShot(fsm::StateButtonTimings::current().clickDelayMs, this,
                               &KivGameStateWidgetViewModel::onUninstallAction);
            return;
        }
        // The game is busy: the service gets the uninstall marker and the player is told.
        if (const auto regular = ModelProvider::getModel<GameRegularModel>())
            regular->createUninstallFileForServer(m_gameId);
        QTimer::singleShot(fsm::StateButtonTimings::current().clickDelayMs, this, [] {
            auto *dialog = new ConfirmDialogVersion3(
                kivTr("uninstall-tips"), kivTr("uninstall-tips-content"), true, getMainWindow());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->open();
        });
        return;
    }
    const auto globalSignals = ModelProvider::getModel<GlobalSignalModel>();
    if (!globalSignals || globalSignals->rollState != 1)
        return;
    const double now = static_cast<double>(fsm::StateClock::nowSeconds());
    if (!force && now < m_lastBuildInfoCheck)
        return;
    m_lastBuildInfoCheck = now + kBuildInfoIntervalSeconds;
    if (!repository->versionCode(m_gameId).isEmpty() || anyState)
        requestLastBuilds();
}

void KivGameStateWidgetViewModel::processGameUpdate()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games->isBuildUpdateAvailable(m_gameId)) {
        SPDLOG_INFO("processGameUpdate: about to call onUpdateBuildInfo");
        onUpdateBuildInfo();
        return;
    }
    SPDLOG_INFO("[us] processGameUpdate: no need update, will check to animateClick");
    const auto requests = Installed<StartRequests>::current();
    const int autoRunGameId = requests ? requests->autoRunGameId() : 0;
    const int targetApp = requests ? requests->targetAppId() : 0;
    SPDLOG_INFO("[us] autoRunGameId: {}, targetApp: {}, current game id: {}", autoRunGameId,
                targetApp, m_gameId);
    if (autoRunGameId != 0 && m_gameId != 0
        && (m_gameId == autoRunGameId || m_gameId == targetApp)) {
        SPDLOG_INFO("[us] animateClick");
        m_delegate->animateClick();
        requests->setAutoRunGameId(0);
        if (targetApp != 0) {
            SPDLOG_INFO("[us] already animate clicked target_app: {}, will reset target app to 0",
                        targetApp);
            requests->setTargetAppId(0);
        }
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    repository->removeUpdateVersionCode(m_gameId);
    repository->removeDownloadVersionCode(m_gameId);
    repository->removeTargetDlcs(m_gameId);
}

void KivGameStateWidgetViewModel::updateGameStateToUpdate(bool mode)
{
    SPDLOG_INFO("updateGameStateToUpdate: update updateMode to {}", mode);
    updateMode = mode;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const bool autoUpdate = games->getAutoUpdate(m_gameId);
    const bool loggedIn = session && session->isLogin();
    const bool pending = session && session->pureLoginPending;
    SPDLOG_INFO("[autoupdate-diag] gameId={}, getAutoUpdate={}, isUserLogged={}, "
                "pureLoginPending={}",
                m_gameId, autoUpdate, loggedIn, pending);
    if (autoUpdate && loggedIn && !pending) {
        SPDLOG_INFO("about to check platform update before auto update -- {}", m_gameId);
        games->setAutoUpdateMark(m_gameId, true);
        emit games->sigCheckPlatformUpdateForAutoUpdate(m_gameId);
        return;
    }
    m_fsm->Advance(CGDownloadCode::Update);
    emit games->sigNuboSupportHide(m_gameId);
}

void KivGameStateWidgetViewModel::updateGame(int gameId)
{
    SPDLOG_INFO("updateGame: mode is {}", updateMode);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    NuboManager &nubo = NuboManager::getInstance();
    if (games->isNuboApp(m_gameId) && games->isBuildUpdateAvailable(kNuboGameId)) {
        SPDLOG_INFO("nubo need update,update nubo first");
        if (nubo.isGameRunning()) {
            if (!m_nuboUpdateBlockDialog)
                m_nuboUpdateBlockDialog = new CommonConfirmDialog(
                    kivTr("nubo_update_block"), getMainWindow(), kivTr("got-it"));
            m_nuboUpdateBlockDialog->open();
            m_fsm->Restore();
            return;
        }
        downloadNuboUpdate();
        nubo.setGameDownloading(m_gameId, true);
        return;
    }
    const auto ipc = ModelProvider::getModel<IpcModel>();
    if (m_gameId == 131 && ipc && ipc->isBrindleEditorRunning()) {
        SPDLOG_INFO("updateGame: brindle editor is running, block update -- gameId={}", m_gameId);
        const auto self = weakSelf();
        CommonConfirmDialog dialog(kivTr("the_brindle_editor_is_running"), getMainWindow(),
                                   kivTr("confirm"));
        dialog.exec();
        if (self.lock())
            m_fsm->Restore();
        return;
    }
    checkUpdateActions();
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->reportDownloadGameClick(gameId);
    games->setAutoUpdateMark(m_gameId, false);
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->updateGame(gameId, updateMode);
}

void KivGameStateWidgetViewModel::downloadNuboUpdate()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->requestGameUpdateInfo(kNuboGameId, repository->versionCode(kNuboGameId),
                                         repository->updateVersionCode(kNuboGameId), {}, {});
}

void KivGameStateWidgetViewModel::checkUpdateActions()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const std::vector<UpdateAction> buildActions = games->getInstalledBuildUpdateActions(m_gameId);
    const std::vector<UpdateAction> scriptActions = games->getUpdateActions(m_gameId);
    SPDLOG_INFO("checkUpdateActions: buildInfo actions:{}, installScript actions:{}",
                buildActions.size(), scriptActions.size());
    const std::vector<UpdateAction> &actions = buildActions.empty() ? scriptActions : buildActions;
    const QString install = ModelProvider::getModel<RepositoryModel>()->installPath(m_gameId);
    for (const UpdateAction &action : actions) {
        if (action.type != 1 || action.scene != 1)
            continue;
        // Strictly inside the install folder: never the folder itself, nothing through a link
        // that leads out of it.
        QString reason;
        const QString path = InstallPaths::confinedJoinWithin(
            install, InstallPaths::withoutLeadingSeparators(QString::fromStdString(action.path)),
            &reason);
        if (path.isEmpty()) {
            SPDLOG_ERROR("update action path {} refused: {}", action.path, reason.toStdString());
            continue;
        }
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink()) {
            SPDLOG_INFO("Path does not exist:{}", path.toStdString());
        } else if (info.isDir() && !info.isSymLink()) {
            if (Util::removeTree(path))
                SPDLOG_INFO("Deleted directory:{}", path.toStdString());
            else
                SPDLOG_INFO("Failed to delete directory:{}", path.toStdString());
        } else if (QFile::remove(path)) {
            SPDLOG_INFO("Deleted file:{}", path.toStdString());
        } else {
            SPDLOG_INFO("Failed to delete file:{}", path.toStdString());
        }
    }
}
