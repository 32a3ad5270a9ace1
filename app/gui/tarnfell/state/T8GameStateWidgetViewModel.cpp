// Set-up, the states and the two click chains: start (tips, forced uninstall, processor check,
// sign-in, platform update, other-device sign-in, the patch check, the start) and download
// (graphics card, system version, the folder, the disk kind).
#include "T8GameStateWidgetViewModel.h"

#include "FirstDownloadFiles.h"
#include "T8StateTimings.h"
#include "dialog/T8ConfirmDialog.h"
#include "dialog/T8TipDialogs.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DiskUtil.h"
#include "FirstDownloadCleanup.h"
#include "FloatMessageBases.h"
#include "FriendListModel.h"
#include "GameRegularModel.h"
#include "GameRunTables.h"
#include "GameStateModel.h"
#include "GlobalSignalModel.h"
#include "Installed.h"
#include "IpcModel.h"
#include "K204Model.h"
#include "KivDialogDownloadError.h"
#include "KivDialogSpaceError.h"
#include "KivMainViewManager.h"
#include "KivMultiLoginWarningDialog.h"
#include "LauncherConfig.h"
#include "LauncherMgr.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "QrCodeSignIn.h"
#include "QuickModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "StartRequests.h"
#include "T8GeneralDialog.h"
#include "T8Models.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QHostInfo>
#include <QTimer>

#include <spdlog/spdlog.h>

using t8::kWholeGame;
using t8::model;

namespace {

// Both conditions must hold: with own id 28, the id 28 passes and 46 does not, and an own id
// outside the four never passes.
bool isOwnEditionId(int gameId, int ownGameId)
{
    return (gameId == 28 || gameId == 46 || gameId == 62 || gameId == 64) && gameId == ownGameId;
}

} // namespace

// The flags live in shared pointers so that a pool task can hold its own copy and outlast the view
// model. No delegate call is made here, because the delegate is still being constructed when it
// creates this object.
T8GameStateWidgetViewModel::T8GameStateWidgetViewModel(int edition, Delegate *delegate)
    : m_delegate(delegate)
    , m_edition(edition)
    , m_gameId(LauncherConfig::gameIdForEdition(edition))
    , m_startAfterPatch(std::make_shared<std::atomic<bool>>(false))
    , m_repairing(std::make_shared<std::atomic<bool>>(false))
{}

T8GameStateWidgetViewModel::~T8GameStateWidgetViewModel() = default;

void T8GameStateWidgetViewModel::init()
{
    // Connected before the first state is set, so no report that follows from it is missed.
    setupConnection();
    const LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
    // Any one of the three marks counts as installed. The button then starts out disabled, because
    // only the pipeline can tell whether the game may start or needs an update.
    const bool installed = config->isExtendDownloadDone() || config->isExtendMustDownloadDone()
                           || config->isInstalled();
    setState(installed ? GameStateStartDisable : GameStateDownload);
    if (const auto global = model<GlobalSignalModel>();
        global && global->singleGameChannelPending) {
        // The flag stays set after this early start, so the next onShowGame or onSwitchGame calls
        // initAndCheckUpgrade again. The widget's latch reduces that second call to the upgrade
        // tips.
        m_pendingInit = true;
        m_delegate->initAndCheckUpgrade();
    }
}

void T8GameStateWidgetViewModel::setState(int state)
{
    // Stored before the delegate hears of it, so code reached from updateState already sees the
    // new state.
    m_state = state;
    m_delegate->updateState(state);
}

