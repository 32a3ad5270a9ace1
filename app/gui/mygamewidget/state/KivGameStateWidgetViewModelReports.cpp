// The version label under the button, the diagnostic lines written before the feedback page
// opens, the network detection entry with its diagnosis dialog, and the progress reports of the
// download, repair and emulator flows.
#include "KivGameStateWidgetViewModel.h"

#include "FSM.h"
#include "SpecialGames.h"
#include "State.h"

#include "ControlStyle.h"
#include "GameConfirmDialogs.h"
#include "GameStateModel.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"
#include "ModelProvider.h"
#include "MyGamesModel.h"
#include "NetworkCheckDialog.h"
#include "NuboManager.h"
#include "RepairModel.h"
#include "RepositoryModel.h"

#include <QDateTime>
#include <QFileInfo>

#include <spdlog/spdlog.h>

namespace {

using fsm::isU26Title;
using fsm::kNuboGameId;

// For games outside group 132 these are the states that carry a label. The click dispatch in
// start(int) updates from 6, starts from 13 and stops a running game from 15.
bool showsVersionOf(int uiStateId)
{
    return uiStateId == 6 || uiStateId == 13 || uiStateId == 15;
}

// A file system that keeps no birth time makes QFileInfo return an invalid QDateTime, and the log
// line then shows an empty field for it.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
                          : QString();
}

// A path that is empty or names no file writes nothing, so a file that does not exist leaves no
// line in the log.
void logFileTimes(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists())
        return;
    SPDLOG_INFO("{},createTime={},lastModifieTime={},lastReadTime={}", path.toStdString(),
                timeText(file.birthTime()).toStdString(),
                timeText(file.lastModified()).toStdString(), timeText(file.lastRead()).toStdString());
}

} // namespace

// Meant to run once per view model: these are plain connections, so a second call would deliver
// each report twice. If either model is absent, neither is connected.
void KivGameStateWidgetViewModel::connectReports()
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    const auto repair = ModelProvider::getModel<RepairModel>();
    if (!gameState || !repair)
        return;
    using VM = KivGameStateWidgetViewModel;
    // Both sides need qOverload because onReport exists with five and with six arguments, and a
    // bare member address would be ambiguous.
    connect(gameState.get(),
            qOverload<int, QString, QString, QString, QString, QString>(
                &GameStateModel::sigDownloadProgress),
            this, qOverload<int, QString, QString, QString, QString, QString>(&VM::onReport));
    connect(gameState.get(), &GameStateModel::sigDownloadProgressVersion2, this,
            &VM::onReportVersion2);
    connect(repair.get(), &RepairModel::sigProgress, this, &VM::onReportEx);
}

// ---- the version label ----

bool KivGameStateWidgetViewModel::appVersionLabelVisible() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return false;
    const int uiStateId = m_fsm->uiStateId();
    const bool stored = !repository->originVersion(m_gameId).isEmpty();
    // Outside group 132 two things must hold: a state that carries a label and a stored version to
    // print.
    if (!games->isGroup132Only(m_gameId))
        return showsVersionOf(uiStateId) && stored;
    const bool latest = !games->getBuildInfosOriginVersion(m_gameId).empty();
    // In state 1 only the build information counts. With a stored version and no build information
    // the label is hidden in state 1 but shown in state 13.
    return uiStateId == 1 ? latest : stored || latest;
}

