// The click dispatch, the simulated clicks and the last stage of a game start: the process start
// or the launch inside the emulator.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "SpecialGames.h"
#include "StateButtonTimings.h"
#include "StateClock.h"
#include "UntrackedStart.h"

#include "BehaviorModel.h"
#include "BrindlePartyModel.h"
#include "ControlStyle.h"
#include "FileNames.h"
#include "GameConfirmDialogs.h"
#include "GameRegularModel.h"
#include "GameRunTables.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "UserSessionModel.h"

#include <QFile>
#include <QTimer>

#include <spdlog/spdlog.h>

namespace {

using fsm::isU26Title;
using fsm::kNuboGameId;

// The monitor variant of the K204 editions; 0 for every other game.
int monitorVariantOf(int startId)
{
    // The argument is the id after toStartGameId(), as startGame() passes it. Start id 62 gives
    // variant 2.
    switch (startId) {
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

// Runs on the global thread pool: the bridge may wait for the emulator. The ticket is never
// logged.
void launchNuboGame(int gameId, const std::string &packageName, const std::string &ticket,
                    const std::string &identity, bool admin)
{
    // The signal is emitted from a pool thread, so under Qt's automatic connection receivers that
    // live in the GUI thread get it queued. It goes out before the launch call.
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigNuboAppStarting(gameId);
    NuboManager::getInstance().launchAppAsync(gameId, packageName, ticket, identity, admin);
}

} // namespace

// ---- queries the widget asks ----

int KivGameStateWidgetViewModel::otherRunningGameId() const
{
    // A game of the cross-device check never reports another running game. The same -1 is returned
    // when the process model is absent, so callers need to test for one value only.
    if (isCrossDeviceCheckGame(m_gameId))
        return -1;
    const auto ipc = ModelProvider::getModel<IpcModel>();
    return ipc ? ipc->otherGameIdOfCode(m_gameId) : -1;
}

// For games that need administrator permission both entering and leaving are ignored, so the state
// machine keeps the hover value it had.
void KivGameStateWidgetViewModel::setHoverState(bool hover)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->getNeedAdminPermission(m_gameId))
        return;
    m_fsm->setHoverState(hover);
}

bool KivGameStateWidgetViewModel::thirdPartyLoginAllowed() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // The test is on the resolved start id, so a game that would start as 136 is refused whatever
    // its current state allows.
    if (games && games->resolveStartGameId(m_gameId) == 136)
        return false;
    return m_fsm->current()->allowThirdPartyLogin();
}

void KivGameStateWidgetViewModel::bringMainWindowForward()
{
    // Titles outside U26 leave the window alone, so the callers in the start road may call this
    // without checking the title.
    if (!isU26Title(m_gameId))
        return;
    MainWindow *main = getMainWindow();
    if (!main)
        return;
    // Activating a minimized window does not bring it back on screen, so that case needs the
    // restoring call.
    if (main->windowState() & Qt::WindowMinimized)
        main->restoreAndActivate();
    else
        main->activateWindow();
    main->flashTopmost();
}

// ---- simulated clicks ----

void KivGameStateWidgetViewModel::onClickGameStart(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("onClickGameStart");
    // When the button is not in a start state the simulated click must not fall on some other
    // action, such as a pause, so only the window is brought forward.
    if (!m_fsm->isStart()) {
        bringMainWindowForward();
        return;
    }
    m_delegate->animateClick();
}

void KivGameStateWidgetViewModel::onStartGame(int gameId)
{
    SPDLOG_INFO("onStartGame");
    // This entry does not look at the state first, unlike onClickGameStart().
    if (gameId == m_gameId)
        m_delegate->animateClick();
}

// ---- click dispatch ----