// The view model is the context of these connections, so they end with it. The library,
// quick-start and IPC models serve many games, which is why their handlers compare the game id;
// K204Model belongs to one edition, and its signals need no such test.
void T8GameStateWidgetViewModel::setupConnection()
{
    const auto k204 = K204Model::modelForEdition(m_edition);
    const auto games = model<MyGamesModel>();
    const auto quick = model<QuickModel>();
    const auto ipc = model<IpcModel>();
    const auto varsk = model<VarskModel>();
    K204Model *title = k204.get();
    MyGamesModel *library = games.get();

    connect(quick.get(), &QuickModel::sigRestoreGame, this,
            &T8GameStateWidgetViewModel::onShowGame);
    connect(title, &K204Model::sigPatchComplete, this,
            &T8GameStateWidgetViewModel::onPatchComplete);
    // A full patch and a patch-only run end in the same handler, which starts the game only if
    // startGame asked for it.
    connect(title, &K204Model::sigGamePatchOnlyFinish, this,
            &T8GameStateWidgetViewModel::onPatchComplete);
    connect(library, &MyGamesModel::sigSwitchGame, this, &T8GameStateWidgetViewModel::onSwitchGame);
    connect(title, &K204Model::sigRepairResult, this, &T8GameStateWidgetViewModel::onRepairResult);
    // An installed game with nobody signed in takes the route of a real click, including the delay
    // and the widget's checks on other editions. In the other cases the current state's action
    // runs at once, without those checks.
    connect(title, &K204Model::sigStartGame, this, [this] {
        const auto session = model<UserSessionModel>();
        if (LauncherConfig::instanceOf(m_edition)->isInstalled() && !session->isLogin())
            m_delegate->animateClick();
        else
            onStateClicked(m_state);
    });
    connect(library, &MyGamesModel::sigUninstalled, this, [this](int gameId, int) {
        if (isOwnEditionId(gameId, m_gameId))
            setState(GameStateDownload);
    });
    connect(title, &K204Model::sigCancelDownloadAck, this, [this] { setState(GameStateDownload); });
    connect(ipc.get(), &IpcModel::sigGameStatus, this, &T8GameStateWidgetViewModel::onGameStatus);
    connect(title, &K204Model::sigButtonState, this, &T8GameStateWidgetViewModel::onButtonState);
    connect(library, &MyGamesModel::sigStartTouristGame, this,
            &T8GameStateWidgetViewModel::onStartGame);
    connect(library, &MyGamesModel::sigStartGame, this, [this](int gameId) { startGame(gameId); });
    setupQrCodeSignIn();
    connect(library, &MyGamesModel::simClickGameStartBtn, this, [this](int gameId) {
        if (!isOwnEditionId(gameId, m_gameId))
            return;
        // Two delays add up here: this one, and then the click delay that animateClick applies
        // itself.
        QTimer::singleShot(t8::StateTimings::current().simulatedStartDelayMs, this,
                           [this] { m_delegate->animateClick(); });
    });
    connect(library, &MyGamesModel::sigGameRelateCheckAck, this,
            &T8GameStateWidgetViewModel::onStartGameCheck);
    connect(title, &K204Model::sigT8SwitchVersion, this, [this](bool visible) {
        SPDLOG_INFO("t8: visiable value: {} for cancel button on slot signal sigT8SwitchVersion ",
                    visible);
        // The button is disabled during a version switch until a later report sets another state.
        setState(GameStateStartDisable);
    });
    // The flag that comes with the answer isn't needed, since downloadAction asks the edition's
    // model whether the card is blacklisted.
    connect(title, &K204Model::sigGPUConfigAck, this, [this](bool) { onDownloadGameCheck(); });
    connect(library, &MyGamesModel::sigContextMenu, this,
            &T8GameStateWidgetViewModel::onContextMenu);
    connect(library, &MyGamesModel::sigRemindUpdatePlatform, this,
            &T8GameStateWidgetViewModel::onRemindUpdatePlatform);
    connect(varsk.get(), &VarskModel::sigVskLoginAck, this,
            &T8GameStateWidgetViewModel::onVskLoginAck);
    connect(library, &MyGamesModel::sigCheckCrossDeviceLoginAck, this,
            &T8GameStateWidgetViewModel::onCheckCrossDeviceLoginAck);
}

// ---- states from the pipeline, the process and the library ----

void T8GameStateWidgetViewModel::onButtonState(int state)
{
    // The pipeline's number is the index, so the order of this list is part of the agreement with
    // it: 2 gives GameStateStart, while -1 or 5 gives StateNone.
    static const int kStates[] = {GameStateDownload, GameStateUpdate, GameStateStart,
                                  GameStateStartDisable, GameStateHide};
    const int next = state >= 0 && state <= 4 ? kStates[state] : StateNone;
    m_delegate->updateState(next);
    m_state = next;
    // Checked only after m_state has been set, because the requested click acts on that state.
    if (next == GameStateStart)
        autoStartIfRequested();
}

