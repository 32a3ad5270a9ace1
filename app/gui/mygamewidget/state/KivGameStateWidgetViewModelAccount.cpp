// The account side of the button and its answers to what happens to the game outside it: the
// cross-device check and the account SDK's sign-in on the start road, the QR-code sign-in (its
// own object), the client's sign-out, the Brindle id switch, the page switch, the game's process states with the
// short-exit check, and the verifying look.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "StateClock.h"

#include "BehaviorModel.h"
#include "BrindlePartyModel.h"
#include "FriendListModel.h"
#include "GameConfirmDialogs.h"
#include "GameRunTables.h"
#include "GlobalSignalModel.h"
#include "IpcModel.h"
#include "KivMainViewManager.h"
#include "KivMultiLoginWarningDialog.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NuboManager.h"
#include "QrCodeSignIn.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"
#include "VarskModel.h"

#include <QPointer>

#include <spdlog/spdlog.h>

namespace {

// The interface states that a Brindle id switch leaves alone.
bool isBusyUiState(int id)
{
    // Ids 0, 13 to 17, 26, 31 and anything above 32 fall outside these ranges, so a switch may
    // reset them. State 31 counts as free while 32 counts as busy, though refreshGameEntryState
    // reports both through sigGameShutdown.
    return (id >= 1 && id <= 12) || (id >= 18 && id <= 25) || (id >= 27 && id <= 30) || id == 32;
}

} // namespace

// MyGamesModel sends its signals with a game id to whoever is connected, so the handlers wired
// here compare that id with m_gameId before they act. A handler added without that check would
// react to other titles' events too.
void KivGameStateWidgetViewModel::connectAccountChecks()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto varsk = ModelProvider::getModel<VarskModel>();
    const auto ipc = ModelProvider::getModel<IpcModel>();
    const MyGamesModel *g = games.get();
    connect(g, &MyGamesModel::sigSwitchGame, this, &KivGameStateWidgetViewModel::onSwitchGame);
    if (session)
        connect(session.get(), &UserSessionModel::sigUserDidLogout, this,
                &KivGameStateWidgetViewModel::onLogout);
    if (ipc)
        connect(ipc.get(), &IpcModel::sigGameStatus, this, &KivGameStateWidgetViewModel::onGameStatus);
    if (m_gameId == 131) {
        if (const auto brindle = ModelProvider::getModel<BrindlePartyModel>())
            connect(brindle.get(), &BrindlePartyModel::sigGameIdSwitched, this,
                    &KivGameStateWidgetViewModel::onMultiSwitched);
    }
    // Queued delivery runs this lambda from the event loop, after the emitter has returned, with a
    // copy of the argument. The weak pointer is locked at that point, so a view model that has
    // gone by then is not touched.
    connect(
        g, &MyGamesModel::sigInstalledGame, this,
        [self = weakSelf()](CommonDataType::InstalledGame game) {
            const auto vm = self.lock();
            if (!vm || game.app_id != vm->m_gameId)
                return;
            vm->refreshGameEntryState();
            if (game.shutdown) {
                // The state id is read after refreshGameEntryState because that call may just have
                // advanced the machine to Offline or reset it.
                const int id = vm->m_fsm->uiStateId();
                emit ModelProvider::getModel<MyGamesModel>()->sigGameShutdown(vm->m_gameId, id == 31,
                                                                              id == 32);
            }
            if (vm->m_fsm->isStartOrDownload())
                vm->m_delegate->updateGameState();
        },
        Qt::QueuedConnection);
    m_qrCodeSignIn = std::make_unique<QrCodeSignIn>(
        m_gameId, QStringLiteral("KivGameStateWidgetViewModel"));
    if (varsk)
        connect(varsk.get(), &VarskModel::sigVskLoginAck, this,
                &KivGameStateWidgetViewModel::onVskLoginAck);
    connect(g, &MyGamesModel::sigCheckCrossDeviceLoginAck, this,
            &KivGameStateWidgetViewModel::onCheckCrossDeviceLoginAck);
    connect(g, &MyGamesModel::sigSudoVerifyStatus, this,
            &KivGameStateWidgetViewModel::onSudoVerifyStatus);
    if (const auto globalSignals = ModelProvider::getModel<GlobalSignalModel>())
        connect(globalSignals.get(), &GlobalSignalModel::sigWindowState, this,
                &KivGameStateWidgetViewModel::onWindowState);
}

// ---- the start road: sign-in and the cross-device check ----

void KivGameStateWidgetViewModel::checkCrossDeviceLogin()
{
    SPDLOG_INFO("start cross device login check");
    emit ModelProvider::getModel<MyGamesModel>()->sigCheckCrossDeviceLogin(m_gameId);
}