void KivGameStateWidgetViewModel::start(int hint)
{
    // The checks run from the widest to the narrowest: clickable at all, installation still
    // recorded, forced uninstall, limited button, then the action of the state. The hint serves
    // this check and the log; the action itself is chosen from the state machine's own state.
    if (!m_fsm->isClickable(hint))
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return;
    // The button offers start or update, yet the repository holds no version code, so the
    // installation record is gone. Emulator games are exempt from this test.
    if (m_fsm->isStartOrUpdate() && !games->isNuboApp(m_gameId)
        && repository->versionCode(m_gameId).isEmpty()) {
        // The records are dropped and the state reset before the signal goes out, so its listeners
        // find both already changed.
        forgetInstallation(m_gameId);
        m_fsm->Reset();
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            emit gameState->sigResetGameState(m_gameId);
        return;
    }
    SPDLOG_INFO("KivGameStateWidgetViewModel::start state={}", hint);
    // This comes before the limit check, so a game that must be uninstalled shows its dialog even
    // when its button is limited.
    if (m_fsm->isStartOrUpdate() && games->checkForceUninstall(m_gameId)) {
        SPDLOG_INFO("game {} will force uninstall", m_gameId);
        showForceUninstallDialog();
        SPDLOG_INFO("start end");
        return;
    }
    // The limit holds for every action below, pausing and stopping included, because the method
    // returns before the dispatch.
    if (games->isMainButtonLimited(m_gameId)) {
        SPDLOG_INFO("game {} is limited", m_gameId);
        SPDLOG_INFO("start end");
        return;
    }
    const auto repair = ModelProvider::getModel<RepairModel>();
    switch (m_fsm->uiStateId()) {
    case 1:
    case 4:
    case 5:
        SPDLOG_INFO("game {} will trigger download action", m_gameId);
        downloadAction();
        break;
    case 2:
        SPDLOG_INFO("game {} will pause download", m_gameId);
        pauseAction();
        break;
    case 3:
        SPDLOG_INFO("game {} will resume from download pause", m_gameId);
        resumeAction();
        break;
    case 6:
    case 9:
    case 10:
        SPDLOG_INFO("game {} will update", m_gameId);
        // A game waiting behind another emulator game ends its click here and keeps its update
        // state.
        if (queuedBehindOtherNuboGame())
            break;
        // The state moves to loading before the platform check begins, so the check's outcome is
        // applied on top of the loading state and not overwritten by it.
        m_fsm->Advance(CGDownloadCode::UpdateLoading);
        checkPlatformUpdate();
        break;
    case 7:
        SPDLOG_INFO("game {} will pause update", m_gameId);
        pauseAction();
        break;
    case 8:
        SPDLOG_INFO("game {} will resume from update pause", m_gameId);
        resumeAction();
        break;
    case 13:
        SPDLOG_INFO("game {} will start", m_gameId);
        // The true asks startAction() to clear this game's stored QR code id before the start.
        startAction(true);
        break;
    case 15:
        stopAction();
        break;
    case 22:
        // Pausing and resuming a repair use the same call; the flag is true here and false in
        // state 23.
        SPDLOG_INFO("game {} will pause repair", m_gameId);
        if (repair)
            repair->pauseGame(m_gameId, true);
        break;
    case 23:
        SPDLOG_INFO("game {} will resume from repair pause", m_gameId);
        if (repair)
            repair->pauseGame(m_gameId, false);
        break;
    case 25:
        // The transition to Start asks for the repair with the game's engine; starting one here
        // as well would run two repairs over the same folder.
        m_fsm->Advance(CGDownloadCode::Start);
        break;
    case 31:
        offlineAction();
        break;
    // A click in a state not listed above, such as 16 during a launch, does nothing.
    default:
        break;
    }
}

void KivGameStateWidgetViewModel::pauseAction()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isNuboApp(m_gameId)) {
        // An emulator game cannot be paused until this flag is set; the click is then dropped
        // without any change.
        if (!m_nuboWorkDone)
            return;
        NuboManager &nubo = NuboManager::getInstance();
        // The downloading mark is switched off in either case, while the manager's entry for the
        // game is cleared only if the emulator's files are on disk.
        nubo.setGameDownloading(m_gameId, false);
        if (emulatorFilesPresent())
            nubo.clearGameDownloading(m_gameId);
    }
    // Both kinds of game end here: the emulator part above only adds its own bookkeeping.
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->pauseGame(m_gameId, true);
}