void T8GameStateWidgetViewModel::autoStartIfRequested()
{
    const auto requests = Installed<StartRequests>::current();
    const int requested = requests->autoRunGameId();
    // 0 stands for no request, and a request for another game is left for that game's view model.
    if (requested == 0 || requested != m_gameId)
        return;
    m_delegate->animateClick();
    // Cleared once used; otherwise each later return to the start state would launch the game
    // again.
    requests->setAutoRunGameId(0);
}

void T8GameStateWidgetViewModel::onGameStatus(int gameId, int status)
{
    if (gameId != m_gameId)
        return;
    switch (status) {
    case 0: // Loading
        setState(GameStateLoading);
        model<BehaviorModel>()->k204GameRunning();
        break;
    case 1: // Started
        setState(GameStateStarted);
        break;
    case 3: // ImmeLoading
        setState(GameStateImmeLoading);
        break;
    case 2: { // Closed
        // A closed report is not believed while the IPC model still has a response from the game;
        // the button then keeps its running state.
        if (model<IpcModel>()->hasGameResponse(gameId)) {
            SPDLOG_ERROR("ipc is still exist.");
            return;
        }
        SPDLOG_INFO("[t8] [k204] tarnfell.exe closed, button state return to GameStateStart");
        m_qrCode->closeByAccepting();
        // With the extend download complete the game can be started again straight away. Otherwise
        // the pipeline is asked to initialise anew, and the button stays disabled until it
        // reports.
        if (LauncherConfig::instanceOf(m_edition)->isExtendDownloadDone()) {
            setState(GameStateStart);
        } else {
            emit K204Model::modelForEdition(m_edition)->sigInit();
            setState(GameStateStartDisable);
        }
        break;
    }
    default:
        break;
    }
}

void T8GameStateWidgetViewModel::onSwitchGame(int gameId)
{
    if (gameId != m_gameId || !m_pendingInit)
        return;
    // The wait lets a quick pass over the page go by without starting anything. m_pendingInit is
    // cleared only after the scene check, so if the scene is not 1 by then, the set-up stays
    // pending for the next switch.
    QTimer::singleShot(t8::StateTimings::current().switchGameDelayMs, this, [self = weakSelf()] {
        const auto vm = self.lock();
        if (!vm || model<RepositoryModel>()->currentScene() != 1)
            return;
        vm->m_pendingInit = false;
        vm->m_delegate->initAndCheckUpgrade();
    });
}

void T8GameStateWidgetViewModel::onShowGame(int gameId)
{
    if (gameId != m_gameId || !m_pendingInit)
        return;
    // A restored game is set up at once, without the delay and scene check of onSwitchGame.
    // Clearing the flag keeps a switch that follows from doing it a second time.
    m_pendingInit = false;
    m_delegate->initAndCheckUpgrade();
}

void T8GameStateWidgetViewModel::onStartGame(int gameId)
{
    if (gameId == m_gameId)
        m_delegate->animateClick();
}

bool T8GameStateWidgetViewModel::isOtherEditionRunning() const
{
    // Asks a single counterpart: edition 3 for game 28, edition 0 for any other id.
    return LauncherConfig::instanceOf(m_gameId == 28 ? 3 : 0)->isGameRunning();
}

bool T8GameStateWidgetViewModel::needsPipelineInit() const
{
    // Either a logout or a restore of this game calls for a new start of the pipeline, even if the
    // widget has already started it once.
    return model<UserSessionModel>()->hasLoggedOut()
           || model<QuickModel>()->restoredGames.contains(m_gameId);
}

// ---- the click ----

