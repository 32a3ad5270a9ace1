// The start road's own checks: the click's local checks and the Starting look, the startup tips,
// the server's startup check with its limit dialogs, and the last local checks before start():
// the degraded sign-in, a pending crash repair, the protected files and two titles' versions.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "StateClock.h"
#include "TitleVersionChecks.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DiskUtil.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivDataMoveDialog.h"
#include "KivMainViewManager.h"
#include "KivToast.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "RepairModel.h"
#include "RepositoryModel.h"
#include "UserSessionModel.h"

#include <QPointer>
#include <QPushButton>

#include <spdlog/spdlog.h>

namespace {

constexpr int kToastWarning = 2;

// The answers of one startup limit's dialog.
enum class LimitStep { Restore, RestoreAndStop, Continue, DataMove };

// One row of the limit table: the button texts as translation keys, the step each button leads to,
// and the log line of each answer. Keeping them together lets walkStartupLimits() treat all limits
// alike.
struct LimitRule
{
    const char *confirmLabel;
    const char *cancelLabel; // nullptr: a one-button dialog
    LimitStep confirm;
    LimitStep cancel;
    bool closeRestoresOnly; // the close button restores and the walk goes on
    const char *confirmLine;
    const char *cancelLine;
    const char *closeLine;
};

// Codes 2 and 8 are tips the user may pass, code 1 blocks the start but offers the data move, and
// all other codes block it with a single button.
LimitRule ruleOf(int code)
{
    switch (code) {
    case 1:
        return {"data-move-dir", "cancel", LimitStep::DataMove, LimitStep::RestoreAndStop, false,
                "[sc] ssd limit, will show data move dialog.",
                "[sc] ssd limit, restore btn.",
                "[sc] ssd limit, restore btn."};
    case 2:
        return {"data-move-dir",
                QT_TRANSLATE_NOOP("KIV", "start _game_directly"),
                LimitStep::DataMove,
                LimitStep::Continue,
                true,
                "[sc] ssd tip, will show data move dialog.",
                "[sc] ssd tip, continue start game.",
                "[sc] ssd tip, close btn."};
    case 8:
        return {"ok",
                QT_TRANSLATE_NOOP("KIV", "start _game_directly"),
                LimitStep::Restore,
                LimitStep::Continue,
                true,
                "[sc] gpu driver tip, restore btn.",
                "[sc] gpu driver tip, continue start game.",
                "[sc] gpu driver tip, close btn."};
    default:
        // Both steps stop the walk, so once a blocking limit has been answered the limits after it
        // are not shown.
        return {"ok", nullptr, LimitStep::RestoreAndStop, LimitStep::RestoreAndStop, false,
                "[sc] other limit, restore btn.",
                "[sc] other limit, restore btn.",
                "[sc] other limit, restore btn."};
    }
}

} // namespace

void KivGameStateWidgetViewModel::connectStartupChecks()
{
    // Requests leave as signals of this model and the answers come back through these two. The
    // answers are not addressed to one view model, so each handler compares the game id first.
    const auto games = ModelProvider::getModel<MyGamesModel>();
    connect(games.get(), &MyGamesModel::sigCheckStartupTipsAck, this,
            &KivGameStateWidgetViewModel::onStartupTipsAck);
    connect(games.get(), &MyGamesModel::sigCheckStartupCheckAck, this,
            &KivGameStateWidgetViewModel::onStartupCheckAck);
}

// ---- the click ----