void KivGameStateWidgetViewModel::resumeAction()
{
    // Nothing is resumed while another emulator game is ahead; the state stays paused and the user
    // can click again.
    if (queuedBehindOtherNuboGame())
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const bool emulatorGame = games && games->isNuboApp(m_gameId);
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    if (!gameState)
        return;
    // The emulator's own download is resumed first, under its own id, then the game's. The
    // downloading mark is set last, once both calls are made, and mirrors the one pauseAction()
    // switches off.
    if (emulatorGame)
        gameState->pauseGame(kNuboGameId, false);
    gameState->pauseGame(m_gameId, false);
    if (emulatorGame)
        NuboManager::getInstance().setGameDownloading(m_gameId, true);
}

void KivGameStateWidgetViewModel::stopAction()
{
    // The state has the last word on stopping, so showing state 15 alone is not enough for the
    // dialog to open.
    if (!m_fsm->current()->allowStopGame()) {
        SPDLOG_INFO("not AllowStopGame:{}", m_gameId);
        return;
    }
    SPDLOG_INFO("AllowStopGame kill game:{}", m_gameId);
    // The dialog and its connection are created once and reused. Connecting on each click would
    // stop the game several times for one confirmation.
    if (!m_forceStopDialog) {
        m_forceStopDialog = new CommonLeftConfirmTextDialog(
            kivTr("dialog_title_tips"), kivTr("force_stop_tip"), kivTr("force_stop"),
            kivTr("exit-confirm-reject"), getMainWindow());
        connect(m_forceStopDialog, &QDialog::accepted, this,
                &KivGameStateWidgetViewModel::stopRunningGame);
    }
    m_forceStopDialog->open();
}

void KivGameStateWidgetViewModel::stopRunningGame()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    NuboManager &nubo = NuboManager::getInstance();
    // The emulator is asked to close the package only if it reports this very game as launched.
    // Otherwise the method falls through to the process road below.
    if (games && games->isNuboApp(m_gameId) && nubo.getLaunchGameId() == m_gameId) {
        nubo.closeAppAsync(games->getNuboGamePkgName(m_gameId));
        return;
    }
    // The process was started and is monitored under the resolved id, so the kill must use the
    // same one; for game 131 the plain id would not match.
    if (const auto ipc = ModelProvider::getModel<IpcModel>())
        ipc->killRunningProcess(toStartGameId(m_gameId));
}

void KivGameStateWidgetViewModel::offlineAction()
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    if (!session)
        return;
    // Without a login only the login request goes out. Nothing is removed and nothing is
    // remembered here, so the user has to click again afterwards.
    if (!session->isLogin()) {
        emit session->sigRequestUserLogin();
        return;
    }
    // The button shows the uninstalling state before the removal starts, and the shutdown signal
    // follows once the removal has been requested.
    m_fsm->Advance(CGDownloadCode::Uninstalling);
    removeOfflineGame();
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigGameShutdown(m_gameId, false, true);
}

void KivGameStateWidgetViewModel::removeOfflineGame()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // With an install path the game is uninstalled. Without one there is nothing on disk to
    // remove, so only the account's entry goes.
    if (repository && !repository->installPath(m_gameId).isEmpty()) {
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            gameState->uninstallGame(m_gameId);
    } else if (const auto games = ModelProvider::getModel<MyGamesModel>()) {
        games->removeGameFromCurrentAccount(m_gameId);
    }
}

void KivGameStateWidgetViewModel::onConfirmRepair()
{
    if (const auto repair = ModelProvider::getModel<RepairModel>())
        emit repair->sigReuqestRepair(m_gameId, 0);
}

int KivGameStateWidgetViewModel::toStartGameId(int gameId) const
{
    // Only 131 stands for another game and is resolved; each other id is returned unchanged.
    // Starting, monitoring and killing go through here so that they agree on one id. Without the
    // model, 131 stays 131.
    if (gameId != 131)
        return gameId;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    return games ? games->resolveStartGameId(gameId) : gameId;
}

// The repository's record alone is not enough: the uninstaller must also exist in the folder, so
// an emulator whose folder was deleted by hand counts as absent.
bool KivGameStateWidgetViewModel::emulatorFilesPresent() const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->isNuboInstalled())
        return false;
    return QFile::exists(repository->installPath(kNuboGameId) + QLatin1Char('/')
                         + platform::programFileName(QStringLiteral("uninstall.exe")));
}

// The last build and the repository entry go together. The callers here reset the state machine
// next and then emit sigResetGameState, since the button would otherwise keep offering an
// installed game.
void KivGameStateWidgetViewModel::forgetInstallation(int gameId)
{
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->removeGameLastBuild(gameId);
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->removeGame(gameId);
}