void T8GameStateWidgetViewModel::onStateClicked(int /*state*/)
{
    // The state passed in is ignored and m_state decides, so a delayed click acts on what holds
    // now. States other than start and download do nothing.
    const auto games = model<MyGamesModel>();
    switch (m_state) {
    case GameStateStart:
        if (startBlockedByTips())
            return;
        // Without a stored "no warning" choice the chain stops here and goes on in
        // onStartGameCheck when the answer arrives. With the choice stored, the processor check is
        // skipped altogether.
        if (!model<RepositoryModel>()->hasGameNoCPUWarning(m_gameId)) {
            emit games->sigGameRelateCheck(m_gameId);
            return;
        }
        startAction();
        return;
    case GameStateDownload: {
        const InstallPrevention tips = games->getUninstallTips(m_gameId);
        // Status 1 means that installing is prevented, and the server's message is shown in place
        // of the download. Any other status goes on to the platform check, the first step of the
        // download chain.
        if (tips.status != 1) {
            checkPlatformUpdate();
            return;
        }
        plainDialog(kivTr("message-prompt"), QString::fromStdString(tips.prevent_install_msg), {},
                    kivTr("ok"))
            ->open();
        return;
    }
    default:
        return;
    }
}

// Returns true when a dialog has taken over the click, and the start chain then ends. The order
// matters: uninstall tips come before new-game tips, and the forced uninstall comes last, so one
// click shows at most one of them.
bool T8GameStateWidgetViewModel::startBlockedByTips()
{
    const auto games = model<MyGamesModel>();
    if (games->getUninstallTips(m_gameId).status == 1) {
        showUninstallTips();
        return true;
    }
    const MinorStatus newGame = games->getNewgameTips(m_gameId);
    // New-game tips belong to edition 0 and appear once for each date: a tip whose date equals the
    // last one remembered is passed over.
    if (m_edition == 0 && newGame.status == 1
        && QString::fromStdString(newGame.date)
               != model<RepositoryModel>()->lastRemindTipsShow(m_gameId)) {
        showNewGameTips();
        return true;
    }
    if (games->checkForceUninstall(m_gameId)) {
        showForceUninstallDialog();
        return true;
    }
    return false;
}

// Returns the dialog unopened, so the caller can connect to it first and must open it itself.
T8GeneralDialog *T8GameStateWidgetViewModel::plainDialog(const QString &title, const QString &text,
                                                         const QString &cancel,
                                                         const QString &confirm)
{
    auto *dialog = new T8GeneralDialog(m_edition, title, text, cancel, confirm, getMainWindow());
    dialog->setProperty("type", -1);
    return dialog;
}

void T8GameStateWidgetViewModel::onStartGameCheck(int gameId)
{
    if (gameId != m_gameId)
        return;
    // The signal carries only the id; the outcome is fetched from the library model.
    const GameRelateCheckResult result = model<MyGamesModel>()->gameRelateCheckResult(gameId);
    if (result.passed) {
        startAction();
        return;
    }
    model<BehaviorModel>()->tarnfellCpuView(gameId);
    CPUWarningDialog dialog(QString::fromStdString(result.msg), QString::fromStdString(result.link),
                            getMainWindow());
    // The choice is stored the moment the box changes, not when the dialog is accepted. Ticking it
    // and then cancelling still suppresses the check at the next start.
    connect(&dialog, &CPUWarningDialog::checked, this, [this](bool on) {
        const auto repository = model<RepositoryModel>();
        if (on)
            repository->setGameNoCPUWarning(m_gameId);
        else
            repository->removeGameNoCPUWarning(m_gameId);
    });
    // exec() blocks until there is an answer, which is why the dialog can live on the stack.
    // Declining ends the start and is reported.
    if (dialog.exec() != QDialog::Accepted) {
        model<BehaviorModel>()->tarnfellCpuClick(gameId);
        return;
    }
    startAction();
}

void T8GameStateWidgetViewModel::startAction()
{
    SPDLOG_INFO("T8GameStateWidgetViewModel::startAction()");
    const auto session = model<UserSessionModel>();
    if (!session->isLogin()) {
        model<BehaviorModel>()->channelPkgGameStartNotLogin();
        // The game is noted as waiting for the login before the login is requested, so the note is
        // there when the login finishes. This start goes no further.
        model<MyGamesModel>()->setPendingLoginGame(false, m_gameId);
        emit session->sigRequestUserLoginEx(false);
        return;
    }
    const auto repository = model<RepositoryModel>();
    // The flag is set along with the first signal, so sigGameStart goes out for the first
    // signed-in start and not for those after it.
    if (!repository->hasChannelStartGame()) {
        repository->setChannelStartgame();
        emit model<MyGamesModel>()->sigGameStart();
    }
    checkPlatformUpdate();
}

