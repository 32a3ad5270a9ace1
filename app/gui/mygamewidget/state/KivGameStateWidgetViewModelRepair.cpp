// The file checks and repairs of the repair model, the check after a crash, the crash notice of
// game 38, the uninstall from its confirmation to the library's removal notice, and the
// association of an existing installation.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "LastBuildRequest.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "FeedbackTokenModel.h"
#include "GameConfirmDialogs.h"
#include "GameCrashModel.h"
#include "GameRepositionModel.h"
#include "GameStateModel.h"
#include "GraphicsVendors.h"
#include "KivDialogGameCrashed.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "KivPushDialog.h"
#include "KivToast.h"
#include "LocateGameDialogs.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "ProcessUtil.h"
#include "RepairDialogs.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "Runner.h"
#include "ClientUninstallProtection.h"

#include <spdlog/spdlog.h>

namespace {

constexpr int kCrashNoticeGameId = 38;
constexpr int kDownloadToolsMissing = -9999;
// The push pop-up's relate type and id of the client's own local tips.
constexpr int kLocalTip = 101;

} // namespace

void KivGameStateWidgetViewModel::connectRepairActions()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto repair = ModelProvider::getModel<RepairModel>();
    const auto reposition = ModelProvider::getModel<GameRepositionModel>();
    if (!games || !gameState || !repair || !reposition) {
        SPDLOG_ERROR("KivGameStateWidgetViewModel: repair models missing for game {}", m_gameId);
        return;
    }
    using VM = KivGameStateWidgetViewModel;
    connect(games.get(), &MyGamesModel::sigRemoveGameFromServer, this, &VM::onRemoveGameFromServer);
    connect(games.get(), &MyGamesModel::sigUninstalled, this, &VM::onUninstallGame);
    connect(games.get(), &MyGamesModel::sigCancelUninstall, this, &VM::onUninstallGame);
    connect(gameState.get(), &GameStateModel::sigResetGameStatus, this, &VM::onResetGameStatus);
    connect(gameState.get(), &GameStateModel::sigGameRunningCrashed, this, &VM::onGameCrashed);
    connect(repair.get(), &RepairModel::sigVerifyStart, this, &VM::onVerifyStart);
    connect(repair.get(), &RepairModel::sigVerifyDone, this, &VM::onVerifyDone);
    connect(repair.get(), &RepairModel::sigRepairStart, this, &VM::onRepairStart);
    connect(repair.get(), &RepairModel::sigRapairSuccess, this, &VM::onRepairSuccess);
    connect(repair.get(), &RepairModel::sigRepairError, this, &VM::onRepairError);
    connect(repair.get(), &RepairModel::sigCheckValidatyStart, this, &VM::onCheckValidatyStart);
    connect(repair.get(), &RepairModel::sigCheckValidatyDone, this, &VM::onCheckValidatyDone);
    connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyStart, this,
            &VM::onCrashRepairCheckValidatyStart);
    connect(repair.get(), &RepairModel::sigCrashRepairCheckValidatyDone, this,
            &VM::onCrashRepairCheckValidatyDone);
    connect(repair.get(), &RepairModel::sigShowCrashRepairDialog, this, &VM::onCrashRepairDialog);
    connect(reposition.get(), &GameRepositionModel::sigRepositionFinish, this,
            &VM::onRepositionFinish);
}

// ---- verification of all files ----

void KivGameStateWidgetViewModel::onConfirmVerify()
{
    requestBuildInfoForRepair();
}

void KivGameStateWidgetViewModel::requestBuildInfoForRepair()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return;
    const int appId = fsm::lastBuildAppId(m_gameId);
    MyGames::GameBuildInfo::Req request;
    request.appIds = {std::to_string(appId)};
    request.grayScaleTags = repository->grayScaleTags(appId);
    request.dlcs = repository->targetDlcs(appId).empty() ? games->getDownloadDlcIds(appId)
                                                         : games->getTargetDlcIds(appId);
    games->getGameLastBuild(request, [self = weakSelf()](ModelResult result,
                                                         MyGames::GameBuildInfo::Res) {
        const auto vm = self.lock();
        if (!vm)
            return;
        if (result.ok && result.code == 200)
            vm->processGameCrash();
        else
            vm->m_fsm->Advance(ui::Closed);
    });
}

