// The object, its connections, the start road, the launch, pause and cancel, the progress relays
// and the install-result event.
#include "GameUtil.h"

#include "BehaviorModel.h"
#include "ControlStyle.h"
#include "DistributionData.h"
#include "FloatConfirmTips.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "IpcModel.h"
#include "KivDlcDialog.h"
#include "KivMainViewManager.h"
#include "KivToast.h"
#include "LastBuildRequest.h"
#include "MainWindow.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "ModelResult.h"
#include "MyGamesModel.h"
#include "QrCodeSignIn.h"
#include "RepositoryModel.h"
#include "StateClock.h"
#include "T559Model.h"
#include "UserSessionModel.h"
#include "VarskModel.h"
#include "menu/KivMenu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

namespace {

// The statuses onUpdateStatus acts on. It ignores all others.
constexpr int kStatusStart = 1;
constexpr int kStatusDownloadError = 10;
constexpr int kStatusDownloadComplete = 11;

} // namespace

// Only the id is stored. The object hears no model signal until initConnections has run.
GameUtil::GameUtil(int gameId)
    : m_gameId(gameId)
{}

// The menu and the dialog are deleted from the event loop and not on the spot, so one that is
// still handling an event can finish first.
GameUtil::~GameUtil()
{
    if (m_menu)
        m_menu->deleteLater();
    if (m_dlcDialog)
        m_dlcDialog->deleteLater();
}

// Must run once per object: Qt does not merge repeated connections, so a second call would run
// every handler twice. The models send their signals to every GameUtil, which is why the handlers
// compare the game id with their own.
void GameUtil::initConnections()
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    const auto misc = ModelProvider::getModel<MiscModel>();
    const auto title = ModelProvider::getModel<T559Model>();
    // The signal is overloaded, so the five-argument form has to be picked explicitly.
    connect(state.get(),
            QOverload<int, QString, QString, QString, QString>::of(
                &GameStateModel::sigDownloadProgress),
            this, &GameUtil::onReport);
    connect(state.get(), &GameStateModel::sigDownloadProgressVersion2, this,
            &GameUtil::onReportVersion2);
    connect(state.get(), &GameStateModel::sigInstallProgress, this, &GameUtil::onInstall);
    connect(session.get(), &UserSessionModel::sigUserDidLogout, this, &GameUtil::onLogout);
    connect(misc.get(), &MiscModel::sigBeforeExit, this, &GameUtil::onCancel);
    connect(misc.get(), &MiscModel::sigBeforeRestart, this, &GameUtil::onCancel);
    connect(games.get(), &MyGamesModel::sigStartTouristGame, this, &GameUtil::onStartGame);
    // The lambda only drops the flag. startGame checks the game id itself.
    connect(games.get(), &MyGamesModel::sigStartGame, this,
            [this](int gameId, bool) { startGame(gameId); });
    connect(games.get(), &MyGamesModel::sigFetchAndDownloadGameAckVersion2, this,
            &GameUtil::onFetchAndDownloadGameAckVersion2);
    m_qrCodeSignIn = new QrCodeSignIn(m_gameId, QStringLiteral("GameUtil"), this);
    connect(games.get(), &MyGamesModel::sigDownloadGameReq, this, &GameUtil::onDownloadGameReq);
    connect(games.get(), &MyGamesModel::sigStartGameReq, this, &GameUtil::onStartGameReq);
    connect(games.get(), &MyGamesModel::sigUpdateGameReq, this, &GameUtil::onUpdateGameReq);
    connect(games.get(), &MyGamesModel::sigPauseGameReq, this, &GameUtil::onPauseGameReq);
    connect(games.get(), &MyGamesModel::sigCancelCompact, this, &GameUtil::onCancelCompact);
    connect(games.get(), &MyGamesModel::sigContextMenu, this, &GameUtil::onContextMenu);
    connect(games.get(), &MyGamesModel::sigSyncGameState, this, &GameUtil::onSyncGameState);
    connect(games.get(), &MyGamesModel::sigDiskSpaceNotEnought, this,
            &GameUtil::onDiskSpaceNotEnough);
    connect(games.get(), &MyGamesModel::sigDiskPermissionNotEnough, this,
            &GameUtil::onDiskPermissionNotEnough);
    connect(games.get(), &MyGamesModel::sigForceUninstall, this, &GameUtil::onForceUninstall);
    connect(games.get(), &MyGamesModel::sigUninstallReq, this, &GameUtil::onCustomUninstall);
    connect(state.get(), &GameStateModel::sigDownloadAlert, this, &GameUtil::onDownloadAlert);
    connect(state.get(), &GameStateModel::sigUpdateStatus, this, &GameUtil::onUpdateStatus);
    connect(state.get(), &GameStateModel::sigError, this, &GameUtil::onDownloadError);
    connect(games.get(), &MyGamesModel::sigDownloadLimit, this, &GameUtil::onDownloadLimit);
    connect(games.get(), &MyGamesModel::sigGameBuildAck, this, &GameUtil::onGameBuild);
    connect(games.get(), &MyGamesModel::sigCheckMultiPkgUpdateStage1, this,
            &GameUtil::onCheckMultiPkgUpdateStage1);
    connect(games.get(), &MyGamesModel::sigStartGameDetach, this, &GameUtil::onStartGameDetach);
    connect(games.get(), &MyGamesModel::sigPathLengthExceed, this, &GameUtil::onPathLengthExceed);
    connect(title.get(), &T559Model::sigCheckPlatformUpdateAck, this,
            &GameUtil::onCheckPlatFormUpdateAck);
    connect(games.get(), &MyGamesModel::sigCheckCrossDeviceLoginAck, this,
            &GameUtil::onCheckCrossDeviceLoginAck);
    connect(games.get(), &MyGamesModel::sigOpenPkgResourceManager, this,
            &GameUtil::onOpenPkgResourceManager);
}