// Both chains pass through here. The answer comes back to onRemindUpdatePlatform, which tells them
// apart by m_state.
void T8GameStateWidgetViewModel::checkPlatformUpdate()
{
    SPDLOG_INFO("start platform udpate check");
    emit model<MyGamesModel>()->sigCheckPlatformUpdate(m_gameId);
}

void T8GameStateWidgetViewModel::onRemindUpdatePlatform(int gameId, bool needUpdate)
{
    // When the platform needs an update the chain simply ends; the user has to click again
    // afterwards.
    if (gameId != m_gameId || needUpdate)
        return;
    if (m_state == GameStateStart) {
        const auto varsk = model<VarskModel>();
        // An existing sign-in goes straight to the other-device check. Otherwise the login is
        // requested, and onVskLoginAck goes on from there.
        if (varsk->hasLogin())
            checkCrossDeviceLogin();
        else
            varsk->login(gameId);
    } else if (m_state == GameStateDownload) {
        // The game manager fills the list of the model that names the game and answers on it: the
        // edition's own model, which the check below reads too.
        const auto title = K204Model::modelForEdition(m_edition);
        // If the list is already there the download goes on at once; if not, it is requested, and
        // the acknowledgement leads to the same downloadAction.
        if (title->hasBlackGpus())
            downloadAction();
        else
            emit title->sigGPUConfig(gameId);
    } else {
        SPDLOG_ERROR("onRemindUpdatePlatform: current state is {}", m_state);
    }
}

void T8GameStateWidgetViewModel::onVskLoginAck(int gameId, bool success)
{
    // A failed login ends the start without a message from here.
    if (gameId == m_gameId && success)
        checkCrossDeviceLogin();
}

void T8GameStateWidgetViewModel::checkCrossDeviceLogin()
{
    SPDLOG_INFO("start cross device login check");
    emit model<MyGamesModel>()->sigCheckCrossDeviceLogin(m_gameId);
}

void T8GameStateWidgetViewModel::onCheckCrossDeviceLoginAck(int gameId)
{
    if (gameId != m_gameId)
        return;
    // The warning appears only if the game is not exempt from the check and the friend list model
    // calls for it. Anything but accepting it ends the start.
    if (!isCrossDeviceCheckGame(gameId)
        && model<FriendListModel>()->needCrossDeviceLoginCheck(gameId)) {
        // The warning deletes itself when its loop ends: never one on the stack.
        auto *warning = new KivMultiLoginWarningDialog(1);
        if (warning->exec() != QDialog::Accepted)
            return;
    }
    continueStart();
}

// The last step of the click chain. It doesn't launch the game: the process name is registered,
// the remaining preparation is requested, and the launch follows when sigStartGame reaches
// startGame.
void T8GameStateWidgetViewModel::continueStart()
{
    model<BehaviorModel>()->reportStartGameClick(
        m_gameId, "", model<GameRegularModel>()->getGameChannel(m_gameId).toStdString());
    model<RepositoryModel>()->setRunningProcessName(m_gameId, QStringLiteral("tarnfell.exe"));
    model<MyGamesModel>()->preparationOther(m_gameId);
}

// ---- the start ----