void KivGameStateWidgetViewModel::processGameCrash()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isBuildUpdateAvailable(m_gameId)) {
        KivToast::instance()->showToast(1, kivTr("not-allowed-to-repair-becuse-of-updating"));
        SPDLOG_INFO("processGameCrash: about to call onUpdateBuildInfo");
        onUpdateBuildInfo();
        return;
    }
    if (!m_requestVerifyDialog) {
        m_requestVerifyDialog = new RequestVerifyDialog(getMainWindow());
        connect(m_requestVerifyDialog, &QDialog::accepted, this, [this] {
            if (const auto repair = ModelProvider::getModel<RepairModel>())
                emit repair->sigRequestVerify(m_gameId, 0);
        });
        connect(m_requestVerifyDialog, &QDialog::rejected, this,
                [this] { m_fsm->Advance(ui::Closed); });
    }
    m_requestVerifyDialog->open();
}

void KivGameStateWidgetViewModel::onVerifyStart(int gameId, int)
{
    if (gameId == m_gameId)
        m_fsm->Advance(CGDownloadCode::Verify);
}

void KivGameStateWidgetViewModel::onVerifyDone(int gameId, int, bool isNeed)
{
    if (gameId != m_gameId)
        return;
    m_fsm->Advance(CGDownloadCode::VerifyComplete);
    if (!m_verifyNotOKDialog) {
        m_verifyNotOKDialog = new VerifyNotOKDialog(getMainWindow());
        connect(m_verifyNotOKDialog, &QDialog::accepted, this,
                &KivGameStateWidgetViewModel::onConfirmRepair);
    }
    if (!m_verifyOKDialog)
        m_verifyOKDialog = new VerfiyOKDialog(getMainWindow());
    if (isNeed) {
        m_verifyNotOKDialog->open();
        return;
    }
    m_verifyOKDialog->open();
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->removeGameCrashRepairState(m_gameId);
}

// ---- validity of the protected files ----

void KivGameStateWidgetViewModel::onCheckValidatyStart(int gameId)
{
    if (gameId == m_gameId)
        m_fsm->Advance(CGDownloadCode::Validate);
}

void KivGameStateWidgetViewModel::onCheckValidatyDone(int gameId, bool isValid)
{
    if (gameId != m_gameId)
        return;
    if (isValid) {
        m_fsm->Advance(CGDownloadCode::ValidateComplete);
        checkOtherInfo(true);
        return;
    }
    bringMainWindowForward();
    const auto requestRepair = [this] {
        if (const auto repair = ModelProvider::getModel<RepairModel>())
            emit repair->sigReuqestRepairV2(m_gameId);
    };
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->getCanIgnoreProtectionFilesFail(m_gameId)) {
        if (!m_validityNotOKSkipDialog) {
            m_validityNotOKSkipDialog = new VerifyNotOKAndSkipDialog(getMainWindow());
            connect(m_validityNotOKSkipDialog, &QDialog::accepted, this, requestRepair);
            connect(m_validityNotOKSkipDialog, &QDialog::rejected, this,
                    [this] {
                        m_fsm->Advance(CGDownloadCode::ValidateComplete);
                        checkOtherInfo(true);
                    });
        }
        m_validityNotOKSkipDialog->open();
        return;
    }
    if (!m_validityNotOKDialog) {
        m_validityNotOKDialog = new VerifyNotOKDialog(getMainWindow());
        connect(m_validityNotOKDialog, &QDialog::accepted, this, requestRepair);
        connect(m_validityNotOKDialog, &QDialog::rejected, this,
                [this] { m_fsm->Advance(CGDownloadCode::ValidateDone); });
    }
    m_validityNotOKDialog->open();
}

// ---- repair ----

void KivGameStateWidgetViewModel::onRepairStart(int gameId)
{
    if (gameId == m_gameId)
        m_fsm->Advance(CGDownloadCode::Repair);
}

void KivGameStateWidgetViewModel::onRepairSuccess(int gameId)
{
    if (gameId != m_gameId)
        return;
    m_fsm->Advance(CGDownloadCode::RepairComplete);
    if (const auto repository = ModelProvider::getModel<RepositoryModel>())
        repository->removeGameCrashRepairState(gameId);
    if (!m_repairOKDialog)
        m_repairOKDialog = new RepairOKDialog(getMainWindow());
    m_repairOKDialog->open();
}

