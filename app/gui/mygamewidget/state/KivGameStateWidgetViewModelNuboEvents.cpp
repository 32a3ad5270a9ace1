// What the emulator reports about its player and about the game's app inside it: the launch,
// its errors, the app's end and crash, the end of an uninstall, the player's shutdown and
// failures, and network errors.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "MainWindow.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "Runner.h"

#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

// The whole game, in uninstall notices.
constexpr int kWholeGame = 2147483647;
constexpr int kStartStateId = 13;
constexpr int kStartedStateId = 15;
// The app is no longer in the emulator.
constexpr int kAppMissing = 404;
// Another program holds the emulator engine's process.
constexpr int kEngineHeldA = -30110;
constexpr int kEngineHeldB = -30109;

void emitGameClosed(int gameId)
{
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        emit ipc->sigGameClosed(gameId);
}

void cancelWholeUninstall(int gameId)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigCancelUninstall(gameId, kWholeGame);
}

} // namespace

void KivGameStateWidgetViewModel::connectEmulatorActions()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    connect(games.get(), &MyGamesModel::sigGameDownloadComplete, this,
            &KivGameStateWidgetViewModel::onGameDownloadComplete);
    connect(games.get(), &MyGamesModel::sigNuboLaunchPlayerError, this,
            &KivGameStateWidgetViewModel::onNuboLaunchPlayerError);
    connect(games.get(), &MyGamesModel::sigNuboAppInstallFinished, this,
            &KivGameStateWidgetViewModel::onNuboAppInstallFinished);
    connect(games.get(), &MyGamesModel::sigNuboAppInstallError, this,
            &KivGameStateWidgetViewModel::onNuboAppInstallError);
    connect(games.get(), &MyGamesModel::sigNuboAppLaunchFinished, this,
            &KivGameStateWidgetViewModel::onNuboAppLaunchFinished);
    connect(games.get(), &MyGamesModel::sigNuboAppLaunchError, this,
            &KivGameStateWidgetViewModel::onNuboAppLaunchError);
    connect(gameState.get(), &GameStateModel::sigNuboAppUninstallFinished, this,
            &KivGameStateWidgetViewModel::onNuboAppUninstallFinished);
    connect(games.get(), &MyGamesModel::sigNuboPlayerShutdown, this,
            &KivGameStateWidgetViewModel::onNuboPlayerShutdown);
    connect(games.get(), &MyGamesModel::sigNuboPlayerRuntimeError, this,
            &KivGameStateWidgetViewModel::onNuboPlayerRuntimeError);
    connect(games.get(), &MyGamesModel::sigNuboAppClose, this,
            &KivGameStateWidgetViewModel::onNuboAppClose);
    connect(games.get(), &MyGamesModel::sigNuboAppCrash, this,
            &KivGameStateWidgetViewModel::onNuboAppCrash);
    connect(games.get(), &MyGamesModel::sigNuboNetworkError, this,
            &KivGameStateWidgetViewModel::onNuboNetworkError);
}

void KivGameStateWidgetViewModel::onNuboAppLaunchFinished(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onNuboAppLaunchFinished gameId={0}", gameId);
    NuboManager::getInstance().showPlayer();
    if (m_fsm->uiStateId() == kStartStateId)
        m_fsm->Advance(ui::Loading);
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        emit ipc->sigGameStarted(gameId);
    if (MainWindow *main = getMainWindow())
        main->showMinimized();
}

void KivGameStateWidgetViewModel::onNuboAppLaunchError(int gameId, int errorCode)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onNuboAppLaunchError gameId={0},errorCode={1}", gameId, errorCode);
    if (errorCode == kAppMissing) {
        forgetInstallation(gameId);
        m_fsm->Reset();
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            emit gameState->sigResetGameState(gameId);
    } else {
        emitGameClosed(gameId);
    }
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->nuboGameLaunchFail(gameId, errorCode);
}

void KivGameStateWidgetViewModel::onNuboAppClose(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onNuboAppExit gameId={0}", gameId);
    emitGameClosed(gameId);
    NuboManager &nubo = NuboManager::getInstance();
    nubo.hidePlayer();
    if (!nubo.isGameDownloading())
        nubo.closePlayer();
}