void KivGameStateWidgetViewModel::startAction(bool clearQrCode)
{
    SPDLOG_INFO("startAction");
    const qint64 now = fsm::StateClock::nowSeconds();
    // The clock counts whole seconds, so a second click in the same second is dropped: after a
    // click at 100, one at 100 is ignored and one at 101 is accepted. Zero means no click so far.
    if (m_lastStartActionSecs != 0 && now < m_lastStartActionSecs + 1) {
        SPDLOG_INFO("startAction duplicate click, end start");
        return;
    }
    // The mark is set before the checks below, so a click that they refuse still counts against a
    // quick repeat.
    m_lastStartActionSecs = now;
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (clearQrCode) {
        SPDLOG_INFO("will clear qr code");
        games->clearQrCodeUuid(m_gameId);
    }
    // A needed reinstall is settled before region and login are looked at. The game goes back to
    // its download state but keeps its install path, so the folder need not be chosen again.
    if (needReInstall(m_gameId)) {
        SPDLOG_WARN("[v63]reinstall: about to reinstall.");
        ModelProvider::getModel<GameStateModel>()->resetGameKeepInstallPath(m_gameId);
        m_fsm->Reset();
        SPDLOG_INFO("current game reback to download state {}, end start", m_gameId);
        bringMainWindowForward();
        return;
    }
    if (!games->isAvailableInRegion(m_gameId)) {
        SPDLOG_INFO("current game not available {}, end start", m_gameId);
        KivToast::instance()->showToast(kToastWarning,
                                        kivTr("game-is-not-available-in-current-region-tip"));
        bringMainWindowForward();
        return;
    }
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // A degraded sign-in is enough to pass here; checkOtherInfo() later sends it down a shorter
    // road.
    if (!session->isLogin() && !session->isDowngradedLogin()) {
        if (const auto behavior = ModelProvider::getModel<BehaviorModel>())
            behavior->channelPkgGameStartNotLogin();
        // The game is noted before the login is requested, so the entry is already there when
        // listeners react. Game 81 is noted as 1, other games under their own id.
        games->setPendingLoginGame(false, m_gameId == 81 ? 1 : m_gameId);
        emit session->sigRequestUserLoginEx(false);
        SPDLOG_INFO("need login, end start");
        bringMainWindowForward();
        return;
    }
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository->hasChannelStartGame()) {
        // The flag is stored before the signal is emitted, so a listener that leads back here does
        // not emit it a second time.
        repository->setChannelStartgame();
        emit games->sigGameStart();
        SPDLOG_INFO("emit sigGameStart {}", m_gameId);
    }
    // The loading look starts only after the local checks have passed, so a click refused for
    // region or login leaves the button as it was. From here on, a road that gives up has to
    // restore the state itself.
    m_fsm->Advance(ui::Loading);
    if (games->isNuboApp(m_gameId))
        emit games->sigNuboAppStarting(m_gameId);
    checkStartupTips();
}

// ---- the startup tips ----

void KivGameStateWidgetViewModel::checkStartupTips()
{
    // The answer does not come back from this call but through onStartupTipsAck(), which carries
    // on with the startup check.
    SPDLOG_INFO("start startup tips check");
    emit ModelProvider::getModel<MyGamesModel>()->sigCheckStartupTips(m_gameId);
}

void KivGameStateWidgetViewModel::onStartupTipsAck(int gameId, std::string tips)
{
    if (gameId != m_gameId)
        return;
    // The drive type is determined once, before any dialog, and handed on to the startup check by
    // whichever road is taken.
    const bool onSsd = Util::isSSD(ModelProvider::getModel<RepositoryModel>()->installPath(m_gameId));
    if (tips.empty()) {
        checkStartupCheck(onSsd);
        return;
    }
    // The tips count as shown from here on, whatever the user answers.
    ModelProvider::getModel<MyGamesModel>()->reportStartupTipsShown(m_gameId);
    auto *dialog = new CommonConfirmDialog(QString::fromStdString(tips), getMainWindow(),
                                           kivTr("confirm"));
    // The dialog is kept in no member and frees itself on closing, so each answer gets a fresh one
    // with its own text.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, onSsd] { checkStartupCheck(onSsd); });
    // A refusal ends the start, so the loading state set by the click has to be undone here.
    connect(dialog, &QDialog::rejected, this, [this] { m_fsm->Restore(); });
    dialog->open();
}

// ---- the startup check ----

void KivGameStateWidgetViewModel::checkStartupCheck(bool onSsd)
{
    SPDLOG_INFO("[sc] start startup check");
    emit ModelProvider::getModel<MyGamesModel>()->sigCheckStartupCheck(m_gameId, onSsd);
}

void KivGameStateWidgetViewModel::onStartupCheckAck(
    int gameId, bool canStartup, std::vector<CommonDataType::StartupLimitInfo> errors,
    CommonDataType::GameLifecycleMonitorConf monitorConf)
{
    if (gameId != m_gameId)
        return;
    // The monitor settings are stored before the verdict is looked at, so a refused start replaces
    // them as well.
    m_lifecycleMonitorConf = std::move(monitorConf);
    SPDLOG_INFO("[sc] onStartupCheckAck, gameId: {}, canStartup: {}", gameId, canStartup);
    // A positive verdict goes first: limits that come along with it are not shown. The start then
    // joins the same platform check that the update click uses.
    if (canStartup) {
        checkPlatformUpdate();
        return;
    }
    if (errors.empty()) {
        // Nothing to show and nothing to wait for: the button leaves Starting.
        m_fsm->Restore();
        return;
    }
    walkStartupLimits(errors);
}