void KivGameStateWidgetViewModel::onRepairError(int gameId, qlonglong size, int errorCode)
{
    if (gameId != m_gameId)
        return;
    m_fsm->Advance(CGDownloadCode::RepairComplete);
    if (errorCode == kDownloadToolsMissing) {
        auto *dialog = new CommonConfirmDialog(kivTr("download-tools-miss"), getMainWindow(),
                                               kivTr("confirm"));
        connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
        dialog->open();
        return;
    }
    if (m_repairNotOKDialog)
        m_repairNotOKDialog->setRepairInfo(gameId, size);
    else
        m_repairNotOKDialog = new RepairNotOKDialog(gameId, size, getMainWindow());
    m_repairNotOKDialog->open();
}

// ---- the check after a crash ----

void KivGameStateWidgetViewModel::onCrashRepairDialog(int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (repair && repair->getCrashRepairType(gameId) == 1) {
        if (!m_crashRepairDialog) {
            m_crashRepairDialog = new CommonConfirmDialog(kivTr("game_crash_repair_check_tip"),
                                                          getMainWindow(), kivTr("confirm"));
            connect(m_crashRepairDialog, &QDialog::accepted, this, [this] {
                SPDLOG_INFO("start game crash repair.gameId={}", m_gameId);
                m_fsm->Advance(ui::Loading);
                if (const auto model = ModelProvider::getModel<RepairModel>())
                    emit model->sigReuqestCrashRepair(m_gameId);
            });
            connect(m_crashRepairDialog, &QDialog::rejected, this, [this] { m_fsm->Restore(); });
        }
        m_crashRepairDialog->open();
    } else {
        requestBuildInfoForRepair();
    }
    bringMainWindowForward();
}

void KivGameStateWidgetViewModel::onCrashRepairCheckValidatyStart(int gameId)
{
    if (gameId == m_gameId)
        m_fsm->Advance(CGDownloadCode::CrashVerify);
}

void KivGameStateWidgetViewModel::onCrashRepairCheckValidatyDone(int gameId, bool isValid)
{
    if (gameId != m_gameId)
        return;
    m_fsm->Advance(CGDownloadCode::CrashVerifyComplete);
    if (isValid) {
        if (const auto repair = ModelProvider::getModel<RepairModel>())
            repair->removeCrashRepairFiles(gameId);
        if (const auto repository = ModelProvider::getModel<RepositoryModel>())
            repository->setGameCrashRepairState(gameId, 2);
        return;
    }
    bringMainWindowForward();
    if (!m_crashValidityNotOKDialog) {
        m_crashValidityNotOKDialog = new VerifyNotOKDialog(getMainWindow());
        connect(m_crashValidityNotOKDialog, &QDialog::accepted, this,
                [this] { startCrashRepair(m_gameId); });
    }
    m_crashValidityNotOKDialog->open();
}

void KivGameStateWidgetViewModel::startCrashRepair(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (!games || !gameState || !repair)
        return;
    // Only the game's own copies: a process of that name elsewhere, or another user's, is not
    // the game's, and without a known folder nothing is ended.
    const QString folder = gameState->getGameInstallDir(gameId);
    QStringList names;
    for (const QString &name : QString::fromStdString(games->getRunningProcessName(gameId))
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    // The repair rewrites the game's files: it starts once the game's processes are gone.
    Util::taskkillInFolder(names, folder, [gameId] {
        Runner::runInMainThread([gameId] {
            const auto games = ModelProvider::getModel<MyGamesModel>();
            const auto repair = ModelProvider::getModel<RepairModel>();
            if (!games || !repair)
                return;
            if (games->getRepairUseClassic(gameId))
                repair->crashRepair(gameId);
            else
                repair->startCrashRepairFR(gameId);
        });
    });
}

// ---- the crash notice ----

void KivGameStateWidgetViewModel::onGameCrashed(int gameId, int)
{
    if (gameId != m_gameId || gameId != kCrashNoticeGameId)
        return;
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository || !repository->isGameRunCrashedCountBelowLimit(gameId))
        return;
    const auto crashModel = ModelProvider::getModel<GameCrashModel>();
    const int crashType = crashModel ? crashModel->crashType(gameId).second : 2;
    SPDLOG_WARN("game {} crashed, crash dialog follows, crashType={}", gameId, crashType);
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->gameCrash(gameId, crashType);

    if (m_gameCrashedDialog) {
        m_gameCrashedDialog->hide();
        m_gameCrashedDialog->deleteLater();
    }
    m_gameCrashedDialog = new KivDialogGameCrashed(crashType, getMainWindow());
    connect(m_gameCrashedDialog, &KivFloatWidget::accepted, this,
            [crashType] { openDriverPage(crashType); });
    connect(m_gameCrashedDialog, &KivFloatWidget::rejected, this, [] {
        if (const auto games = ModelProvider::getModel<MyGamesModel>())
            emit games->sigFeedback();
    });
    m_gameCrashedDialog->open();
    showCrashNotification(gameId);
}