void T8GameStateWidgetViewModel::startGame(int gameId)
{
    if (gameId != m_gameId)
        return;
    SPDLOG_INFO("[t8] will startGame {}", gameId);
    // Sent before the version check, so the game counts as loading while the pool thread is still
    // busy.
    emit model<IpcModel>()->sigGameLoading(gameId);
    // The pool task holds copies: the view model is never released on a pool thread.
    const int edition = m_edition;
    const std::shared_ptr<std::atomic<bool>> startAfterPatch = m_startAfterPatch;
    // Weak, so a view model destroyed during the check is not kept alive, and the main-thread
    // steps then do nothing.
    const std::weak_ptr<T8GameStateWidgetViewModel> self = weakSelf();
    Runner::runInThreadPool([edition, gameId, startAfterPatch, self] {
        // With no newer patch the game is started directly, but back on the main thread, where the
        // view model may be used.
        if (!LauncherConfig::instanceOf(edition)->isPatchVersionNewer()) {
            Runner::runInMainThread([self] {
                if (const auto vm = self.lock())
                    vm->startT8Game();
            });
            return;
        }
        // Set before the patch is requested. If the patch finished first, onPatchComplete would
        // find false and the game would not be started.
        startAfterPatch->store(true);
        SPDLOG_INFO("[t8] need patch {}", gameId);
        const auto title = K204Model::modelForEdition(edition);
        title->patchOnly = true;
        emit title->sigGamePatchOnly();
        // The timer needs a thread with an event loop, hence the hop to the main thread. With the
        // view model as its context, the text is dropped if that goes away during the delay.
        Runner::runInMainThread([self, edition] {
            const auto vm = self.lock();
            if (!vm)
                return;
            QTimer::singleShot(t8::StateTimings::current().patchTextDelayMs, vm.get(), [edition] {
                emit K204Model::modelForEdition(edition)->sigProgressDescUpdate(
                    QStringLiteral("正在检测更新，请稍等..."));
            });
        });
    });
}

void T8GameStateWidgetViewModel::onPatchComplete()
{
    if (LauncherConfig::gameIdForEdition(m_edition) != m_gameId)
        return;
    // Reset for any finished patch, including one that no start was waiting for.
    K204Model::modelForEdition(m_edition)->patchOnly = false;
    SPDLOG_INFO("[t8] finish patch {}", m_gameId);
    // exchange reads and clears in one step. An ordinary patch leaves the flag false and starts
    // nothing, and if both completion signals arrive for one patch, the second finds false and the
    // game is started once.
    if (!m_startAfterPatch->exchange(false))
        return;
    SPDLOG_INFO("[t8] will start game {}", m_gameId);
    setState(GameStateStart);
    // A process of the game that is still running is stopped before the manager goes idle and the
    // game is launched again.
    LauncherConfig::instanceForGame(m_gameId)->stopGameProcess();
    // The idle state is entered on the manager's thread before the start goes on.
    LauncherMgr::instanceOf(m_edition)->enterOnOwnThreadAndWait(0);
    startT8Game();
}

void T8GameStateWidgetViewModel::startT8Game()
{
    const auto state = model<GameStateModel>();
    // Windows runs the title on the high-performance graphics card; no effect here.
    model<RepositoryModel>()->setGpuPreference(state->getGameExePath(m_gameId),
                                               QStringLiteral("GpuPreference=2;"));
    SPDLOG_INFO("[t8] startGame {}", m_gameId);
    // Starts at 0, so if startGame leaves it alone, no monitoring is begun for a process that
    // doesn't exist.
    qint64 pid = 0;
    state->startGame(m_gameId, pid, false);
    if (pid > 0)
        model<IpcModel>()->startMonitorGameState(m_gameId, m_edition, false);
    // Also covers the route without a patch, which never passes through onPatchComplete.
    K204Model::modelForEdition(m_edition)->patchOnly = false;
}

// ---- the download ----

void T8GameStateWidgetViewModel::onDownloadGameCheck()
{
    downloadAction();
}

void T8GameStateWidgetViewModel::downloadAction()
{
    // The graphics card is judged first: a blacklisted one ends the download with a message,
    // whatever the system version.
    if (K204Model::modelForEdition(m_edition)->isGpuBlacklisted()) {
        plainDialog(kivTr("message-prompt"), kivTr("low_gpu_tips"), {}, kivTr("ok"))->open();
        return;
    }
    if (Util::isWindows10OrGreater()) {
        model<BehaviorModel>()->reportDownloadGameClick(m_gameId);
        requestDownload(true);
        return;
    }
    SPDLOG_INFO("os system lower then win10,{}", 0);
    // Made on first use and reopened after that. On a system older than Windows 10 the download is
    // not requested.
    if (!m_systemWarning)
        m_systemWarning = new SystemWaringDialog(getMainWindow());
    m_systemWarning->open();
}