// Second step of the start road, reached after checkCrossDeviceLogin. It ends either in a build
// check, which carries the start on, or in Restore, which takes the button back.
void KivGameStateWidgetViewModel::onCheckCrossDeviceLoginAck(int gameId)
{
    if (gameId != m_gameId)
        return;
    // Titles for which isCrossDeviceCheckGame holds skip this warning and go straight to the build
    // check. For the others the friend list model decides whether the dialog is needed, and
    // without that model no question is asked.
    if (!isCrossDeviceCheckGame(gameId)) {
        const auto friends = ModelProvider::getModel<FriendListModel>();
        if (friends && friends->needCrossDeviceLoginCheck(gameId)) {
            // The weak pointer has to be taken before exec, which spins a nested event loop in
            // which this view model can be destroyed. After that, even reading m_fsm would be a
            // use of freed memory, hence the expired test first.
            const auto self = weakSelf();
            auto *warning = new KivMultiLoginWarningDialog(1);
            const int result = warning->exec();
            if (self.expired())
                return;
            if (result != 1) {
                m_fsm->Restore();
                return;
            }
        }
    }
    if (ModelProvider::getModel<MyGamesModel>()->isNuboApp(gameId))
        checkNuboCommonBuild();
    else
        checkCommonBuild();
}

// Answer to the login that onRemindUpdatePlatform starts when there is no sign-in yet. Success
// joins the same cross-device check a signed-in user reaches directly; failure gives the button
// its earlier state back.
void KivGameStateWidgetViewModel::onVskLoginAck(int gameId, bool success)
{
    if (gameId != m_gameId)
        return;
    if (success)
        checkCrossDeviceLogin();
    else
        m_fsm->Restore();
}

// ---- sign-out, second start and the Brindle id ----

void KivGameStateWidgetViewModel::onLogout()
{
    SPDLOG_INFO("onLogout gameId={0}", m_gameId);
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // On a channel that is not released, signing out leaves the download, the stored version code
    // and the player as they are.
    if (!repository->isChannelReleased())
        return;
    cancelDownload();
    repository->removeDownloadVersionCode(m_gameId);
    NuboManager::getInstance().closePlayer();
}

void KivGameStateWidgetViewModel::cancelDownload()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigCancelDownload(m_gameId);
}

// Emits the start signal directly; the cross-device and build checks of the normal start road are
// not called from here.
void KivGameStateWidgetViewModel::onMultiGame()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigStartGame(m_gameId, true);
}

// Replays the last status that onGameStatus recorded for the new id, so the button shows that id's
// process without waiting for another status signal. If the old id was idle and the new one last
// reported Started, the machine is reset, then advanced to Loading and Started.
void KivGameStateWidgetViewModel::onMultiSwitched(int newMultiId, int /*oldMultiId*/)
{
    if (isBusyUiState(m_fsm->uiStateId()))
        return;
    // Reset comes before the lookup, so an id with no recorded status ends in the reset state and
    // does not keep the look of the previous id.
    m_fsm->Reset();
    const auto found = m_gameStatusById.find(newMultiId);
    if (found == m_gameStatusById.end())
        return;
    switch (found->second) {
    case ui::Loading:
    case ui::ImmeLoading:
        m_fsm->Advance(static_cast<ui::GameState>(found->second));
        break;
    case ui::Started:
        m_fsm->Advance(ui::Loading);
        m_fsm->Advance(ui::Started);
        break;
    case ui::Offline:
        m_fsm->Advance(ui::Offline);
        break;
    // Other recorded statuses, Closed among them, need no replay: the machine stays where Reset
    // put it.
    default:
        break;
    }
}

// ---- the page switch ----

void KivGameStateWidgetViewModel::onSwitchGame(int gameId)
{
    if (gameId == m_gameId)
        refreshGameEntryState();
}

// Brings badge, button lock and shutdown state in line with the model. A title that is shut down
// goes to Offline; one that sits in state 31 but is no longer shut down is reset. In the remaining
// case the machine is not moved, and sigGameShutdown is not sent.
void KivGameStateWidgetViewModel::refreshGameEntryState()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    m_delegate->setBadgeCount(games->getDlcRedPointNum(m_gameId));
    m_delegate->setButtonDisabled(games->isMainButtonLimited(m_gameId));
    if (games->isGameShutdown(m_gameId)) {
        m_fsm->Advance(ui::Offline);
    } else if (m_fsm->uiStateId() == 31) {
        m_fsm->Reset();
    } else {
        return;
    }
    const int id = m_fsm->uiStateId();
    emit games->sigGameShutdown(m_gameId, id == 31, id == 32);
}

// ---- the game's process states ----