void KivGameStateWidgetViewModel::showCrashNotification(int gameId)
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const QString name = games ? QString::fromStdString(games->getGameName(gameId)) : QString();
    // A local tip: its click restores the client; it names no picture.
    CommonDataType::Notification notification;
    notification.id = kLocalTip;
    notification.relate_type = kLocalTip;
    notification.msg_data.msg_title = kivTr("game_crash_tip").toStdString();
    notification.msg_data.msg_abstract
        = (name + QLatin1Char('\n') + kivTr("graphics-card-driver-version-low-tips2"))
              .toStdString();

    if (m_crashPushDialog) {
        m_crashPushDialog->hide();
        m_crashPushDialog->deleteLater();
    }
    m_crashPushDialog = new KivPushDialog(nullptr);
    connect(this, &QObject::destroyed, m_crashPushDialog, &QObject::deleteLater);
    KivPushDialogViewModel::Delegate *pushes = m_crashPushDialog;
    pushes->scheduleMessageDigest(1, notification);
    m_crashPushDialog->show();
}

// ---- uninstall ----

void KivGameStateWidgetViewModel::onUninstallAction()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    const QString folder = repository->installPath(m_gameId);
    const auto self = weakSelf();
    if (UninstallFolderGuard::isValidGameFolder(
            folder, clientUninstallProtection().protectedFolders)) {
        KivUninstallDialog dialog(getMainWindow());
        if (dialog.exec() != 1 || self.expired())
            return;
        onConfirmUninst();
        if (!self.expired())
            m_delegate->resetProgress();
        return;
    }
    // A drive's root (or no folder): removing it could take other files with it.
    CommonConfirmDialog dialog(kivTr("mc_root_uninstall_tip"), getMainWindow(),
                               kivTr("contact-customer-service"));
    if (dialog.exec() != 1)
        return;
    if (const auto feedback = ModelProvider::getModel<FeedbackTokenModel>())
        feedback->getFeedbackUpdateToken();
    if (const auto misc = ModelProvider::getModel<MiscModel>())
        emit misc->sigSilentUploadAllLog();
}

void KivGameStateWidgetViewModel::onConfirmUninst()
{
    KivLoadingDialog dialog(getMainWindow());
    dialog.startUninstall(m_gameId, KivLoadingDialog::kWholeGame);
    dialog.exec();
}

void KivGameStateWidgetViewModel::onUninstallGame(int gameId, int gameContentId)
{
    if (gameId != m_gameId || gameContentId != KivLoadingDialog::kWholeGame)
        return;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isGameShutdown(gameId)) {
        games->removeGameFromCurrentAccount(gameId);
        return;
    }
    m_fsm->Reset();
    if (games && games->isGroup132Only(gameId))
        updateBuildInfo(true, true);
}

void KivGameStateWidgetViewModel::onRemoveGameFromServer(int gameId, bool ok)
{
    if (gameId != m_gameId || ok)
        return;
    m_fsm->Restore();
    const int uiStateId = m_fsm->uiStateId();
    if (const auto games = ModelProvider::getModel<MyGamesModel>())
        emit games->sigGameShutdown(gameId, uiStateId == 31, uiStateId == 32);
}

void KivGameStateWidgetViewModel::onResetGameStatus(int gameId)
{
    if (gameId == m_gameId)
        m_fsm->Restore();
}

// ---- association of an existing installation ----

void KivGameStateWidgetViewModel::onRepositionFinish(int gameId, int code)
{
    if (gameId != m_gameId)
        return;
    if (code == 0) {
        SPDLOG_ERROR("[rp] associate game failure");
        return;
    }
    if (code != 1 && code != 2)
        return;
    SPDLOG_INFO("[rp] associate game succ");
    if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
        behavior->locateFinish();
    const auto self = weakSelf();
    AssociateGameSuccessDialog dialog(getMainWindow());
    dialog.exec();
    if (self.expired())
        return;
    if (code == 2)
        m_fsm->Advance(CGDownloadCode::DownloadError);
    else
        m_fsm->Advance(ui::Closed);
}