// Blocks in a nested event loop until the player answers. Closing the dialog without accepting
// counts as no. Other events run meanwhile, so a caller must check that its object still exists
// before it touches a member.
bool GameUtil::ask(const QString &text, const QString &no, const QString &yes)
{
    auto *dialog = new GeneralDialog(kivTr("dialog_title_tips"), text, no, yes, getMainWindow());
    return dialog->exec() == QDialog::Accepted;
}

// Takes the first run of digits: "45.7%" gives 45, and a text without digits gives 0. So does a
// number too large for an int, because toInt then fails.
int GameUtil::leadingNumber(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    const QRegularExpressionMatch match = digits.match(text);
    return match.hasMatch() ? match.captured(0).toInt() : 0;
}

// ---- progress relays ----

void GameUtil::reportProgress(int gameId, const QString &progress, const QString &, const QString &,
                              const QString &)
{
    // Always stage 0 with the fixed patch text. The sizes and the speed are accepted to match the
    // signal and are not passed on.
    emit ModelProvider::getModel<MyGamesModel>()->sigGameDownloadProgress(
        gameId, 0, leadingNumber(progress), kivTr("download_patch_service"));
}

void GameUtil::reportStageProgress(int gameId, const QString &progress, const QString &tips,
                                   int stage)
{
    emit ModelProvider::getModel<MyGamesModel>()->sigGameDownloadProgress(
        gameId, stage, leadingNumber(progress), tips);
}

void GameUtil::animateClickGame()
{
    emit ModelProvider::getModel<MyGamesModel>()->sigAnimateClickGame(m_gameId);
}

void GameUtil::onReport(int gameId, const QString &progress, const QString &currentSize,
                        const QString &totalSize, const QString &speed)
{
    // Reports for other games arrive here too and are dropped.
    if (gameId == m_gameId)
        reportProgress(gameId, progress, currentSize, totalSize, speed);
}

void GameUtil::onReportVersion2(int gameId, const QString &progress, const QString &tips, int stage,
                                const QString &)
{
    if (gameId == m_gameId)
        reportStageProgress(gameId, progress, tips, stage);
}

void GameUtil::onInstall(int gameId, const QString &progress)
{
    // Install progress takes the same relay as the download, so the page receives it as stage 0 as
    // well.
    if (gameId == m_gameId)
        reportProgress(gameId, progress, {}, {}, {});
}

void GameUtil::onUpdateResponse(int gameId, bool success)
{
    // A successful answer shows 0 % at once, before the first real report. A failed one sends
    // nothing.
    if (gameId == m_gameId && success)
        reportProgress(gameId, QStringLiteral("0%"), {}, {}, {});
}

// ---- pause, cancel and the page's state ----

void GameUtil::onPauseGameReq(int gameId, bool pause)
{
    if (gameId == m_gameId)
        ModelProvider::getModel<GameStateModel>()->pauseGame(gameId, pause);
}

void GameUtil::onCancel()
{
    // The exit and restart signals bring no game id, so each GameUtil cancels the download of its
    // own game.
    emit ModelProvider::getModel<MyGamesModel>()->sigCancelDownload(m_gameId);
}

void GameUtil::onLogout()
{
    // In a single-game channel the download goes on after sign-out.
    if (ModelProvider::getModel<RepositoryModel>()->isChannelReleased())
        emit ModelProvider::getModel<MyGamesModel>()->sigCancelDownload(m_gameId);
}

void GameUtil::onSyncGameState(int gameId, int state)
{
    if (gameId == m_gameId)
        m_buttonState = state;
}