// ---- game start ----

void KivGameStateWidgetViewModel::start()
{
    // Not to be confused with start(int), which handles the click. This one runs after the checks
    // have passed, does the preparation and clears the temporary folder; the process itself is
    // launched in startGame().
    SPDLOG_INFO("start game gameId={0}", m_gameId);
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        games->preparationOther(m_gameId);
    if (const auto regular = ModelProvider::getModel<GameRegularModel>())
        regular->deleteTempDir(m_gameId);
}

void KivGameStateWidgetViewModel::startGame(int gameId, bool isMultiStartGame)
{
    if (gameId != m_gameId)
        return;
    // Both launch marks are renewed before the state changes, so code that runs during the
    // transition sees this launch and not the previous one.
    m_launchStartMs = fsm::StateClock::nowMilliseconds();
    m_launchSeenStarted = false;
    m_fsm->Advance(ui::Loading);

    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    // The click is reported before the two roads part, so emulator games are included. A missing
    // model gives an empty version or channel and does not stop the start.
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>()) {
        behavior->reportStartGameClick(
            gameId, repository ? repository->versionCode(gameId).toStdString() : std::string(),
            regular ? regular->getGameChannel(gameId).toStdString() : std::string());
        if (gameId == 61)
            behavior->qb806Activation();
    }

    const auto games = ModelProvider::getModel<MyGamesModel>();
    // Emulator games leave here: the start id, the untracked timer and the process monitor below
    // apply to ordinary processes only.
    if (games && games->isNuboApp(gameId)) {
        launchEmulatorGame();
        return;
    }

    const int startId = toStartGameId(gameId);
    // startGame() of the model fills this in. It stays 0 when the model is absent, which keeps the
    // monitor below from starting.
    qint64 processId = 0;
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->startGame(startId, processId, isMultiStartGame);
    // What is remembered is the resolved game, not 131 itself, and only for this id.
    if (gameId == 131) {
        if (const auto brindle = ModelProvider::getModel<BrindlePartyModel>())
            brindle->rememberAsLastLaunched(startId);
    }
    if (fsm::isUntrackedStartGame(startId)) {
        // The game's process is not followed: the button leaves Starting on its own.
        QTimer::singleShot(fsm::StateButtonTimings::current().untrackedStartMs, this,
                           [self = weakSelf()] {
                               // The view model may be gone when the timer fires, so it is reached
                               // through a weak pointer. The state is tested again because the
                               // button may have moved on meanwhile, and closing it then would
                               // undo a newer state.
                               const auto vm = self.lock();
                               if (vm && vm->m_fsm->uiStateId() == 16)
                                   vm->m_fsm->Advance(ui::Closed);
                           });
    } else if (processId > 0 && startId != 58 && !isMultiStartGame) {
        // Monitoring needs a real process id, a single start and a start id other than 58. Start
        // id 64 is watched with variant 3, an id without a variant with 0.
        if (const auto ipc = ModelProvider::getModel<IpcModel>())
            ipc->startMonitorGameState(startId, monitorVariantOf(startId), false);
    }
}

// ---- emulator launch ----

void KivGameStateWidgetViewModel::launchEmulatorGame()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    NuboManager &nubo = NuboManager::getInstance();
    // The files on disk and the manager must both confirm the emulator. If either denies it, the
    // records of the game and of the emulator are both dropped and the button starts over from a
    // reset state.
    if (!emulatorFilesPresent() || !nubo.isNuboInstalled()) {
        SPDLOG_INFO("Nubo is not install, reset state");
        forgetInstallation(m_gameId);
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->removeGame(kNuboGameId);
        m_fsm->Reset();
        if (const auto gameState = ModelProvider::getModel<GameStateModel>())
            emit gameState->sigResetGameState(m_gameId);
        emit games->sigNuboSupportHide(m_gameId);
        return;
    }
    // Only one emulator game runs at a time. With a launched player the notice names both games'
    // accounts; otherwise a plain request to wait is shown. startGame() has already set the
    // loading state, and the notice undoes it when it is closed.
    if (nubo.isGameRunning()) {
        if (nubo.isPlayerLaunched())
            showMulStartedTips();
        else
            showNuboGameLaunchedTips();
        return;
    }
    const bool admin = games->getNuboStartupAdminRequired(m_gameId);
    // Only a launch with administrator rights has to wait for emulator downloads; an ordinary one
    // may run beside them.
    if (admin && nubo.isGameDownloadingOrPending()) {
        showNuboOtherTaskRunningTips();
        return;
    }
    // The job carries copied values only.
    Runner::runInThreadPool([gameId = m_gameId, packageName = games->getNuboGamePkgName(m_gameId),
                             ticket = games->getSavedAccountTicket(m_gameId),
                             identity = games->getNuboLaunchIdentity(m_gameId), admin] {
        launchNuboGame(gameId, packageName, ticket, identity, admin);
    });
}