// The conditions here follow appVersionLabelVisible(), so a change to one needs the same change in
// the other. For group 132 outside state 1 the text is never empty, even when both versions are,
// and the visibility query is what hides the label then.
QString KivGameStateWidgetViewModel::appVersionLabelText() const
{
    const auto games = ModelProvider::getModel<MyGamesModel>();
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!games || !repository)
        return {};
    const int uiStateId = m_fsm->uiStateId();
    const QString stored = repository->originVersion(m_gameId);
    if (!games->isGroup132Only(m_gameId)) {
        // The two-value form of arg() replaces both places in one pass, so a percent sign inside
        // the first text is not taken for a placeholder.
        if (showsVersionOf(uiStateId) && !stored.isEmpty())
            return QStringLiteral("%1%2").arg(kivTr("game-version"), stored);
        return {};
    }
    const QString lastBuild = QString::fromStdString(games->getBuildInfosOriginVersion(m_gameId));
    SPDLOG_INFO("[Y38 ver-label] groupId={} fsmState={} localVer='{}' gameInfosOrigin='{}' "
                "buildInfosOrigin='{}'",
                m_gameId, uiStateId, stored.toStdString(),
                games->getGameInfosOriginVersion(m_gameId), lastBuild.toStdString());
    if (uiStateId == 1) {
        return lastBuild.isEmpty() ? QString()
                                   : QStringLiteral("%1%2").arg(kivTr("new_version"), lastBuild);
    }
    // Without build information the stored version also stands as the newest one. Stored 1.2 with
    // build 1.3 prints 1.2 and 1.3 on two lines; stored 1.2 with no build prints 1.2 on both.
    const QString latest = lastBuild.isEmpty() ? stored : lastBuild;
    return QStringLiteral("%1%2\n%3%4")
        .arg(kivTr("my_version"), stored, kivTr("new_version"), latest);
}

// ---- the feedback log ----

void KivGameStateWidgetViewModel::writeLogBeforeFeedBack() const
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    // Both models are required up front, so the report is written with both sources or not at all.
    if (!repository || !gameState)
        return;
    SPDLOG_INFO("gameLastDownloadTime:{}", repository->downloadTime(m_gameId));
    SPDLOG_INFO("platformInstallDate:{}", repository->installDate().toStdString());
    logFileTimes(gameState->getGameExePath(m_gameId));
    logFileTimes(repository->installPath(m_gameId)
                 + QStringLiteral("/.dlstorage/downloading/download.log"));
}

// ---- network detection ----

void KivGameStateWidgetViewModel::onNetworkCheck()
{
    const int uiStateId = m_fsm->uiStateId();
    // These are the two states in which the main button would pause a running download or update,
    // so the user is asked before the detection runs beside it. Other states open the dialog
    // straight away.
    if (uiStateId != 2 && uiStateId != 7) {
        showNetworkCheckDlg();
        return;
    }
    // The question is built once and reused. The connection belongs inside this block, since
    // connecting on each call would open the detection several times for one answer.
    if (!m_networkConfirmDialog) {
        m_networkConfirmDialog = new CommonConfirmDialog(
            kivTr("is_still_probe_when_downloading"), getMainWindow(), kivTr("confirm"));
        connect(m_networkConfirmDialog, &QDialog::accepted, this,
                &KivGameStateWidgetViewModel::showNetworkCheckDlg);
    }
    m_networkConfirmDialog->setWindowModality(Qt::WindowModal);
    // open() returns at once and the flow goes on from the accepted signal; a refusal changes
    // nothing.
    m_networkConfirmDialog->open();
}

void KivGameStateWidgetViewModel::showNetworkCheckDlg()
{
    SPDLOG_INFO("[prob] show network check {}", m_gameId);
    if (!m_networkDialog) {
        m_networkDialog = new KivNetWorkCheckDialog(
            getMainWindow(), ViewParams{{QStringLiteral("gameId"), QString::number(m_gameId)}});
        KivNetWorkCheckDialog *dialog = m_networkDialog;
        // The handler compares pointers before clearing the member, so a late signal from an old
        // dialog cannot drop a newer one. The dialog is the sender of the signal, which is why it
        // is freed with deleteLater() and not deleted here.
        connect(dialog, &KivNetWorkCheckDialog::closed, this, [this, dialog] {
            SPDLOG_INFO("[prob] network check {} closed", m_gameId);
            if (m_networkDialog == dialog)
                m_networkDialog = nullptr;
            dialog->deleteLater();
        });
    }
    // The local copy is needed because the closed handler may set the member to null while exec()
    // is still running.
    KivNetWorkCheckDialog *dialog = m_networkDialog;
    // The configuration is requested before exec(), which blocks until the dialog ends; placed
    // after it, the request would go out too late to be of use to the dialog.
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->requestNetworkProbConfig(m_gameId);
    dialog->exec();
}