void GameUtil::onStartGame(int gameId)
{
    SPDLOG_INFO("onStartGame");
    if (gameId == m_gameId)
        animateClickGame();
}

void GameUtil::onStartGameDetach(int gameId, int handle)
{
    // A handle of 0 leaves the window as it is.
    if (gameId != m_gameId || handle == 0)
        return;
    // The timer is tied to this object, so nothing happens if it is destroyed during the delay.
    // The window is looked up only when the timer fires, since it may be gone by then.
    QTimer::singleShot(kMinimiseDelayMs, this, [] {
        if (MainWindow *window = getMainWindow())
            window->showMinimized();
    });
}

// ---- the start road ----

void GameUtil::onStartGameReq(int gameId)
{
    if (gameId == m_gameId)
        startAction(true);
}

// A chain of gates, each of which ends the attempt when it does not pass. Nothing resumes at the
// gate that stopped it, so a later attempt runs through all of them again.
void GameUtil::startAction(bool fromClick)
{
    SPDLOG_INFO("startAction");
    const qint64 now = fsm::StateClock::nowSeconds();
    // The clock counts whole seconds, so only a second start within the same clock second is
    // dropped: 10.1 and 10.9 both read as 10, while 10.9 and 11.0 both pass. Zero means there has
    // been no start yet.
    if (m_lastStartClickSecs != 0 && now < m_lastStartClickSecs + 1) {
        SPDLOG_INFO("startAction duplicate click");
        return;
    }
    // Noted before the gates, so an attempt that stops at one of them still counts for the guard.
    m_lastStartClickSecs = now;

    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto title = ModelProvider::getModel<T559Model>();
    const auto session = ModelProvider::getModel<UserSessionModel>();
    // Only a start from a click discards the code. Other callers keep it.
    if (fromClick)
        games->clearQrCodeLoginCode(m_gameId);

    const QString program = state->getGameExePath(m_gameId);
    // The empty path is tested first, before the file system is asked. A missing program is not an
    // error for the player: the game is reset with its install path kept, and this start ends.
    if (program.isEmpty() || !QFileInfo::exists(program) || needReInstall(m_gameId)) {
        SPDLOG_WARN("[v63]reinstall: about to reinstall.");
        state->resetGameKeepInstallPath(m_gameId);
        return;
    }
    if (!games->isAvailableInRegion(m_gameId)) {
        KivToast::instance()->showToast(2, kivTr("game-is-not-available-in-current-region-tip"));
        return;
    }
    if (!session->isLogin() && !session->vskLoginPosted) {
        ModelProvider::getModel<BehaviorModel>()->channelPkgGameStartNotLogin();
        // The game is noted before the sign-in is requested, so it is already on record when the
        // receivers of that signal run.
        games->setPendingLoginGame(false, m_gameId);
        emit session->sigRequestUserLoginEx(false);
        return;
    }
    if (games->isTrialExpired(m_gameId)) {
        emit games->sigTrialInfo(m_gameId, true);
        // The tip is made once and reused. The connection belongs inside this block, because
        // connecting at each expired start would open the detail page several times for one click.
        if (!m_trialEndTip) {
            m_trialEndTip = new TrialEndTip(getMainWindow());
            connect(m_trialEndTip, &KivFloatWidget::accepted, this, [this] {
                emit ModelProvider::getModel<MyGamesModel>()->sigJumpToGameDetailPage(m_gameId);
            });
        }
        m_trialEndTip->open();
        return;
    }
    // Taken before the first question. The object can be released while a dialog is open, and this
    // pointer is the only thing that may be asked afterwards.
    const std::weak_ptr<GameUtil> self = weakSelf();
    // With AVX support the question is skipped. Without it the start goes on only if the player
    // agrees and the object has outlived the dialog.
    if (!title->IsSupportAVX()
        && (!ask(kivTr("k6_avx_tips"), kivTr("k6_no_go_on"), kivTr("go-on")) || self.expired()))
        return;
    if (title->IsDX12Crash() && !repository->useDx11(m_gameId)) {
        // The answer is kept in a local, so that the check for a released object comes before
        // anything is done with it.
        const bool change = ask(kivTr("k6_start_dx11"), kivTr("k6_no_change"), kivTr("k6_change"));
        if (self.expired())
            return;
        // Declining does not stop the start: the game goes on with its present setting, and the
        // crash tag stays.
        if (change) {
            title->RemoveDX12CrashTag();
            repository->setUseDx11(m_gameId, true);
            emit games->sigSwitchDXStatus(true);
        }
    }
    // Happens on the first start only. Once the mark is set, later starts skip the announcement.
    if (!repository->hasChannelStartGame()) {
        repository->setChannelStartgame();
        emit games->sigGameStart();
    }
    checkBuildBeforeStart();
}