// Shows the limits one at a time in the order received. The handlers write to position and stop,
// which are locals of this method, by reference. That holds only because exec() keeps this frame
// alive while they run; with open() the references would dangle.
void KivGameStateWidgetViewModel::walkStartupLimits(
    const std::vector<CommonDataType::StartupLimitInfo> &errors)
{
    const auto self = weakSelf();
    const int gameId = m_gameId;
    const int count = static_cast<int>(errors.size());
    int position = 0;
    bool stop = false;
    for (const CommonDataType::StartupLimitInfo &limit : errors) {
        if (stop)
            break;
        const int code = limit.error_code;
        const LimitRule rule = ruleOf(code);
        const QString body = QString::fromStdString(limit.startup_limit_tips);
        // The dialog deletes itself on closing, so the handlers hold a guarded pointer that turns
        // null and not a raw one.
        QPointer<TextDialogBase> dialog;
        if (rule.cancelLabel)
            dialog = new CommonConfirmCancelDialog(body, getMainWindow(), kivTr(rule.confirmLabel),
                                                   kivTr(rule.cancelLabel));
        else
            dialog = new CommonConfirmDialog(body, getMainWindow(), kivTr(rule.confirmLabel));
        dialog->setAttribute(Qt::WA_DeleteOnClose);

        const auto act = [self, dialog, code, count, &position, &stop](LimitStep step) {
            // Locking also keeps the view model alive for the whole step, including the data move
            // dialog that runs inside it.
            const auto vm = self.lock();
            if (!vm)
                return;
            switch (step) {
            case LimitStep::Restore:
                vm->m_fsm->Restore();
                break;
            case LimitStep::RestoreAndStop:
                vm->m_fsm->Restore();
                stop = true;
                break;
            // Passing a tip goes on to the platform check only at the last limit. With the codes 2
            // and 8, continuing at position 0 just shows the next dialog, and continuing at
            // position 1, which is count - 1, moves the start forward.
            case LimitStep::Continue:
                if (position == count - 1)
                    vm->checkPlatformUpdate();
                break;
            case LimitStep::DataMove: {
                if (code == 2 && dialog)
                    dialog->close();
                // The button is restored before the move dialog opens, since that dialog blocks
                // until the user is done with it. The walk ends afterwards in any case.
                vm->m_fsm->Restore();
                KivDataMoveDialog move(vm->m_gameId, -1, getMainWindow());
                move.exec();
                stop = true;
                break;
            }
            }
        };
        connect(dialog.data(), &QDialog::accepted, this, [act, rule, code, gameId] {
            SPDLOG_INFO("{} code: {}, game id: {}", rule.confirmLine, code, gameId);
            act(rule.confirm);
        });
        // For codes 2 and 8 closing restores the button while the next limit is still shown; for
        // the others it ends the walk.
        const auto closeStep = rule.closeRestoresOnly ? LimitStep::Restore : LimitStep::RestoreAndStop;
        // Cancel and close can lead to different steps, and the rejected signal would not tell
        // them apart, so a two-button dialog is wired to the buttons themselves. A one-button
        // dialog has no such choice and uses rejected.
        if (auto *twoButtons = qobject_cast<CommonConfirmCancelDialog *>(dialog.data())) {
            connect(twoButtons->cancelButton(), &QPushButton::clicked, this,
                    [act, rule, code, gameId] {
                        SPDLOG_INFO("{} code: {}, game id: {}", rule.cancelLine, code, gameId);
                        act(rule.cancel);
                    });
            connect(dialog->closeButton(), &QPushButton::clicked, this,
                    [act, rule, code, gameId, closeStep] {
                        SPDLOG_INFO("{} code: {}, game id: {}", rule.closeLine, code, gameId);
                        act(closeStep);
                    });
        } else {
            connect(dialog.data(), &QDialog::rejected, this, [act, rule, code, gameId, closeStep] {
                SPDLOG_INFO("{} code: {}, game id: {}", rule.closeLine, code, gameId);
                act(closeStep);
            });
        }
        dialog->exec();
        // The view model may have been destroyed while the dialog was open. Only the local weak
        // pointer may be touched before this test, since the next round uses this again.
        if (self.expired())
            return;
        // Counted up only after the dialog has ended, so that during its handlers position is the
        // index of the limit on screen.
        ++position;
    }
}

// ---- the last local checks ----