void KivGameStateWidgetViewModel::showNuboGameLaunchedTips()
{
    if (!m_nuboGameLaunchedDialog) {
        m_nuboGameLaunchedDialog
            = new CommonConfirmDialog(kivTr("nubo_game_wait"), getMainWindow(), kivTr("got-it"));
        // finished is emitted for acceptance and rejection alike, so one connection is enough to
        // leave the loading state however the notice is closed.
        connect(m_nuboGameLaunchedDialog, &QDialog::finished, this, [this] { m_fsm->Restore(); });
    }
    m_nuboGameLaunchedDialog->open();
}

void KivGameStateWidgetViewModel::showNuboOtherTaskRunningTips()
{
    if (!m_OtherTaskRunningDialog) {
        m_OtherTaskRunningDialog = new CommonConfirmDialog(kivTr("master_run_wait_tip"),
                                                           getMainWindow(), kivTr("got-it"));
        // The two answers are connected separately only so that the log tells them apart; both
        // restore the state. The connections are made once, with the dialog.
        connect(m_OtherTaskRunningDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_OtherTaskRunningDialog accepted click");
            m_fsm->Restore();
        });
        connect(m_OtherTaskRunningDialog, &QDialog::rejected, this, [this] {
            SPDLOG_INFO("m_OtherTaskRunningDialog rejected click");
            m_fsm->Restore();
        });
    }
    m_OtherTaskRunningDialog->open();
}

void KivGameStateWidgetViewModel::showMulStartedTips()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (!games)
        return;
    // The lambda holds a plain this, so it may be called only after the weak pointer has been
    // checked, as the inner callback below does.
    const auto open = [this](const std::string &launchedName, const std::string &ownName) {
        // Unlike the other notices this one is rebuilt each time, because its text contains the
        // two names. The old dialog is released through the event loop in case it is still in use.
        if (m_nuboGameMulStartedDialog)
            m_nuboGameMulStartedDialog->deleteLater();
        const QString text = kivTr("nubo_game_exist")
                                 .arg(QString::fromStdString(launchedName),
                                      QString::fromStdString(ownName));
        m_nuboGameMulStartedDialog
            = new CommonConfirmDialog(text, getMainWindow(), kivTr("got-it"));
        connect(m_nuboGameMulStartedDialog, &QDialog::accepted, this, [this] {
            SPDLOG_INFO("m_nuboGameMulStartedDialog accepted click");
            m_fsm->Restore();
        });
        connect(m_nuboGameMulStartedDialog, &QDialog::rejected, this, [this] {
            SPDLOG_INFO("m_nuboGameMulStartedDialog rejected click");
            m_fsm->Restore();
        });
        m_nuboGameMulStartedDialog->open();
    };
    // A name not known yet comes after a detail refresh; the notice waits for both names.
    const int launchedId = NuboManager::getInstance().getLaunchGameId();
    // The names are fetched one after the other: first that of the launched game, then this game's
    // own. Either answer may come late, so each step checks again that the view model still
    // exists, and no dialog appears if it does not.
    games->getSavedAccountName(
        launchedId, [self = weakSelf(), open](const std::string &launchedName) {
            const auto vm = self.lock();
            const auto model = ModelProvider::getModel<MyGamesModel>();
            if (!vm || !model)
                return;
            model->getSavedAccountName(vm->m_gameId,
                                       [self, open, launchedName](const std::string &ownName) {
                                           if (self.lock())
                                               open(launchedName, ownName);
                                       });
        });
}