void GameUtil::checkBuildBeforeStart()
{
    const int downloadId = ModelProvider::getModel<T559Model>()->GetGameDownloadGameId();
    // The answer comes later, so the callback holds a weak pointer: it neither keeps this object
    // alive nor touches it after its release. The result and the reply go unread, because
    // needUpdateGame decides what happens next.
    ModelProvider::getModel<MyGamesModel>()->getGameLastBuild(
        fsm::lastBuildRequest(downloadId),
        [self = weakSelf()](ModelResult, MyGames::GameBuildInfo::Res) {
            const auto util = self.lock();
            if (!util)
                return;
            const auto games = ModelProvider::getModel<MyGamesModel>();
            // A pending update replaces the start, so the game is not launched in this round.
            if (games->needUpdateGame(util->m_gameId)) {
                util->onUpdateGameReq(util->m_gameId, true);
                return;
            }
            // Written before the preparation begins, so the control file already matches the
            // player's choice by then.
            if (util->m_gameId == kTitleGameId)
                util->configDX();
            games->preparationOther(util->m_gameId);
        });
}

void GameUtil::configDX()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const QString folder = repository->installPath(kTitleGameId) + QStringLiteral("/LocalData");
    // QFile does not create missing folders, so without this the open below would fail on a fresh
    // install.
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/launcher_dx12_control.tag"));
    // Truncating replaces the value from the last start. A failure is only logged, and the caller
    // goes on with the start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        SPDLOG_ERROR("configDX: cannot write {}: {}", file.fileName().toStdString(),
                     file.errorString().toStdString());
        return;
    }
    // 0 stands for DirectX 11 and 1 for DirectX 12.
    file.write(repository->useDx11(m_gameId) ? "0" : "1");
}

// ---- the launch ----

void GameUtil::startGame(int gameId)
{
    if (gameId != m_gameId)
        return;
    const auto behavior = ModelProvider::getModel<BehaviorModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto state = ModelProvider::getModel<GameStateModel>();
    const std::string channel
        = ModelProvider::getModel<GameRegularModel>()->getGameChannel(gameId).toStdString();
    // The reports go out before the launch, so they count the attempt even if no process comes of
    // it.
    behavior->reportStartGameClick(gameId, {}, channel);
    behavior->t559LaunchGame();
    behavior->krStartGame(channel);
    if (repository->firstPurchaseMarker(m_gameId))
        behavior->orvelK6StartGame();

    // Set for the program's path before the process is created further down.
    repository->setGpuPreference(state->getGameExePath(gameId), QStringLiteral("GpuPreference=2"));

    const QString marker
        = repository->installPath(gameId) + QStringLiteral("/LocalData/disable_sl.tag");
    if (repository->useDlss(gameId)) {
        QDir().mkpath(QFileInfo(marker).absolutePath());
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            file.write("1");
        else
            SPDLOG_ERROR("startGame: cannot write {}", marker.toStdString());
    } else if (QFileInfo::exists(marker)) {
        QFile::remove(marker);
    }

    // Filled in by startGame. It stays 0 if no process id is delivered, and monitoring is then not
    // started.
    qint64 processId = 0;
    state->startGame(gameId, processId, false);
    if (processId > 0)
        ModelProvider::getModel<IpcModel>()->startMonitorGameState(gameId, 0, false);
}

// ---- the install-result event ----

void GameUtil::onUpdateStatus(int gameId, int status)
{
    if (gameId != m_gameId)
        return;
    // The start only notes the time. The event is sent when the download ends, with an error or
    // complete.
    if (status == kStatusStart) {
        m_downloadStartSecs = fsm::StateClock::nowSeconds();
        return;
    }
    if (status != kStatusDownloadError && status != kStatusDownloadComplete)
        return;
    const bool complete = status == kStatusDownloadComplete;
    const auto regular = ModelProvider::getModel<GameRegularModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const DownloadData record = ModelProvider::getModel<MyGamesModel>()->getDownloadData(m_gameId);
    const nlohmann::json patchInfo
        = {{"patch_id", record.version_code}, {"patch_size", record.size}};
    // A download whose start this object never saw has no known use time.
    const qint64 useTime = complete && m_downloadStartSecs != 0
                               ? fsm::StateClock::nowSeconds() - m_downloadStartSecs
                               : 0;
    // The result code is 0 for a complete download and -1 for a failed one, and the reason text is
    // left empty in both cases.
    ModelProvider::getModel<BehaviorModel>()->installGameResult(
        m_gameId, regular->getDownloadType(m_gameId), complete, repository->updateFlag(m_gameId),
        !repository->updateOnceFlag(m_gameId), complete ? 0 : -1, {}, int(useTime), patchInfo,
        regular->getGameChannel(m_gameId).toStdString());
}