void T8GameStateWidgetViewModel::requestDownload(bool withCallback)
{
    // Stays empty when no callback is wanted, and the folder and disk checks of
    // onDownloadPathSettled are then not run from here. The callback holds a weak pointer, so an
    // answer arriving after the view model is gone is ignored.
    std::function<void()> settled;
    if (withCallback) {
        settled = [self = weakSelf()] {
            if (const auto vm = self.lock())
                vm->onDownloadPathSettled();
        };
    }
    model<MyGamesModel>()->requestDownload(m_gameId, std::move(settled));
}

void T8GameStateWidgetViewModel::onDownloadPathSettled()
{
    const auto repository = model<RepositoryModel>();
    const QString path = repository->installPath(m_gameId);
    // Both folders are set to the same path, which firstDownloadFiles relies on: it names the
    // package files only if the two are equal. An empty path leaves the configuration as it was.
    if (!path.isEmpty()) {
        LauncherConfig *config = LauncherConfig::instanceOf(m_edition);
        config->setInstallPath(path);
        config->setDownLoadPath(path);
    }
    // Asked only if there is a better choice: the chosen folder is not on an SSD and the machine
    // has one. A machine with hard disks alone is never asked.
    if (!Util::isSSD(path) && Util::hasSsdDrive()) {
        SSDMessageDialog question(kivTr("game-install-restriction-on-ssd-disk-kr"),
                                  getMainWindow());
        if (question.exec() != QDialog::Accepted) {
            // The declined folder is forgotten before the new click, so the download chain runs
            // again without it.
            repository->clearInstallPath(m_gameId);
            m_delegate->animateClick();
            return;
        }
    }
    emit K204Model::modelForEdition(m_edition)->sigGameButtonAction();
}

// ---- slots the client connects to nothing ----

void T8GameStateWidgetViewModel::onUninstallGame(int gameId, int gameContentId)
{
    // Removing a single piece of content keeps the state; only the whole game returns the button
    // to download.
    if (gameId == m_gameId && gameContentId == kWholeGame)
        setState(GameStateDownload);
}

void T8GameStateWidgetViewModel::onUpdateBuildInfo()
{
    const QString version = model<RepositoryModel>()->versionCode(m_gameId);
    // Only a startable game is moved to update, and only if a version is known and differs from
    // the installed build. An empty version is no sign of an update.
    if (!version.isEmpty() && m_state == GameStateStart
        && version.toStdString() != model<MyGamesModel>()->getInstalledBuildVersion(m_gameId))
        setState(GameStateUpdate);
}

void T8GameStateWidgetViewModel::onError(int errorCode, int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto games = model<MyGamesModel>();
    // The first two errors offer a retry. With the count at 2, the third skips the dialog, resets
    // the count to 0 and clears up for a new download.
    if (m_errorCount < 2) {
        ++m_errorCount;
        // The previous dialog is removed so that two error dialogs don't stand side by side.
        // deleteLater lets one that is still handling its own signal finish first.
        if (m_errorDialog)
            m_errorDialog->deleteLater();
        FloatMessageBase *dialog;
        // Error 9 gets the disk space dialog, which is also told whether a matching build is
        // already installed; other codes get the general one.
        if (errorCode == 9)
            dialog = new KivDialogSpaceError(gameId, games->matchesInstalledBuild(gameId) ? 1 : 0,
                                             kWholeGame, getMainWindow());
        else
            dialog = new KivDialogDownloadError(errorCode, gameId, getMainWindow());
        m_errorDialog = dialog;
        // Accepting is the retry: it clicks the button again and so repeats the whole chain.
        // Rejecting opens the feedback route.
        connect(dialog, &KivFloatWidget::accepted, this, [this] { m_delegate->animateClick(); });
        connect(dialog, &KivFloatWidget::rejected, this,
                [] { emit model<MyGamesModel>()->sigFeedback(); });
        dialog->open();
        return;
    }
    m_errorCount = 0;
    const auto repository = model<RepositoryModel>();
    // Has to run before clearInstallPath, because it reads the folder to clean from the
    // repository.
    removeFirstDownload();
    repository->clearInstallPath(m_gameId);
    // With no matching installed build there are no version notes to undo, and a new click is
    // enough. Otherwise the notes and target DLCs are dropped first, so that the next download
    // starts from nothing.
    if (!games->matchesInstalledBuild(m_gameId)) {
        m_delegate->animateClick();
        return;
    }
    repository->setVersionCode(m_gameId, {});
    repository->removeUpdateVersionCode(m_gameId);
    repository->removeDownloadVersionCode(m_gameId);
    repository->removeTargetDlcs(m_gameId);
    // Set before the request, so the click made on success takes the download branch of
    // onStateClicked.
    setState(GameStateDownload);
    MyGames::DownloadGame::Req request;
    request.gameId = m_gameId;
    request.grayScaleTags = repository->grayScaleTags(m_gameId);
    request.dlcs = games->getTargetDlcIds(m_gameId);
    games->getGameDownloadInfo(request,
                               [self = weakSelf()](ModelResult result, MyGames::DownloadGame::Res) {
                                   const auto vm = self.lock();
                                   // A failed request makes no click; the button stays in the
                                   // download state for the user to press.
                                   if (vm && result.ok)
                                       vm->m_delegate->animateClick();
                               });
}