// ---- reports ----

void KivGameStateWidgetViewModel::onReport(int gameId, QString progress, QString currentSize,
                                           QString totalSize, QString speed)
{
    // The short form supplies the plain downloading status, so the emulator and package texts
    // chosen in the long form apply to it too.
    onReport(gameId, std::move(progress), std::move(currentSize), std::move(totalSize),
             std::move(speed), kivTr("game-downloading-status"));
}

// Reports for all games arrive here. The method first drops those of other games, then adjusts its
// own copies of the texts, and only then passes them to the widget and the current state.
void KivGameStateWidgetViewModel::onReport(int gameId, QString progress, QString currentSize,
                                           QString totalSize, QString speed,
                                           QString downloadStatus)
{
    if (!m_delegate)
        return;
    // The emulator's own download is reported under kNuboGameId. It is let through only to the
    // game it is being fetched for: with a downloading id of 500 the view model of game 500 shows
    // it and that of 501 ignores it. Zero matches no game.
    const int downloading = NuboManager::getInstance().getDownloadingGameId();
    const bool forEmulator
        = gameId == kNuboGameId && downloading != 0 && downloading == m_gameId;
    if (gameId != m_gameId && !forEmulator)
        return;
    // Statuses are compared as translated text, so a sender must build them from the same keys. At
    // the beginning of a download the figures are blanked so that no numbers are shown yet.
    if (downloadStatus == kivTr("download-begin")) {
        progress.clear();
        currentSize.clear();
        totalSize.clear();
        speed.clear();
    }
    // The emulator text is tried first. Once it has replaced the status, the comparison for the
    // package text no longer matches, so the emulator's report keeps its own tip.
    const QString downloadingText = kivTr("game-downloading-status");
    if (gameId == kNuboGameId && downloadStatus == downloadingText)
        downloadStatus = kivTr("download_nubo_tip");
    const auto games = ModelProvider::getModel<MyGamesModel>();
    if (games && games->isNuboApp(m_gameId) && downloadStatus == downloadingText)
        downloadStatus = kivTr("download_apk_tip");
    // While installing, the current size is blanked for the U26 titles, and for games flagged to
    // hide it while an update version code is recorded. The other figures still go through.
    if (downloadStatus == kivTr("game-installing-status")) {
        const auto repository = ModelProvider::getModel<RepositoryModel>();
        if (isU26Title(gameId)
            || (games && repository && games->getHidePatchPhaseInstallSize(gameId)
                && !repository->updateVersionCode(gameId).isEmpty()))
            currentSize.clear();
    }
    // The id passed on is the one in the report, so the widget can receive kNuboGameId here and
    // not its own game's id.
    m_delegate->updateDownloadProgress(gameId, progress, currentSize, totalSize, speed,
                                       downloadStatus);
    // The state receives the size text and not the percentage. It comes after the blanking above,
    // so the state and the widget hold the same value.
    m_fsm->current()->setProgress(currentSize);
}

// The unnamed number is ignored. Unlike onReport, there is no exception for the emulator's
// reports, so only tips sent under this game's own id get through.
void KivGameStateWidgetViewModel::onReportVersion2(int gameId, QString progress, QString tips,
                                                   int, QString downloadStatus)
{
    if (gameId == m_gameId && m_delegate)
        m_delegate->updateProgressTips(gameId, progress, tips, downloadStatus);
}

// Repair progress arrives as a plain number and is forwarded as such; the id check keeps out the
// repairs of other games.
void KivGameStateWidgetViewModel::onReportEx(int gameId, int progress)
{
    if (gameId == m_gameId && m_delegate)
        m_delegate->setProgressPercent(progress);
}