void KivGameStateWidgetViewModel::onNuboAppCrash(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onNuboAppCrash gameId={0}", gameId);
    emitGameClosed(gameId);
    NuboManager::getInstance().hidePlayer();
    if (!m_nuboGameCrashDialog) {
        m_nuboGameCrashDialog = new CommonLeftConfirmTextDialog(
            kivTr("dialog_title_tips"), kivTr("apk_error_restart"), kivTr("restart_tip"),
            kivTr("nubo_exit"), getMainWindow());
        connect(m_nuboGameCrashDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_nuboGameCrashDialog accepted click");
            m_fsm->Restore();
            if (m_delegate)
                m_delegate->animateClick();
        });
        connect(m_nuboGameCrashDialog, &QDialog::rejected, this, [] {
            SPDLOG_INFO("m_nuboGameCrashDialog rejected click");
            NuboManager &nubo = NuboManager::getInstance();
            if (nubo.isGameDownloading())
                nubo.hidePlayer();
            else
                nubo.closePlayer();
        });
    }
    m_nuboGameCrashDialog->open();
}

void KivGameStateWidgetViewModel::onNuboAppUninstallFinished(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("[nubo-uninstall] onNuboAppUninstallFinished gameId={0}", gameId);
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->doNuboPostUninstall(gameId);
}

void KivGameStateWidgetViewModel::onNuboPlayerShutdown(int gameId)
{
    onNuboPlayerGone(gameId, "onNuboPlayerShutdown");
}

void KivGameStateWidgetViewModel::onNuboPlayerRuntimeError(int gameId)
{
    onNuboPlayerGone(gameId, "onNuboPlayerRuntimeError");
}

void KivGameStateWidgetViewModel::onNuboPlayerGone(int gameId, const char *what)
{
    SPDLOG_INFO("{} gameId={}", what, gameId);
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games || !games->isNuboApp(m_gameId) || gameId != m_gameId)
        return;
    const NuboManager &nubo = NuboManager::getInstance();
    const int launchedId = nubo.getLaunchGameId();
    SPDLOG_INFO("{} state={},LaunchedGameId={}", what, m_fsm->uiStateId(), launchedId);
    if (m_fsm->uiStateId() == kStartedStateId || launchedId == m_gameId) {
        emitGameClosed(gameId);
    } else if (nubo.getInstallGameId() == m_gameId) {
        SPDLOG_INFO("{} stop install gameId={}", what, gameId);
        onNuboAppInstallError(gameId, -1);
    } else if (nubo.getUninstallGameId() == m_gameId) {
        SPDLOG_WARN("[nubo-uninstall] abort due to {}. gameId={}",
                    std::string(what) == "onNuboPlayerShutdown" ? "player shutdown"
                                                                 : "runtime error",
                    gameId);
        cancelWholeUninstall(gameId);
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            emit gameState->sigUpdateStatus(gameId, CGDownloadCode::DownloadComplete);
    }
}

void KivGameStateWidgetViewModel::onNuboLaunchPlayerError(int gameId, int errorCode)
{
    if (gameId != m_gameId)
        return;
    stopApkInstallProgress();
    NuboManager &nubo = NuboManager::getInstance();
    if (nubo.getUninstallGameId() == m_gameId) {
        SPDLOG_INFO("nubo launch failed during uninstall, close uninstall dialog. gameId={}",
                    gameId);
        cancelWholeUninstall(gameId);
    }
    if (errorCode == kEngineHeldA || errorCode == kEngineHeldB) {
        showCloseOtherNuboTips();
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->nuboTapBlockTip();
    } else {
        Runner::runInMainThread([self = weakSelf(), gameId] {
            if (const auto vm = self.lock())
                vm->onError(2003, gameId);
        });
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->nuboLaunchFail(gameId, errorCode);
        if (const auto misc = ModelProvider::getModel<MiscModel>())
            emit misc->sigUploadNuboLog(4);
    }
    nubo.closePlayer();
    clearNuboDownloading();
    m_fsm->Reset();
    m_nuboWorkDone = true;
}

void KivGameStateWidgetViewModel::onNuboNetworkError(int gameId, int errorCode)
{
    if (gameId != m_gameId)
        return;
    clearNuboDownloading();
    m_fsm->Restore();
    m_nuboWorkDone = true;
    if (errorCode != 6 && errorCode != 28)
        return;
    Runner::runInMainThread([self = weakSelf(), gameId, reported = errorCode == 6 ? 2106 : 2128] {
        if (const auto vm = self.lock())
            vm->onError(reported, gameId);
    });
}

void KivGameStateWidgetViewModel::showCloseOtherNuboTips()
{
    if (!m_closeOtherNuboDialog) {
        m_closeOtherNuboDialog = new CommonConfirmDialog(kivTr("nubo_divuzu_exit_tip"),
                                                         getMainWindow(), kivTr("got-it"));
        connect(m_closeOtherNuboDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_closeOtherNuboDialog accepted click");
            m_fsm->Restore();
        });
        connect(m_closeOtherNuboDialog, &QDialog::rejected, this, [this] { m_fsm->Restore(); });
    }
    m_closeOtherNuboDialog->open();
}