void T8GameStateWidgetViewModel::onInstallError(int /*errorCode*/, int gameId)
{
    if (!model<MyGamesModel>()->matchesInstalledBuild(gameId))
        return;
    const auto repository = model<RepositoryModel>();
    repository->setVersionCode(m_gameId, {});
    repository->removeUpdateVersionCode(m_gameId);
    repository->removeDownloadVersionCode(m_gameId);
    repository->removeTargetDlcs(m_gameId);
    setState(GameStateDownload);
}

void T8GameStateWidgetViewModel::onLogout()
{
    // Logging out cancels the download only for a released channel; in other cases it goes on.
    if (model<RepositoryModel>()->isChannelReleased())
        emit model<MyGamesModel>()->sigCancelDownload(m_gameId);
}

void T8GameStateWidgetViewModel::onCancel()
{
    emit model<MyGamesModel>()->sigCancelDownload(m_gameId);
}

void T8GameStateWidgetViewModel::onLookupDownloadHost(const QHostInfo &info)
{
    // A failed host lookup is taken as having no network: the error is announced and no download
    // is requested.
    if (info.error() != QHostInfo::NoError) {
        emit model<MiscModel>()->sigNetworkError();
        SPDLOG_INFO("Download: check network failed.");
        return;
    }
    const auto games = model<MyGamesModel>();
    if (!model<RepositoryModel>()->isChannelReleased())
        model<BehaviorModel>()->channelPkgGameBeginDownload();
    model<BehaviorModel>()->reportDownloadGameClick(m_gameId);
    // With a known last build the download can be requested at once. Otherwise the build is
    // fetched first, and onFetchAndDownloadGameAck makes the same request when it arrives. Both
    // pass false, so no path callback follows.
    if (games->hasGameLastBuild(m_gameId))
        requestDownload(false);
    else
        emit games->sigFetchAndDownloadGame(m_gameId);
}

void T8GameStateWidgetViewModel::onFetchAndDownloadGameAck(int gameId)
{
    if (gameId == m_gameId)
        requestDownload(false);
}

void T8GameStateWidgetViewModel::onVerifyStart(int gameId, int /*gameContentId*/)
{
    if (gameId == m_gameId)
        setState(GameStateVerifying);
}

void T8GameStateWidgetViewModel::onRepairStart(int gameId)
{
    if (gameId == m_gameId)
        setState(GameStateRepairing);
}

void T8GameStateWidgetViewModel::onConfirmRepair()
{
    emit model<RepairModel>()->sigReuqestRepair(m_gameId, 0);
}

// The folder and the file list are read at the time of the call, so the repository and the
// edition's configuration must still describe the failed download.
void T8GameStateWidgetViewModel::removeFirstDownload()
{
    // What this edition's download made, never the whole folder the player chose.
    install::removeFirstDownloadFiles(
        model<RepositoryModel>()->installPath(m_gameId),
        t8::firstDownloadFiles(*LauncherConfig::instanceOf(m_edition)), m_gameId);
}