void KivGameStateWidgetViewModel::onGameStatus(int gameId, int status)
{
    // A status is accepted for this title's own id or for an id whose alternate is this title, so
    // one view model follows both.
    if (gameId != m_gameId && MyGamesModel::alternateGameIdOf(gameId) != m_gameId)
        return;
    if (gameId == 136)
        return;
    // Recorded for either id, even the one not selected now, because onMultiSwitched reads this
    // map later.
    m_gameStatusById[gameId] = status;
    checkGameLifecycleShortExit(status);
    // Just the id that a start would use at present may move the button. The alternate's status
    // stays in the map until a switch asks for it.
    if (gameId == toStartGameId(m_gameId))
        m_fsm->Advance(static_cast<ui::GameState>(status));
}

// Works as a one-shot: Started arms the flag and the next Closed consumes it. A Closed without a
// Started before it, or a second Closed in a row, is ignored.
void KivGameStateWidgetViewModel::checkGameLifecycleShortExit(int status)
{
    if (status == ui::Started) {
        m_launchSeenStarted = true;
        return;
    }
    if (status != ui::Closed || !m_launchSeenStarted)
        return;
    m_launchSeenStarted = false;
    const int threshold = m_lifecycleMonitorConf.threshold;
    // A threshold of zero or less turns the check off, and a missing launch time skips it. The
    // flag is already cleared by then, so the next launch begins afresh.
    if (threshold <= 0 || m_launchStartMs <= 0)
        return;
    const qint64 elapsed = fsm::StateClock::nowMilliseconds() - m_launchStartMs;
    SPDLOG_INFO("[lifecycle] game {} exit, elapsedMs={}, threshold={}s", m_gameId, elapsed,
                threshold);
    // The threshold is in seconds and the elapsed time in milliseconds. With a threshold of 30, an
    // exit after 29999 ms shows the dialog and one after 30000 ms does not. Widening to qint64
    // before multiplying keeps large thresholds from overflowing an int.
    if (elapsed < qint64(threshold) * 1000) {
        SPDLOG_INFO("[lifecycle] game {} short exit detected, show tips dialog", m_gameId);
        showLifecycleExitDialog();
    }
}

void KivGameStateWidgetViewModel::showLifecycleExitDialog()
{
    // One exit dialog exists at a time. The old one is hidden at once but deleted through the
    // event loop, so signals still being handled by it can finish.
    if (m_lifecycleExitDialog) {
        m_lifecycleExitDialog->hide();
        m_lifecycleExitDialog->deleteLater();
        m_lifecycleExitDialog = nullptr;
    }
    auto *dialog = new GameLifecycleExitDialog(getMainWindow());
    m_lifecycleExitDialog = dialog;
    // The account name arrives through a callback, by which time the dialog may have been deleted
    // with its parent or replaced by a newer one. QPointer turns null in that case, and the
    // callback then does nothing.
    QPointer<GameLifecycleExitDialog> guarded = dialog;
    ModelProvider::getModel<MyGamesModel>()->getSavedAccountName(
        m_gameId, [self = weakSelf(), guarded](std::string name) {
            const auto vm = self.lock();
            if (!vm || !guarded)
                return;
            const int gameId = vm->m_gameId;
            guarded->setText(QString::fromStdString(vm->m_lifecycleMonitorConf.tips)
                                 .arg(QString::fromStdString(name), 0, QLatin1Char(' ')));
            guarded->setFeedbackUrl(QString::fromStdString(vm->m_lifecycleMonitorConf.link));
            // The view model is the connection's context, so the connection ends with it.
            // Capturing the weak pointer keeps the dialog from prolonging the view model's life.
            connect(guarded.data(), &QDialog::accepted, vm.get(), [self, gameId] {
                if (const auto accepted = self.lock())
                    accepted->requestBuildInfoForRepair();
                if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                    behavior->gameCrashClickRepair(gameId);
            });
            connect(guarded.data(), &GameLifecycleExitDialog::sigFeedbackBtnClicked, vm.get(), [gameId] {
                if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                    behavior->gameCrashClickFeedback(gameId);
            });
            // The dialog opens here, once text and link are set, so it stays invisible until the
            // name has been delivered.
            guarded->open();
            if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
                behavior->gameCrashView(gameId);
        });
}

// ---- the main window's state ----

void KivGameStateWidgetViewModel::onWindowState(int status)
{
    if (status == 1 || status == 3)
        return;
    // Among the view models that receive this signal, just the one for the repository's last game
    // refreshes its build info.
    if (ModelProvider::getModel<RepositoryModel>()->lastGameId() == m_gameId)
        updateBuildInfo(false, false);
}

// ---- the verifying look ----

void KivGameStateWidgetViewModel::onSudoVerifyStatus(int gameId, bool enter)
{
    if (gameId == m_gameId)
        m_delegate->setVerifying(enter);
}