void KivGameStateWidgetViewModel::checkOtherInfo(bool validated)
{
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    // A degraded sign-in asks for the start right away and skips the rest, including the removal
    // of the version records at the end.
    if (session->isDowngradedLogin()) {
        emit games->sigStartGame(m_gameId, false);
        return;
    }
    const auto repair = ModelProvider::getModel<RepairModel>();
    // This start ends with the request for the repair dialog. It comes before the protected files,
    // so a pending crash repair is settled first.
    if (needCrashRepair()) {
        SPDLOG_INFO("start game crash repair.gameId={}", m_gameId);
        emit repair->sigShowCrashRepairDialog(m_gameId);
        return;
    }
    // With validated set the list is not even read. Without it, a single listed file is enough to
    // ask for a check in place of the start; an empty list lets the start go on.
    const bool ok = validated || repair->readProtectFiles(m_gameId).files.empty();
    if (!ok) {
        SPDLOG_INFO("emit sigCheckValidatyReq {}", m_gameId);
        emit repair->sigCheckValidatyReq(m_gameId);
        return;
    }
    SPDLOG_INFO("afterCommonBuild gameId={}", m_gameId);
    checkTitleVersion();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The three records are dropped whatever the title check decides, and without waiting for the
    // answers that titles 36 and 49 request.
    repository->removeUpdateVersionCode(m_gameId);
    repository->removeDownloadVersionCode(m_gameId);
    repository->removeTargetDlcs(m_gameId);
}

bool KivGameStateWidgetViewModel::needCrashRepair() const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // No recorded state, or state 2, means that no repair is pending.
    if (!repository->hasGameCrashRepairState(m_gameId)
        || repository->gameCrashRepairState(m_gameId) == 2)
        return false;
    const auto repair = ModelProvider::getModel<RepairModel>();
    // Type 1 depends on its file list: with an empty list no repair is needed. Any other type
    // needs one without looking at files.
    if (repair->getCrashRepairType(m_gameId) != 1)
        return true;
    return !repair->readCrashRepairFiles(m_gameId).files.empty();
}

void KivGameStateWidgetViewModel::checkTitleVersion()
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    // The folder and the flag are read now and copied into the callbacks, so the verdict rests on
    // the values from the time of the request.
    const QString folder = repository->installPath(m_gameId);
    const bool updateOnce = repository->updateOnceFlag(m_gameId);
    const auto self = weakSelf();
    if (m_gameId == 36) {
        games->getR418BuildInfo([self, folder, updateOnce,
                                 patchFile = games->getPatchMd5FilePath(m_gameId)](
                                    ModelResult, MyGames::R418Version::Res answer) {
            // The request's result code is not used: the verdict comes from the answer's text, the
            // folder and the flag. It travels as a number and is turned back into the enum by
            // applyTitleVerdict().
            if (const auto vm = self.lock())
                vm->applyTitleVerdict(static_cast<int>(fsm::r418PatchVerdict(
                    folder, patchFile, updateOnce, QString::fromStdString(answer.text))));
        });
        return;
    }
    if (m_gameId == 49) {
        // This title may take two rounds, since its first verdict can ask for the engine's build
        // information as well.
        games->getP731BuildInfo([self, folder, updateOnce](ModelResult,
                                                           MyGames::P731Version::Res answer) {
            if (const auto vm = self.lock())
                vm->applyTitleVerdict(static_cast<int>(fsm::p731PatchVerdict(
                    folder, updateOnce, QString::fromStdString(answer.text))));
        });
        return;
    }
    // Titles without a version check of their own start at once, inside this call.
    start();
}

void KivGameStateWidgetViewModel::applyTitleVerdict(int verdict)
{
    // The number must come from a TitleVerdict, as it does in the callbacks of this class; a value
    // outside the enum matches no case and does nothing.
    switch (static_cast<fsm::TitleVerdict>(verdict)) {
    case fsm::TitleVerdict::Start:
        start();
        break;
    case fsm::TitleVerdict::UpdateDirect:
        // The mode is set before the state advances, so that code run by the transition already
        // sees it.
        updateMode = false;
        m_fsm->Advance(CGDownloadCode::Update);
        break;
    case fsm::TitleVerdict::CheckEngine: {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        // The engine's answer comes back into this same method, so its verdict can start or update
        // the game like the first one. The folder and the flag are read afresh for this second
        // round.
        ModelProvider::getModel<MyGamesModel>()->getP731EngineBuildInfo(
            [self = weakSelf(), folder = repository->installPath(m_gameId),
             updateOnce = repository->updateOnceFlag(m_gameId)](
                ModelResult, MyGames::P731EngineVersion::Res answer) {
                if (const auto vm = self.lock())
                    vm->applyTitleVerdict(static_cast<int>(fsm::p731EngineVerdict(
                        folder, updateOnce, QString::fromStdString(answer.text))));
            });
        break;
    }
    case fsm::TitleVerdict::Update:
        // This verdict goes through the shared update helper, while UpdateDirect moves the state
        // machine itself.
        updateGameStateToUpdate(false);
        break;
    }
}
